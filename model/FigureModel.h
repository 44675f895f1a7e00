#pragma once
// The state of the figure being edited and of the program around it.
//
// Every window, reader, writer and drawing step works on one FigureModel.
// Names, element widths and index ranges are the program's vocabulary and
// stay as they are: series arrays run 1..20 (index 0 unused), axis arrays
// 1..4 in the order Xb, Xt, Yl, Yr, text slots 1..20, arrow slots 1..22,
// figure arrays 0..20, and points 1..NumData of each series.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/OneBased.h"
#include "model/RasterImage.h"

inline constexpr std::int8_t NDS = 20;      // data series, spline and formula curves included
inline constexpr std::int8_t NL = 20;       // title-and-legend slots
inline constexpr std::int8_t MaxNA = 20;    // arrow arrays run 1..MaxNA + 2
inline constexpr std::int32_t ND = 100000;  // points of one series
inline constexpr double Version = 3.12;     // program version
inline constexpr int MaxUserArrows = 19;    // slots 1..19; 20 reserved; 21, 22 axis arrows
inline constexpr int MaxOpenFigures = 9;    // drawn bounding boxes exist for figures 0..8

// x, y and z of a point whose data line could not be read.
inline constexpr double MissingValue = 12345678910.0;

// Axis indices.
inline constexpr int AxisXb = 1, AxisXt = 2, AxisYl = 3, AxisYr = 4;

struct Point {
  std::int32_t X = 0;
  std::int32_t Y = 0;
};

template <typename T>
using SeriesArray = std::array<T, NDS + 1>;  // index 0 unused unless stated
template <typename T>
using AxisArray = std::array<T, 5>;  // 1..4
template <typename T>
using SlotArray = std::array<T, NL + 1>;  // 1..20
template <typename T>
using ArrowArray = std::array<T, MaxNA + 3>;  // 1..22
template <typename T>
using FigureArray = std::array<T, 21>;  // 0..20

struct FigureModel {
  FigureModel();  // the state at program start (zeros plus the start-up values)

  // Resets the per-figure state that a figure property file may leave unset.
  void SetInitialParameters();
  // The per-series part of SetInitialParameters, for slot i alone.
  void ResetSeriesDefaults(int i);

  // Number of series stored in the figure file (spline curves excluded).
  int StoredSeriesCount() const { return NumDataSeries - NumSplineCurve; }
  // Column that gives x (Xt wins when set) and y (Yr wins when set).
  int XColumn(int i) const { return Xt[i] != 0 ? Xt[i] : Xb[i]; }
  int YColumn(int i) const { return Yr[i] != 0 ? Yr[i] : Yl[i]; }
  // The axes some series 1..NumDataSeries is drawn against (index 1..4).
  AxisArray<bool> UsedAxes() const;
  // Drops the points of series i and gives the memory back.
  void ClearPoints(int i);
  // Makes points 1..n of series i exist (contour and error-bar arrays only when used).
  void ResizePoints(int i, int n);
  static bool IsMissing(double v) { return v == MissingValue; }

  // Version number V of line 0 of the figure file last read (0 = none read).
  double FileVersion = 0;

  // ---- Data series (1..20) ----
  std::int8_t NumDataSeries = 0;
  std::int32_t NumSplineCurve = 0;
  SeriesArray<std::string> DataSeries;
  SeriesArray<std::int32_t> NumData{};
  SeriesArray<std::int32_t> Xb{}, Xt{}, Yl{}, Yr{}, Z{};
  SeriesArray<std::int32_t> ReadStart{}, ReadEnd{}, Skip{};
  SeriesArray<std::int32_t> DLcol{}, DLsize{};
  SeriesArray<std::int32_t> Xerlow{}, Yerlow{}, Xerhigh{}, Yerhigh{};
  SeriesArray<std::int8_t> XConvert{}, YConvert{}, ZConvert{};  // 0..20
  SeriesArray<std::string> XConverter, YConverter, ZConverter;  // 0..20
  SeriesArray<double> Xmult{}, Xoffset{}, Ymult{}, Yoffset{};
  SeriesArray<std::int32_t> LineStyle{};
  SeriesArray<double> Line_Width{};
  SeriesArray<std::int32_t> LineColor{}, MarkColor{};
  SeriesArray<std::int32_t> MarkStyle{};
  SeriesArray<double> MarkSize{};
  SeriesArray<bool> Spline{}, PaintBelow{};
  SeriesArray<std::int32_t> SplineDataSeries{};
  SeriesArray<std::int32_t> CurveMode{};
  SeriesArray<std::int32_t> ObjDataSeries{};
  SeriesArray<double> Precision{};
  SeriesArray<std::string> CXmin, CXmax;
  SeriesArray<std::array<double, 9>> p{};  // [i][1..8]; 1..7 are a..g, 8 belongs to x
  SeriesArray<std::array<bool, 9>> Pfix{};
  SeriesArray<double> Zmax{}, Zmin{};
  SeriesArray<std::int8_t> Zdivision{};
  SeriesArray<std::int32_t> TrimmedDataSeries{};
  SeriesArray<std::int64_t> TimeOfTheFile{};  // file time stamps outgrow 32 bits in 2038

  // ---- Point data (series 1..20, points 1..NumData) ----
  SeriesArray<OneBased<double>> GX, GY, GZ;
  SeriesArray<OneBased<double>> Erxlow, Erylow, Erxhigh, Eryhigh;
  SeriesArray<OneBased<std::string>> DataLabels;
  SeriesArray<OneBased<std::int32_t>> GXs, GYs;
  OneBased<std::int32_t> DLleft, DLtop, DLwidth, DLheight;

  // ---- Axes (1..4 = Xb, Xt, Yl, Yr) ----
  AxisArray<double> Gmax{}, Gmin{};
  AxisArray<std::int8_t> Gdivision{}, Gminordivision{}, logarithm{}, GridLine{}, Exponential{};
  AxisArray<bool> NumVisible{};
  AxisArray<double> GnumeralsXshift{}, GnumeralsYshift{};
  std::array<std::int32_t, 3> OriginDay{};  // x axes only: 1..2
  std::int32_t StripeColor = 0xFFFFFF;
  std::string DateFormat = "m/d";

  // ---- Frame, titles and legends ----
  std::int32_t Gheight = 0, Gwidth = 0, Glmargin = 0, Gtmargin = 0;
  double FLine_Width = 0;
  bool For_Math = false;
  bool AutoOxy = true;
  std::int32_t NumLegend = 0;
  SlotArray<std::string> Legend;
  SlotArray<float> LegendLspacing{}, LegendXshift{}, LegendYshift{};
  SlotArray<std::int32_t> lblBorderType{};
  SlotArray<float> lblMargin{};
  SlotArray<std::int32_t> lblLeft{}, lblTop{}, lblWidth{}, lblHeight{};
  SlotArray<std::int32_t> xo{}, yo{};
  SlotArray<bool> LegendWithIndicator{};
  std::array<std::string, 11> Gval;  // 1..10
  std::string BackgroundImage;
  std::int32_t BIxshift = 0, BIyshift = 0;
  std::int32_t BIwidth = 0, BIheight = 0;
  std::int32_t BGcolor = 0xFFFFFF;
  // The numeral font, which the main window's tool bar shows and sets.
  std::string FontName;
  std::int32_t FontSize = 10;
  // Scatter (true) or contour (false) mode: the check mark of "&Scatter".
  bool Scatter = true;

  // ---- Arrows (1..22) ----
  std::int8_t NumArrow = 0;
  ArrowArray<std::array<float, 3>> ArrowStart{}, ArrowDestination{};  // [a][1..2]
  ArrowArray<std::int8_t> ALstyle{};
  ArrowArray<float> ALwidth{};
  ArrowArray<std::int8_t> AHpaint{}, AHangle{};
  ArrowArray<float> AHlength{};
  ArrowArray<bool> ActiveArrow{}, DrawBothHead{};
  ArrowArray<Point> P1{}, P2{};

  // ---- Formula curves, fitting and tools ----
  std::array<std::string, 7> gvName;  // 1..6
  std::array<double, 7> gvValue{};
  std::int32_t Target_of_integral = 0;
  double Int_ax = -9999, Int_bx = -9999, Int_ay = -9999, Int_by = -9999;
  double f_Int_a = -9999, f_Int_b = -9999;
  float QueryValue = 1.0f;
  bool IsCurvePastingReady = false;
  std::int32_t Ns = 0;

  // ---- Figures and documents (0..20) ----
  std::int8_t NumFigure = 0;
  FigureArray<std::string> FigFileName;
  FigureArray<std::string> VirtualFigFile;
  FigureArray<std::int8_t> Modified{};
  std::int8_t Fig = 0;
  std::array<std::int32_t, MaxOpenFigures> GTheight{}, GTwidth{}, GTlmargin{}, GTtmargin{};
  std::string FigDir;
  bool MultipleEditionMode = false;
  bool AllowSave = true;
  std::string DroppedDataFile;

  // ---- Slide shows ----
  std::array<std::string, 21> SlideName;  // 1..20
  std::int32_t NumSlide = 0;
  std::int32_t SlideNumber = 0;
  std::string SlideShowName;
  bool SlideEditing = false;

  // ---- Display geometry and zoom ----
  std::int32_t GSheight = 0, GSwidth = 0, GSlmargin = 0, GStmargin = 0;
  std::int32_t GSlmargin_ini = 0, GStmargin_ini = 0;
  double GXmax = 0, GXmin = 0, GYmax = 0, GYmin = 0;
  double asc = 0, a0 = 0;
  double mags = 1.0, magp = 1.0;
  double am = 0, ap = 0;
  double ScreenHeight = 213.37;
  double Pheight = 297, Pwidth = 210;
  std::int32_t Orientation = 1;
  bool PNGexporting = false;
  // Holders of the loaded background picture: BMP for PNG, JPG for JPEG.
  RasterImage BMP, JPG;

  // ---- Interaction state ----
  std::int8_t DS = 0;
  std::int8_t NewDS = 0;
  bool NewDataSeries = false;
  std::int8_t SelectedDS = 0;
  std::int32_t SelectedDataNumber = 0, ShowValue = 0;
  float DSstep = 0;
  std::int32_t target = 0, targetAxis = 0;
  std::int32_t xs = 0, ys = 0, lblLeft_ini = 0, lblTop_ini = 0;
  std::int8_t MouseCount = 0, MouseUpEnabled = 0;
  bool ResizingFrame = false;
  std::int8_t AxisMode = 0;
  std::int8_t NA = 0, EditArrow = 0, MoveArrow = 0;
  Point P0{}, P1old{}, P2old{};
  double LastClickTime = 0;
  bool AllowWrite = false;
  bool Executed = false, Starting = false, FirstExec = false, ViewModeJustChanged = false, AutoPrint = false;
  std::int8_t NumLoadedData = 0;
  std::string dumstr;  // the field cursor of the text readers

  // ---- Settings kept in variables ----
  std::string AppPath;  // program folder, with trailing separator
  std::string IniFileName;
  std::string MyDocDir;
  std::string DefDataDir;
  std::array<std::string, 16> RecentFile;  // 1..15
  std::string HelpViewer;
  std::int32_t LANG = 0;
  std::string Slash = "/";
  std::vector<std::string> AvFonts;
};

// Default line and mark colour of series i (1..20).
std::int32_t DefaultSeriesColor(int i);

// The axes series i is drawn against: Xb when its Xb column is set, else Xt;
// Yl when its Yl column is set, else Yr.
inline int XAxisOf(const FigureModel& m, int i) { return m.Xb[i] != 0 ? AxisXb : AxisXt; }
inline int YAxisOf(const FigureModel& m, int i) { return m.Yl[i] != 0 ? AxisYl : AxisYr; }
