#pragma once
// Number texts written into figure files and shown to the user.
#include <string>

// The general number text: the shortest text of up to 15 significant digits
// (7 for 32-bit floats), no trailing zeros, "E" and a signed exponent when the
// magnitude is very large or very small, the locale's decimal separator.
std::string FormatGeneral(double v);
std::string FormatGeneralSingle(float v);
// Exactly `decimals` decimals, at least one digit before the separator,
// rounded, locale separator ("0.0" is FormatFixed(v, 1), "0.000" FormatFixed(v, 3)).
std::string FormatFixed(double v, int decimals);
// Fixed-point with 10 decimals at 10 significant digits (fitting reports).
std::string FormatReport(double v);
// The exact shortest round-trip text with '.' (JSON and other machine output).
std::string FormatExact(double v);
// Plain decimal digits with a point and no exponent, the shortest that read
// back as v ("0.000001" for 1e-6): a number the formula parser can read.
std::string FormatPlainDecimal(double v);
