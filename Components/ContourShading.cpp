#include "Components/ContourMap.h"
