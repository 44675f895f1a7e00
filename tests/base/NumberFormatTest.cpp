#include "model/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "model/TextFields.h"

namespace {

struct Case {
  double value;
  const char* text;
};

// Restores the point separator however the test ends.
class CommaSeparator {
 public:
  CommaSeparator() { SetDecimalSeparator(','); }
  ~CommaSeparator() { SetDecimalSeparator('.'); }
};

// By these cases plain notation covers 1e-4 up to below 1e15, E notation is used outside that
// range with no plus sign or padded exponent, and -0.0 prints as "0".
TEST(FormatGeneral, ShortestTextOfFifteenDigits) {
  const Case cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {1, "1"},
      {-1, "-1"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.3"},  // 0.30000000000000004 has 17 digits
      {1.0 / 3, "0.333333333333333"},
      {-2.5, "-2.5"},
      {10.3, "10.3"},
      {123456789012345.0, "123456789012345"},
      {99999999999999.99, "100000000000000"},  // rounding carries into a new digit
      {0.0001, "0.0001"},
      {0.00012345, "0.00012345"},
      {1e-5, "1E-5"},
      {1.5e-5, "1.5E-5"},
      {-2.5e-7, "-2.5E-7"},
      {1e15, "1E15"},
      {1.5e20, "1.5E20"},
      {-1.25e300, "-1.25E300"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatGeneral(c.value), c.text) << c.value;
}

TEST(FormatGeneral, ReadsBackToTheSameValueAtFifteenDigits) {
  for (double v : {0.2, 1234.5678, 3.14159265358979, 6.02214076e23, 1.602e-19, -0.000123}) {
    // These values have at most 15 significant digits, so the 15-digit text reads back exactly;
    // 0.1 + 0.2 would not.
    EXPECT_EQ(StrToFloat(FormatGeneral(v)), v) << v;
  }
}

TEST(FormatGeneral, SinglePrecisionKeepsSevenDigits) {
  // The float is not widened to double digits, so 0.2f prints as 0.2.
  EXPECT_EQ(FormatGeneralSingle(0.2f), "0.2");  // not 0.200000002980232
  EXPECT_EQ(FormatGeneralSingle(5.0f), "5");
  EXPECT_EQ(FormatGeneralSingle(1.0f / 3), "0.3333333");
  EXPECT_EQ(FormatGeneralSingle(3e-6f), "3E-6");
}

TEST(FormatGeneral, NonFiniteValuesHaveWords) {
  EXPECT_EQ(FormatGeneral(std::numeric_limits<double>::quiet_NaN()), "NAN");
  EXPECT_EQ(FormatGeneral(std::numeric_limits<double>::infinity()), "INF");
  EXPECT_EQ(FormatGeneral(-std::numeric_limits<double>::infinity()), "-INF");
}

TEST(FormatFixed, RoundsTheDecimalTextHalfAwayFromZero) {
  struct FixedCase {
    double value;
    int decimals;
    const char* text;
  };
  // Rounding works on the decimal text: 0.15 is stored just below 0.15 yet gives "0.2", 9.96
  // carries into "10.0", and -0.04 loses its sign while -0.0005 keeps it.
  const FixedCase cases[] = {
      {0, 1, "0.0"},       {2.25, 1, "2.3"},    {0.15, 1, "0.2"},  {-2.25, 1, "-2.3"},    {9.96, 1, "10.0"},
      {-0.04, 1, "0.0"},   {0.5, 0, "1"},       {1234.5, 1, "1234.5"}, {0.12345, 3, "0.123"}, {-0.0005, 3, "-0.001"},
      {12.0, 3, "12.000"}, {1e-9, 3, "0.000"}, {0.9999, 3, "1.000"},
  };
  for (const FixedCase& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value;
}

TEST(FormatReport, TenDecimalsAtTenSignificantDigits) {
  EXPECT_EQ(FormatReport(1.0), "1.0000000000");
  EXPECT_EQ(FormatReport(2.0 / 3), "0.6666666667");
  // Ten significant digits give 123.4567890, which is then padded with zeros to ten decimals.
  EXPECT_EQ(FormatReport(123.456789012345), "123.4567890000");
  EXPECT_EQ(FormatReport(-0.000123456789012), "-0.0001234568");
  EXPECT_EQ(FormatReport(0), "0.0000000000");
  EXPECT_EQ(FormatReport(1.5e12), "1.5E12");  // more integer digits than the precision
}

TEST(FormatExact, ShortestRoundTripWithPoint) {
  // FormatExact writes as many digits as a round trip needs, up to 17, and always with the point.
  EXPECT_EQ(FormatExact(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(FormatExact(2.5), "2.5");
  EXPECT_EQ(FormatExact(12345678910.0), "12345678910");
  CommaSeparator comma;
  EXPECT_EQ(FormatExact(2.5), "2.5");  // machine output ignores the locale
}

TEST(FormatPlainDecimal, DigitsWithAPointAndNoExponent) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {1e-6, "0.000001"}, {-2.5e-5, "-0.000025"}, {1e20, "100000000000000000000"}, {0.1 + 0.2, "0.30000000000000004"},
      {0, "0"},           {-0.0, "-0"},           {1.5, "1.5"},
  };
  CommaSeparator comma;  // formulas take the point in every locale
  for (const auto& c : cases) {
    EXPECT_EQ(FormatPlainDecimal(c.value), c.text);
    // std::stod reads each text back to the same value, so no digits are lost; note "-0" here,
    // while FormatGeneral gives "0".
    EXPECT_EQ(std::stod(FormatPlainDecimal(c.value)), c.value);
  }
}

TEST(NumberFormat, CommaLocaleUsesTheComma) {
  CommaSeparator comma;
  EXPECT_EQ(FormatGeneral(1.5), "1,5");
  EXPECT_EQ(FormatGeneral(1.5e-9), "1,5E-9");
  EXPECT_EQ(FormatGeneralSingle(0.25f), "0,25");
  EXPECT_EQ(FormatFixed(2.25, 1), "2,3");
  EXPECT_EQ(FormatReport(0.5), "0,5000000000");
  // Under the comma the general text still reads back exactly through StrToFloat.
  EXPECT_EQ(StrToFloat(FormatGeneral(-3.75e-12)), -3.75e-12);
}

}  // namespace
