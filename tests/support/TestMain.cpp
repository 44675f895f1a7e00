#include <gtest/gtest.h>

#include <clocale>

#include "model/TextFields.h"

int main(int argc, char** argv) {
  // Tests choose their decimal separator explicitly; start from the point.
  std::setlocale(LC_ALL, "C");
  SetDecimalSeparator('.');
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
