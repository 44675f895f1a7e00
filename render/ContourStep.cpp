#include "render/ContourStep.h"
