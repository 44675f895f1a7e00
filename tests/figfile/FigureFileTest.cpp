// Writing the figure property file and reading it back.
#include "model/FigureFile.h"

#include <gtest/gtest.h>

#include <array>

#include "model/FigureModel.h"
#include "model/TextFields.h"
#include "tests/figfile/FigureFolder.h"

namespace {

using FigureFileTest = FigureFolder;

TEST_F(FigureFileTest, RichFigureSurvivesWriteAndReadInBothSeparators) {
  for (char separator : {'.', ','}) {
    SetDecimalSeparator(separator);
    auto m = RichFigure();
    const std::string text = WriteFigureText(*m, FigDir());
    auto back = Read(text);
    SetDecimalSeparator('.');
    SCOPED_TRACE(separator);

    // Everything written comes back: writing what was read gives the same text.
    SetDecimalSeparator(separator);
    EXPECT_EQ(WriteFigureText(*back, FigDir()), text);
    SetDecimalSeparator('.');

    EXPECT_DOUBLE_EQ(back->FileVersion, 2.9);
    EXPECT_EQ(back->NumDataSeries, 3);
    EXPECT_EQ(back->DataSeries[1], m->DataSeries[1]);
    EXPECT_EQ(back->DataSeries[2], m->DataSeries[2]);
    EXPECT_EQ(back->DataSeries[3], "a*x^2+b");
    EXPECT_EQ(back->Skip[1], 1);
    EXPECT_EQ(back->XConverter[1], "2*X+1");  // formulas lose their blanks
    EXPECT_EQ(back->Xt[2], 79);
    EXPECT_EQ(back->Yr[2], 3);
    EXPECT_EQ(back->Yerhigh[1], 7);
    EXPECT_EQ(back->MarkSize[1], 2.25);
    EXPECT_EQ(back->Precision[3], 0.001);
    EXPECT_EQ(back->CXmax[3], "pi*2");
    EXPECT_EQ(back->p[3][4], 3e-7);
    EXPECT_EQ(back->p[3][5], 1e20);
    EXPECT_EQ(back->p[3][6], 0.1);
    EXPECT_TRUE(back->Pfix[3][2]);
    EXPECT_EQ(back->FLine_Width, 0.35);
    EXPECT_EQ(back->FontName, "Times New Roman");
    EXPECT_EQ(back->StripeColor, 0xEEEEEE);
    EXPECT_TRUE(back->For_Math);
    EXPECT_FALSE(back->AutoOxy);
    EXPECT_EQ(back->Gmin[3], 0.01);
    EXPECT_EQ(back->GnumeralsYshift[4], -1.25);
    EXPECT_EQ(back->OriginDay[1], 43000);
    EXPECT_EQ(back->Exponential[1], 1);
    EXPECT_EQ(back->NumLegend, 7);
    EXPECT_EQ(back->Legend[6], "%1 data\\n%2 fit\\n");
    EXPECT_EQ(back->Legend[3], "");
    EXPECT_EQ(back->LegendXshift[7], 10.5f);
    EXPECT_EQ(back->lblBorderType[3], 3);
    EXPECT_EQ(back->NumArrow, 2);
    EXPECT_EQ(back->ArrowDestination[2][2], 1.5f);
    EXPECT_TRUE(back->DrawBothHead[2]);
    EXPECT_FALSE(back->DrawBothHead[1]);
    EXPECT_EQ(back->Int_ay, -1);
    EXPECT_EQ(back->Int_by, 2.5);
    EXPECT_EQ(back->gvName[2], "m");
    EXPECT_EQ(back->gvValue[2], -2e-9);
    EXPECT_EQ(back->BackgroundImage, m->BackgroundImage);
    EXPECT_EQ(back->BIyshift, -20);
  }
}

TEST_F(FigureFileTest, CommaLocaleWritesCommas) {
  SetDecimalSeparator(',');
  auto m = RichFigure();
  const std::string text = WriteFigureText(*m, FigDir());
  SetDecimalSeparator('.');
  EXPECT_EQ(LineOf(text, 8), "12  10,3  255 12  2,25  16711680");
  EXPECT_NE(text.find("4,5  1,5  -2,5  1  1,5"), std::string::npos);
}

TEST_F(FigureFileTest, LayoutOfTheCurrentVersion) {
  auto m = RichFigure();
  const std::string text = WriteFigureText(*m, FigDir());
  const char* expectedHead[] = {
      "Figure property file for Quillplot ver.2.90",
      "",
      "-1",
      "",
      "3",
      "",
      "data/one.txt",
      "1 0 2 0 3 40 1",
      "12  10.3  255 12  2.25  16711680",
      "1   2*X+1    0   1*Y+0",
      "5  9  3  4  6  7",
      "",
      "../other/two.dat",
      "0 79 0 3 1 0 0",
      "0  11.5  16711680 0  1.5  16711680",
      "0   1*X+0    0   1*Y+0",
      "0  8  0  0  0  0",
      "",
      "a*x^2+b",
      "1 0 2 0 1 0 0",
      "4  0.2  33023 13  1.5  33023",
      "0   1*X+0    0   1*Y+0",
      "2  1  0.001",
      "-1.5  pi*2",
      "1.5  -2  0  3E-7  1E20  0.1  42  0  ",
      "0  -1  0  0  0  0  0  0  ",
      "",
      "[Frame]",
      "120 160 25 15 0.35 11 15658734 1 0",
      "Times New Roman",
      "",
      "[X-axis]",
      "10  -0.5  5  2  0  0.5  -1.25  1  43000  1",
      "[U-axis]",
      "20  -1  6  2  0  1000  -1.25  0  0  0",
      "[Y-axis]",
      "30  0.01  7  2  1  0.5  -1.25  1  1",
      "[R-axis]",
      "40  -2  8  2  0  0.5  -1.25  0  0",
      "",
      "[Titles & legends]",
      "7",
      "",
      "[b]Title\\n",
      "4.5  1.5  -2.5  1  1.5",
  };
  for (int k = 0; k < static_cast<int>(std::size(expectedHead)); ++k)
    EXPECT_EQ(LineOf(text, k), expectedHead[k]) << "line " << k;

  const int arrows = FindLine(text, "[Arrow]");
  ASSERT_GT(arrows, 0);
  const char* expectedTail[] = {
      "[Arrow]",
      "2",
      "",
      "0.125  0.250  0.500  0.750",
      "1  1  12  3.5  0.5  0",
      "",
      "0.250  0.250  0.500  1.500",
      "1  2  12  3.5  0.5  1",
      "",
      "[Definite Integral]",
      "1  0.5  4.5  -1  2.5",
      "",
      "[Global Variables]",
      "k  m        ",  // the four empty names leave their blanks
      "1.5  -2E-9  0  0  0  0",
      "",
      "[Background Image]",
      "pictures/back.png",
      "10  -20",
  };
  for (int k = 0; k < static_cast<int>(std::size(expectedTail)); ++k)
    EXPECT_EQ(LineOf(text, arrows + k), expectedTail[k]) << "line " << arrows + k;
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(LineOf(text, arrows + static_cast<int>(std::size(expectedTail))), "");
}

// The model keeps its own values; only the written text carries the codes.
TEST_F(FigureFileTest, EncodingsLiveOnlyInTheText) {
  auto m = RichFigure();
  const std::string text = WriteFigureText(*m, FigDir());
  EXPECT_EQ(m->LineStyle[1], 2);
  EXPECT_EQ(m->Line_Width[1], 0.3);
  EXPECT_EQ(m->GnumeralsXshift[2], 3.5);
  EXPECT_EQ(m->XConverter[1], "2 * X + 1");

  auto back = Read(text);
  EXPECT_EQ(back->LineStyle[1], 2);
  EXPECT_TRUE(back->Spline[1]);
  EXPECT_EQ(back->Line_Width[1], 0.3);  // exactly, though 10.3 - 10 is not 0.3
  EXPECT_TRUE(back->PaintBelow[1]);
  EXPECT_EQ(back->Line_Width[2], 1.5);
  EXPECT_TRUE(back->PaintBelow[2]);
  EXPECT_FALSE(back->Spline[2]);
  EXPECT_FALSE(back->PaintBelow[3]);
  EXPECT_FALSE(back->NumVisible[2]);
  EXPECT_EQ(back->GnumeralsXshift[2], 0);
  EXPECT_TRUE(back->NumVisible[1]);
}

TEST_F(FigureFileTest, FormulaCurveWritesEightParametersAndReadsSeven) {
  auto m = RichFigure();
  m->p[3][8] = 9;
  m->Pfix[3][8] = true;
  const std::string text = WriteFigureText(*m, FigDir());
  EXPECT_EQ(LineOf(text, 24), "1.5  -2  0  3E-7  1E20  0.1  42  9  ");
  EXPECT_EQ(LineOf(text, 25), "0  -1  0  0  0  0  0  -1  ");
  auto back = Read(text);
  EXPECT_EQ(back->p[3][7], 42);
  EXPECT_EQ(back->p[3][8], 0);
  EXPECT_FALSE(back->Pfix[3][8]);
  EXPECT_EQ(back->CurveMode[3], 2);
  EXPECT_EQ(back->ObjDataSeries[3], 1);
}

TEST_F(FigureFileTest, DataPathsAreRelativeToTheFigure) {
  struct Case {
    const char* figure;  // folders under the test root
    const char* data;
    const char* written;
  };
  const Case cases[] = {
      {"fig", "fig/name.txt", "name.txt"},
      {"fig", "fig/data/name.txt", "data/name.txt"},
      {"fig", "sibling/name.txt", "../sibling/name.txt"},
      {"a/b/c", "a/x.dat", "../../x.dat"},
      {"fig", "figures/name.txt", "../figures/name.txt"},  // "fig" is only a prefix of "figures"
  };
  for (const Case& c : cases) {
    FigureModel m;
    m.SetInitialParameters();
    m.NumDataSeries = 1;
    m.DataSeries[1] = Touch(c.data);
    const std::string folder = Path(c.figure);
    const std::string text = WriteFigureText(m, folder);
    EXPECT_EQ(LineOf(text, 6), c.written) << c.data;
    FigureModel back;
    ReadFigureText(back, text, folder);
    EXPECT_EQ(back.DataSeries[1], m.DataSeries[1]);
  }
}

TEST_F(FigureFileTest, PathsReadWithEitherSeparator) {
  const std::string data = Touch("fig/data/name.txt");
  Touch("fig/elsewhere/moved.txt");
  auto m = RichFigure();
  m->NumDataSeries = 1;
  const std::string text = WriteFigureText(*m, FigDir());
  struct Case {
    const char* written;
    std::string expected;
  };
  const Case cases[] = {
      {"data/name.txt", data},
      {"data\\name.txt", data},
      {"..\\fig\\data\\name.txt", data},
      {"../fig/data/name.txt", data},
      // Not found where it points; found by its path inside the figure's folder.
      {"../../elsewhere/moved.txt", FigDir() + "/elsewhere/moved.txt"},
      // Names nothing here: kept as written.
      {"C:\\data\\a.txt", "C:\\data\\a.txt"},
  };
  for (const Case& c : cases) {
    std::string edited = text;
    edited.replace(edited.find("data/one.txt"), std::string("data/one.txt").size(), c.written);
    auto back = Read(edited);
    EXPECT_EQ(back->DataSeries[1], c.expected) << c.written;
    EXPECT_EQ(back->Yerhigh[1], 7) << c.written;  // read as a data series
  }
}

// An empty slot between named ones keeps its place: every name comes back in
// its own slot with its own value, so a curve using a later name keeps it.
TEST_F(FigureFileTest, CommonParametersKeepTheirSlotsAroundEmptyNames) {
  struct Case {
    std::array<const char*, 6> names;
    const char* line;  // the names line as written
  };
  const Case cases[] = {
      {{"a", "", "c", "", "", ""}, "a  \"\"  c"},
      {{"", "", "", "", "", "T0"}, "\"\"  \"\"  \"\"  \"\"  \"\"  T0"},
      {{"", " b ", "", "", "", ""}, "\"\"  b"},
      {{"k", "m", "", "", "", ""}, "k  m"},
      {{"", "", "", "", "", ""}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto m = RichFigure();
    for (int k = 1; k <= 6; ++k) m->gvName[k] = c.names[k - 1], m->gvValue[k] = k + 0.5;
    const std::string text = WriteFigureText(*m, FigDir());
    const int names = FindLine(text, "[Global Variables]") + 1;
    std::string line = LineOf(text, names);
    line.erase(line.find_last_not_of(' ') + 1);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(LineOf(text, names + 1), "1.5  2.5  3.5  4.5  5.5  6.5");
    auto back = Read(text);
    for (int k = 1; k <= 6; ++k) {
      const std::string name = c.names[k - 1];
      EXPECT_EQ(back->gvName[k], name == " b " ? "b" : name) << k;
      if (!name.empty()) {
        EXPECT_EQ(back->gvValue[k], k + 0.5) << k;
      }
    }
    // Saved again, the names line is the same.
    EXPECT_EQ(LineOf(WriteFigureText(*back, FigDir()), names), LineOf(text, names));
  }
}

// Files written before empty names were quoted still read as they always did:
// the names close up and take the first values.
TEST_F(FigureFileTest, OldCommonParameterLinesCloseUpAroundAnEmptyName) {
  auto m = RichFigure();
  std::string text = WriteFigureText(*m, FigDir());
  const int names = FindLine(text, "[Global Variables]") + 1;
  const std::string written = LineOf(text, names) + "\n" + LineOf(text, names + 1) + "\n";
  text.replace(text.find(written), written.size(), "a    c  \n1  0  3  0  0  0\n");
  auto back = Read(text);
  EXPECT_EQ(back->gvName[1], "a");
  EXPECT_EQ(back->gvName[2], "c");
  EXPECT_EQ(back->gvName[3], "");
  EXPECT_EQ(back->gvValue[1], 1);
  EXPECT_EQ(back->gvValue[2], 0);
}

TEST_F(FigureFileTest, NoSeriesAndTwoArrows) {
  auto m = RichFigure();
  m->NumDataSeries = 0;
  auto back = Read(WriteFigureText(*m, FigDir()));
  EXPECT_EQ(back->NumDataSeries, 0);
  ASSERT_EQ(back->NumArrow, 2);
  EXPECT_TRUE(back->ActiveArrow[1]);
  EXPECT_TRUE(back->ActiveArrow[2]);
  EXPECT_FALSE(back->ActiveArrow[3]);
  EXPECT_EQ(back->ArrowStart[1][1], 0.125f);
  EXPECT_EQ(back->Gheight, 120);
}

// A block written while its data file was missing carries the lines of a
// formula curve; the reader passes over them and the next series is intact.
TEST_F(FigureFileTest, SeriesWhoseFileIsMissingKeepsTheRestAligned) {
  auto m = RichFigure();
  m->DataSeries[1] = Path("gone/one.txt");
  m->DataSeries[2] = Path("gone/two.dat");
  const std::string text = WriteFigureText(*m, FigDir());
  EXPECT_EQ(LineOf(text, 6), Path("gone/one.txt"));
  Touch("fig/two.dat");  // found beside the figure when read
  auto back = Read(text);
  EXPECT_EQ(back->DataSeries[1], Path("gone/one.txt"));
  EXPECT_EQ(back->Xerlow[1], 0);
  EXPECT_EQ(back->DLcol[1], 0);
  EXPECT_EQ(back->DLsize[1], 8);
  EXPECT_EQ(back->Xt[2], 79);
  EXPECT_EQ(back->DataSeries[3], "a*x^2+b");
  EXPECT_EQ(back->p[3][7], 42);
  EXPECT_EQ(back->Gheight, 120);
}

// A data file whose name looks like a formula is a data file while it exists.
TEST_F(FigureFileTest, ExistingFileIsNeverAFormulaCurve) {
  auto m = RichFigure();
  m->DataSeries[1] = Touch("fig/a+b*c.txt");
  auto back = Read(WriteFigureText(*m, FigDir()));
  EXPECT_EQ(back->DataSeries[1], Path("fig/a+b*c.txt"));
  EXPECT_EQ(back->Yerhigh[1], 7);
  EXPECT_EQ(back->p[3][7], 42);
}

TEST_F(FigureFileTest, TextsThatWouldBreakTheLayout) {
  auto m = RichFigure();
  m->XConverter[1] = "";
  m->YConverter[1] = "  ";
  m->Legend[7] = "first\nsecond\r\nthird";
  m->CXmin[3] = "";
  m->gvName[1] = "a,b";
  const std::string text = WriteFigureText(*m, FigDir());
  EXPECT_EQ(LineOf(text, 9), "1   1*X+0    0   1*Y+0");
  auto back = Read(text);
  EXPECT_EQ(back->XConverter[1], "1*X+0");
  EXPECT_EQ(back->Legend[7], "first\\nsecond\\nthird");
  EXPECT_EQ(back->CXmin[3], "0");
  EXPECT_EQ(back->CXmax[3], "pi*2");
  EXPECT_EQ(back->gvName[1], "a,b");
  EXPECT_EQ(back->gvName[2], "m");
  EXPECT_EQ(back->BIxshift, 10);
}

// The last field of a line is read whole only up to 99 characters unless a
// separator follows it.
TEST_F(FigureFileTest, LongFormulasAtTheEndOfALine) {
  std::string formula = "Y";
  while (formula.size() < 150) formula += "+Y*0.5";
  auto m = RichFigure();
  m->YConverter[1] = formula;
  m->CXmax[3] = formula;
  auto back = Read(WriteFigureText(*m, FigDir()));
  EXPECT_EQ(back->YConverter[1], formula);
  EXPECT_EQ(back->CXmax[3], formula);
  m->Scatter = false;
  m->ZConverter[1] = formula;
  back = Read(WriteFigureText(*m, FigDir()));
  EXPECT_EQ(back->ZConverter[1], formula);
}

TEST_F(FigureFileTest, ContourFigureRoundTrip) {
  FigureModel m;
  m.SetInitialParameters();
  m.Scatter = false;
  m.NumDataSeries = 1;
  m.DataSeries[1] = Touch("fig/map.xyz");
  m.Xb[1] = 1, m.Yl[1] = 2, m.Z[1] = 4, m.ReadStart[1] = 2, m.ReadEnd[1] = 900;
  m.LineStyle[1] = 3, m.Spline[1] = true, m.Line_Width[1] = 0.25, m.LineColor[1] = 7, m.MarkColor[1] = 9;
  m.XConvert[1] = 0, m.YConvert[1] = 1, m.YConverter[1] = "Y / 2", m.ZConvert[1] = 1, m.ZConverter[1] = "Z * 1000";
  m.Zmax[1] = 1.5e3, m.Zmin[1] = -20, m.Zdivision[1] = 12;
  m.FontName = "Arial";
  const std::string text = WriteFigureText(m, FigDir());
  EXPECT_EQ(LineOf(text, 2), "0");
  EXPECT_EQ(LineOf(text, 7), "1 2 4 2 900");
  EXPECT_EQ(LineOf(text, 8), "13  0.25  7 9");
  EXPECT_EQ(LineOf(text, 9), "0   1*X+0    1   Y/2    1   Z*1000");
  EXPECT_EQ(LineOf(text, 10), "1500  -20  12");
  EXPECT_EQ(LineOf(text, 11), "");
  EXPECT_EQ(LineOf(text, 12), "[Frame]");

  FigureModel back;
  ReadFigureText(back, text, FigDir());
  EXPECT_FALSE(back.Scatter);
  EXPECT_EQ(back.Z[1], 4);
  EXPECT_EQ(back.ReadEnd[1], 900);
  EXPECT_EQ(back.LineStyle[1], 3);
  EXPECT_TRUE(back.Spline[1]);
  EXPECT_EQ(back.Line_Width[1], 0.25);
  EXPECT_EQ(back.ZConverter[1], "Z*1000");
  EXPECT_EQ(back.Zmax[1], 1500);
  EXPECT_EQ(back.Zdivision[1], 12);
  EXPECT_EQ(WriteFigureText(back, FigDir()), text);
}

TEST_F(FigureFileTest, ReaderDetails) {
  auto m = RichFigure();
  const std::string text = WriteFigureText(*m, FigDir());

  // The face standing in for Arial is stored as "Arial".
  std::string edited = text;
  edited.replace(edited.find("Times New Roman"), 15, "Liberation Sans");
  FigureModel a;
  ReadFigureText(a, edited, FigDir(), "Liberation Sans");
  EXPECT_EQ(a.FontName, "Arial");

  // A stripe colour that does not read is white; the frame line goes on.
  edited = text;
  edited.replace(edited.find("15658734 1 0"), 12, "blue 1 0");
  auto b = Read(edited);
  EXPECT_EQ(b->StripeColor, 0xFFFFFF);
  EXPECT_TRUE(b->For_Math);

  // A legend written in a Western 8-bit code page reads as UTF-8.
  edited = text;
  edited.replace(edited.find("T = ?1 K"), 8, "T = ?1 \xB0" "C");
  auto c = Read(edited);
  EXPECT_EQ(c->Legend[7], "T = ?1 \xC2\xB0" "C\\n");

  // Windows line ends read like "\n".
  edited.clear();
  for (char ch : text) {
    if (ch == '\n') edited += '\r';
    edited += ch;
  }
  auto d = Read(edited);
  EXPECT_EQ(d->Legend[1], "[b]Title\\n");
  EXPECT_EQ(d->BIyshift, -20);

  // A file of this version without the y limits of the integral keeps them unset.
  edited = text;
  edited.replace(edited.find("1  0.5  4.5  -1  2.5"), 20, "1  0.5  4.5");
  auto e = Read(edited);
  EXPECT_EQ(e->Int_bx, 4.5);
  EXPECT_EQ(e->Int_ay, -9999);
  EXPECT_EQ(e->Int_by, -9999);
}

}  // namespace

namespace {
// A figure written where the decimal separator is a point opens where it is a
// comma, and the other way round: figures travel between users (and the
// bundled samples are written with points).
TEST_F(FigureFileTest, FigureOpensInTheOtherSeparator) {
  for (char written : {'.', ','}) {
    const char reading = written == '.' ? ',' : '.';
    SCOPED_TRACE(written);
    SetDecimalSeparator(written);
    auto m = RichFigure();
    const std::string text = WriteFigureText(*m, FigDir());
    SetDecimalSeparator(reading);
    std::unique_ptr<FigureModel> back;
    ASSERT_NO_THROW(back = Read(text));
    SetDecimalSeparator('.');
    EXPECT_EQ(back->Line_Width[1], m->Line_Width[1]);
    EXPECT_EQ(back->MarkSize[1], 2.25);
    EXPECT_EQ(back->p[3][4], 3e-7);
    EXPECT_EQ(back->FLine_Width, 0.35);
    EXPECT_EQ(back->GnumeralsYshift[4], -1.25);
    EXPECT_EQ(back->LegendXshift[7], 10.5f);
    EXPECT_EQ(back->ArrowDestination[2][2], 1.5f);
    EXPECT_EQ(back->Int_by, 2.5);
    EXPECT_EQ(back->gvValue[2], -2e-9);
  }
}
}  // namespace
