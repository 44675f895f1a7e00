// Figure files of older versions and how they are brought up to date.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>

#include "maths/MathsParser.h"
#include "model/FigureFile.h"
#include "model/FigureModel.h"
#include "model/TextFields.h"
#include "tests/figfile/FigureFolder.h"

namespace {

// The frame and the four axes, as every version lays them out.
std::string FrameAndAxes(const std::string& frame, const std::string& xAxis, const std::string& yAxis) {
  return "\n[Frame]\n" + frame + "\nArial\n\n[X-axis]\n" + xAxis + "\n[U-axis]\n" + xAxis + "\n[Y-axis]\n" + yAxis +
         "\n[R-axis]\n" + yAxis + "\n";
}

using FigureVersions = FigureFolder;

TEST_F(FigureVersions, Version100) {
  const std::string text = "Figure property file for Quillplot ver.1.00\n\n1\n\n"
                           "data.txt\n"
                           "27 0 2 0 1 0\n"
                           "1  0.2  255 3  1.5  255\n"
                           "2  0.5  1  0\n" +
                           FrameAndAxes("100 150 20 20 0.2 10", "10  0  5  2  0  0  0  0", "20  0  4  2  0  1000  0  1") +
                           "\n[Titles & legends]\n1\n\nTitle\n5  1.5  -2.0\n";
  auto m = Read(text);
  EXPECT_EQ(m->FileVersion, 1.0);
  EXPECT_TRUE(m->Scatter);
  ASSERT_EQ(m->NumDataSeries, 1);
  EXPECT_EQ(m->DataSeries[1], "data.txt");
  EXPECT_EQ(m->Xb[1], 79);  // the row number
  EXPECT_EQ(m->Skip[1], 0);
  EXPECT_EQ(m->MarkStyle[1], 4);
  EXPECT_EQ(m->Xmult[1], 2);
  EXPECT_EQ(m->Xoffset[1], 0.5);
  EXPECT_EQ(m->XConverter[1], "2* X + 0.5");
  EXPECT_EQ(m->YConverter[1], "1* Y + 0");
  EXPECT_EQ(m->XConvert[1], 1);
  EXPECT_EQ(m->YConvert[1], 1);
  EXPECT_EQ(m->DLsize[1], 8);  // no label line before 1.2
  EXPECT_EQ(m->StripeColor, 0xFFFFFF);
  EXPECT_FALSE(m->For_Math);
  EXPECT_EQ(m->FontSize, 10);
  EXPECT_EQ(m->OriginDay[1], 0);
  EXPECT_EQ(m->Exponential[1], 3);
  EXPECT_FALSE(m->NumVisible[3]);
  EXPECT_EQ(m->GridLine[3], 1);
  EXPECT_EQ(m->NumLegend, 1);
  EXPECT_EQ(m->Legend[1], "Title");
  EXPECT_EQ(m->LegendXshift[1], 1.5f);
  EXPECT_EQ(m->lblMargin[1], 2.0f);  // not in the file: the initial value
  EXPECT_EQ(m->NumArrow, 0);
  EXPECT_EQ(m->Int_ax, -9999);
}

TEST_F(FigureVersions, Version110ReadsEightParameters) {
  const std::string text = "Figure property file for Quillplot ver.1.10\n\n1\n\n"
                           "a*x+b\n"
                           "1 0 2 0 1 0\n"
                           "1  0.2  0 0  1.5  0\n"
                           "1  0  1  0\n"
                           "0  0  100\n"
                           "0  10\n"
                           "1  2  0  0  0  0  0  7  \n"
                           "-1  0  0  0  0  0  0  -1  \n" +
                           FrameAndAxes("100 150 20 20 0.2 10", "10  0  5  2  0  0  0  0  3", "20  0  4  2  0  0  0  0") +
                           "\n[Titles & legends]\n1\n\nTitle\n5  0.0  0.0  1  1.5\n"
                           "\n[Arrow]\n1\n\n0.100  0.200  0.300  0.400\n1  2  12  3.0  0.2\n\n";
  auto m = Read(text);
  EXPECT_EQ(m->DataSeries[1], "a*x+b");
  EXPECT_EQ(m->Precision[1], 100);
  EXPECT_EQ(m->CXmax[1], "10");
  EXPECT_EQ(m->p[1][2], 2);
  EXPECT_EQ(m->p[1][8], 7);
  EXPECT_TRUE(m->Pfix[1][1]);
  EXPECT_TRUE(m->Pfix[1][8]);
  EXPECT_EQ(m->OriginDay[1], 3);
  EXPECT_EQ(m->lblBorderType[1], 1);
  EXPECT_EQ(m->lblMargin[1], 1.5f);
  ASSERT_EQ(m->NumArrow, 1);
  EXPECT_TRUE(m->ActiveArrow[1]);
  EXPECT_EQ(m->ArrowDestination[1][2], 0.4f);
  EXPECT_EQ(m->ALstyle[1], 2);
  EXPECT_FALSE(m->DrawBothHead[1]);
  EXPECT_EQ(m->Target_of_integral, 0);
}

TEST_F(FigureVersions, Version120LabelLineAndSevenParameters) {
  const std::string text = "Figure property file for Quillplot ver.1.20\n\n2\n\n"
                           "data.txt\n1 0 2 0 1 0\n1  0.2  0 3  1.5  0\n1  0  1  0\n4  8  3  5\n\n"
                           "a*x<0,1>\n1 0 2 0 1 0\n0  0.2  0 0  1.5  0\n1  0  1  0\n0  0  100\n0  1\n"
                           "1  2  3  4  5  6  7  8  \n-1  -1  -1  -1  -1  -1  -1  -1  \n" +
                           FrameAndAxes("100 150 20 20 0.2 10", "10  0  5  2  0  0  0  0  0", "20  0  4  2  0  0  0  0") +
                           "\n[Titles & legends]\n0\n\n\n[Arrow]\n0\n\n";
  auto m = Read(text);
  EXPECT_EQ(m->DLcol[1], 4);
  EXPECT_EQ(m->DLsize[1], 8);
  EXPECT_EQ(m->Xerlow[1], 3);
  EXPECT_EQ(m->Yerlow[1], 5);
  EXPECT_EQ(m->Xerhigh[1], 3);  // one column for both ends before 1.8
  EXPECT_EQ(m->Yerhigh[1], 5);
  EXPECT_EQ(m->p[2][7], 7);
  EXPECT_EQ(m->p[2][8], 0);
  EXPECT_TRUE(m->Pfix[2][7]);
  EXPECT_FALSE(m->Pfix[2][8]);
  EXPECT_EQ(m->Gheight, 100);
}

// A file of one series in the layout of `version`, with a value in every
// field that some version adds.
std::string FileOfVersion(const std::string& version) {
  const double v = StrToFloat(version.substr(0, 4));
  std::string t = "Figure property file for Quillplot ver." + version + "\n\n";
  if (v > 2.5) t += "-1\n\n";
  t += "1\n\ndata.txt\n";
  t += std::string("1 0 2 0 1 0") + (v > 1.85 ? " 3" : "") + "\n";
  t += "1  0.2  255 3  1.5  255\n";
  t += v <= 1.39 ? "2  0.5  1  0\n" : "1   2*X    0   Y\n";
  if (v >= 1.2) t += std::string("4  8  3  5") + (v >= 1.8 ? "  6  7" : "") + "\n";
  t += FrameAndAxes(std::string("100 150 20 20 0.2 10") + (v > 1.4 ? " 255" : "") + (v > 1.85 ? " 1 0" : ""),
                    std::string("10  0  5  2  0  0  0  0") + (v > 1.0 ? "  2" : "") + (v > 2.44 ? "  1" : ""),
                    std::string("20  0  4  2  0  0  0  0") + (v > 2.44 ? "  0" : ""));
  t += std::string("\n[Titles & legends]\n1\n\nTitle\n5  0.0  0.0") + (v > 1.0 ? "  1  1.5" : "") + "\n";
  if (v > 1.0)
    t += std::string("\n[Arrow]\n1\n\n0.100  0.200  0.300  0.400\n1  1  12  3.0  0.2") + (v > 1.4 ? "  1" : "") +
         "\n\n";
  if (v > 1.85) t += "[Definite Integral]\n1  0  5  1  2\n";
  if (v > 1.991) t += "\n[Global Variables]\nk  m\n2  3\n";
  if (v > 2.1) t += "\n[Background Image]\n\n4  5\n";
  return t;
}

// Every version reads its own layout to the last line, and takes what it holds.
TEST_F(FigureVersions, EachVersionReadsItsLayout) {
  struct Case {
    const char* version;
    double v;  // the number formed by the four characters after "ver."
  };
  const Case cases[] = {{"1.00", 1.0},  {"1.10", 1.1},  {"1.20", 1.2},   {"1.39", 1.39}, {"1.40", 1.4},
                        {"1.41", 1.41}, {"1.80", 1.8},  {"1.85", 1.85},  {"1.86", 1.86}, {"1.98", 1.98},
                        {"1.99", 1.99}, {"1.991", 1.99}, {"2.00", 2.0},  {"2.10", 2.1},  {"2.11", 2.11},
                        {"2.20", 2.2},  {"2.21", 2.21}, {"2.44", 2.44},  {"2.45", 2.45}, {"2.50", 2.5},
                        {"2.51", 2.51}, {"2.80", 2.8},  {"2.90", 2.9},   {"3.10", 3.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const std::string text = FileOfVersion(c.version);
    std::unique_ptr<FigureModel> m;
    ASSERT_NO_THROW(m = Read(text));
    const double v = c.v;
    EXPECT_EQ(m->FileVersion, v);
    EXPECT_EQ(m->Skip[1], v > 1.85 ? 3 : 0);
    EXPECT_EQ(m->MarkStyle[1], v < 2.21 ? 4 : 3);
    EXPECT_EQ(m->XConverter[1], v <= 1.39 ? "2* X + 0.5" : "2*X");
    EXPECT_EQ(m->YConvert[1], v <= 1.39 ? 1 : 0);
    EXPECT_EQ(m->DLcol[1], v >= 1.2 ? 4 : 0);
    EXPECT_EQ(m->Xerhigh[1], v >= 1.8 ? 6 : (v >= 1.2 ? 3 : 0));
    EXPECT_EQ(m->StripeColor, v > 1.4 ? 255 : 0xFFFFFF);
    EXPECT_EQ(m->For_Math, v > 1.85);
    EXPECT_EQ(m->OriginDay[1], v > 1.0 ? 2 : 0);
    EXPECT_EQ(m->Exponential[1], v > 2.44 ? 1 : 3);
    EXPECT_EQ(m->Exponential[3], v > 2.44 ? 0 : 3);
    EXPECT_EQ(m->lblBorderType[1], v > 1.0 ? 1 : 0);
    EXPECT_EQ(m->NumArrow, v > 1.0 ? 1 : 0);
    EXPECT_EQ(m->DrawBothHead[1], v > 1.4);
    EXPECT_EQ(m->Target_of_integral, v > 1.85 ? 1 : 0);
    EXPECT_EQ(m->Int_bx, v > 1.85 ? 5 : -9999);
    EXPECT_EQ(m->Int_ay, v >= 2.9 ? 1 : -9999);  // carried since 2.90, read from there on
    EXPECT_EQ(m->gvName[1], v > 1.991 ? "k" : "");
    EXPECT_EQ(m->gvValue[2], v > 1.991 ? 3 : 0);
    EXPECT_EQ(m->BIyshift, v > 2.1 ? 5 : 0);
  }
}

// Before 2.51 there is no mode line and line 2 holds the series count.
TEST_F(FigureVersions, ModeLineFrom251) {
  std::string v250 = FileOfVersion("2.50");
  std::string v251 = FileOfVersion("2.51");
  EXPECT_EQ(LineOf(v250, 2), "1");
  EXPECT_EQ(LineOf(v251, 2), "-1");
  EXPECT_EQ(Read(v250)->NumDataSeries, 1);
  EXPECT_EQ(Read(v251)->NumDataSeries, 1);
  // Put in a 2.50 file, a mode line is taken for the series count.
  v250.replace(v250.find("ver.2.50\n\n"), 10, "ver.2.50\n\n-1\n\n");
  EXPECT_THROW(Read(v250), FigureFileError);
}

// The value a converter computes at 3, or NaN when the parser refuses it.
double ConvertedThree(const std::string& converter, const char* variable) {
  TMathsParser parser;
  parser.VName[1] = variable;
  try {
    parser.SetExpression(converter);
  } catch (const std::exception&) {
    return NAN;
  }
  parser.V[1] = 3;
  return parser.GetDoubleValue();
}

// Up to 1.39 the converter line holds multipliers and offsets; the converters
// made of them keep the general number text where the parser reads it, and plain
// decimal digits where an exponent would make the parser refuse the formula
// and lose every point of the series.
TEST_F(FigureVersions, Version139ConverterLine) {
  struct Case {
    const char* version;
    const char* line;
    const char* x;
    const char* y;
    int xConvert, yConvert;
    double x3, y3;  // the converted values of 3
  };
  const Case cases[] = {
      {"1.39", "2  0.5  1  0", "2* X + 0.5", "1* Y + 0", 1, 1, 6.5, 3},
      {"1.39", "-1.5  1E-6  1000  -3", "-1.5* X + 0.000001", "1000* Y + -3", 1, 1, -4.499999, 2997},
      {"1.39", "0.000001  0  1E+20  -2.5E-5", "0.000001* X + 0", "100000000000000000000* Y + -0.000025", 1, 1,
       3e-6, 3e20 - 2.5e-5},
      {"1.39", "1.5E-7  0.125  1  1E+15", "0.00000015* X + 0.125", "1* Y + 1000000000000000", 1, 1,
       4.5e-7 + 0.125, 1e15 + 3},
      {"1.40", "1   2*X+1    0   Y", "2*X+1", "Y", 1, 0, 7, 3},
  };
  for (const Case& c : cases) {
    std::string text = FileOfVersion(c.version);
    const std::string old = LineOf(text, 7);
    text.replace(text.find(old), old.size(), c.line);
    auto m = Read(text);
    EXPECT_EQ(m->XConverter[1], c.x) << c.line;
    EXPECT_EQ(m->YConverter[1], c.y) << c.line;
    EXPECT_EQ(m->XConvert[1], c.xConvert) << c.line;
    EXPECT_EQ(m->YConvert[1], c.yConvert) << c.line;
    EXPECT_DOUBLE_EQ(ConvertedThree(m->XConverter[1], "X"), c.x3) << c.line;
    EXPECT_DOUBLE_EQ(ConvertedThree(m->YConverter[1], "Y"), c.y3) << c.line;
  }
}

// Formulas are read with a decimal point in every locale, so the converter
// made of a comma locale's multiplier takes the point.
TEST_F(FigureVersions, Version139ConverterInCommaLocale) {
  // The file as a comma locale writes it.
  std::string text = FileOfVersion("1.39");
  for (std::size_t k = 1; k + 1 < text.size(); ++k)
    if (text[k] == '.' && std::isdigit(static_cast<unsigned char>(text[k - 1])) &&
        std::isdigit(static_cast<unsigned char>(text[k + 1])))
      text[k] = ',';
  SetDecimalSeparator(',');
  auto m = Read(text);
  const std::string converter = m->XConverter[1];
  SetDecimalSeparator('.');
  EXPECT_EQ(m->FileVersion, 1.39);
  EXPECT_EQ(converter, "2* X + 0.5");
  EXPECT_DOUBLE_EQ(ConvertedThree(converter, "X"), 6.5);
}

// The row-number column was 27 before 1.98 and 53 in 1.98; it is 79 now,
// while 27 and 53 are the ordinary columns AA and BA.
TEST_F(FigureVersions, RowNumberColumnMovesTo79) {
  struct Case {
    const char* version;
    const char* columns;
    int xb, xt;
  };
  const Case cases[] = {
      {"1.97", "27 0 2 0 1 0 0", 79, 0},   {"1.97", "0 27 2 0 1 0 0", 0, 79},  {"1.97", "53 53 2 0 1 0 0", 53, 53},
      {"1.98", "53 0 2 0 1 0 0", 79, 0},   {"1.98", "27 53 2 0 1 0 0", 27, 79}, {"1.99", "53 27 2 0 1 0 0", 53, 27},
      {"2.90", "27 53 2 0 1 0 0", 27, 53}, {"1.50", "27 0 2 0 1 0", 79, 0},
  };
  for (const Case& c : cases) {
    std::string text = FileOfVersion(c.version);
    const std::string old = LineOf(text, FindLine(text, "data.txt") + 1);
    text.replace(text.find(old), old.size(), c.columns);
    auto m = Read(text);
    EXPECT_EQ(m->Xb[1], c.xb) << c.version << " " << c.columns;
    EXPECT_EQ(m->Xt[1], c.xt) << c.version << " " << c.columns;
  }
}

TEST_F(FigureVersions, ContourFile) {
  const std::string text = "Figure property file for Quillplot ver.2.90\n\n0\n\n1\n\n"
                           "map.xyz\n1 2 3 1 0\n12  0.3  0 255\n0   1*X+0    0   1*Y+0    1   Z/10\n5  -5  10\n" +
                           FrameAndAxes("100 150 20 20 0.2 10 255 0 1", "10  0  5  2  0  0  0  0  0  0",
                                        "20  0  4  2  0  0  0  0  0") +
                           "\n[Titles & legends]\n0\n\n\n[Arrow]\n0\n\n[Definite Integral]\n0  0  0\n"
                           "\n[Global Variables]\n\n\n\n[Background Image]\n\n0  0\n";
  auto m = Read(text);
  EXPECT_FALSE(m->Scatter);
  EXPECT_EQ(m->Z[1], 3);
  EXPECT_EQ(m->LineStyle[1], 2);
  EXPECT_TRUE(m->Spline[1]);
  EXPECT_EQ(m->Line_Width[1], 0.3);  // no paint-below code in contour mode
  EXPECT_EQ(m->MarkColor[1], 255);
  EXPECT_EQ(m->ZConvert[1], 1);
  EXPECT_EQ(m->ZConverter[1], "Z/10");
  EXPECT_EQ(m->Zmax[1], 5);
  EXPECT_EQ(m->Zmin[1], -5);
  EXPECT_EQ(m->Zdivision[1], 10);
  EXPECT_EQ(m->gvName[1], "");
  EXPECT_EQ(m->BackgroundImage, "");
}

}  // namespace
