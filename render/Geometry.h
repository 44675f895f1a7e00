#pragma once
// Scale factors, pass geometry and zoom of the figure: millimetres of the
// model turned into device pixels of the surface being drawn.
//
// a0   screen pixels per millimetre at 100 % (screen height / ScreenHeight)
// asc  screen scale, mags * a0
// ap   printer scale, magp * 14.2
//
// Every conversion to a pixel count saturates at the 32-bit range instead of
// overflowing, since the display zoom has no upper limit. Zooms and display
// sizes that are zero, negative or not finite are refused and the previous
// value is kept: they would divide by zero or turn the picture inside out.
#include <cstdint>
#include <string>

#include "model/FigureModel.h"
#include "canvas/Canvas.h"
#include "canvas/Pixels.h"

inline constexpr double PrinterPixelsPerMm = 14.2;
inline constexpr double PaperPixelsPerMm = 2.84;
inline constexpr double DefaultScreenHeight = 213.37;
inline constexpr double MinimumDisplayZoom = 0.25;
inline constexpr std::int32_t NavyBackground = 0x800000;

// Start-up, after the settings are read: a0 from the screen height in
// pixels, magp = 1, asc = mags * a0. A stored ScreenHeight or mags that is
// not positive falls back to its default; a screen height of 0 pixels keeps a0.
void InitScaleFactors(FigureModel& m, int screenHeightPixels);
// asc = mags * a0.
void UpdateScreenScale(FigureModel& m);
// ap = magp * 14.2, set before printing; returns it.
double UpdatePrinterScale(FigureModel& m);
// The zoom relative to 100 % for font, mark and picture sizes:
// a / a0 on the screen image, magp on any other surface.
double ZoomRelative(const FigureModel& m, double a, bool onScreenImage);

// At the start of a pass with scale a: GSheight and GSwidth (GSwidth takes
// 0.98 of the frame when the right axis shows numerals). The margins are left alone.
void SetPassGeometry(FigureModel& m, double a);
// The frame width and height in pixels at scale a that a pass draws for a
// frame of widthMm x heightMm (the width 2 % narrower while the right axis
// shows numerals, room for them inside the frame's millimetres).
std::int32_t DrawnFrameWidth(const FigureModel& m, std::int32_t widthMm, double a);
std::int32_t DrawnFrameHeight(std::int32_t heightMm, double a);
// The inverse, for a frame resized with the pointer: the largest whole
// millimetre count whose drawn frame is not wider (higher) than `pixels`, so
// that the redrawn edge ends at most one millimetre short of the release.
std::int32_t FrameWidthMm(const FigureModel& m, std::int32_t pixels, double a);
std::int32_t FrameHeightMm(std::int32_t pixels, double a);
// Before each printer pass: the margins in printer pixels, 2 mm left and
// 3 mm up of the screen position (the printer's unprintable border).
void SetPrinterMargins(FigureModel& m);
// At the end of every pass, and before sizing the screen image: all four in
// screen pixels, and the frame exactly as a screen pass draws it, so that
// the pointer hits, reads and places against the frame the user sees.
void ResetScreenGeometry(FigureModel& m);

struct ScreenImageSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool centreWindow = false;  // the image follows the frame alone
};
// The size of the screen image (after ResetScreenGeometry): the frame's
// millimetres on the screen plus room for titles and legends when there is
// no paper, the main window in a slide show, the whole paper otherwise.
ScreenImageSize ChangePanelSize(FigureModel& m, bool slideShow, int windowWidth,
                                int windowHeight);

// One zoom step of the display zoom: 0.25 up to 1.5, 0.5 up to 2.5, 1.0
// beyond; going out never below 0.25.
double ZoomInStep(double mags);
double ZoomOutStep(double mags);

// Answers of the zoom and scale dialogs. Each returns false and changes
// nothing when the answer is zero, negative or not finite.
// Display zoom in percent: mags, asc.
bool SetDisplayZoom(FigureModel& m, double percent);
// Print zoom in percent: magp and the paper extent from the printer page in pixels.
bool SetPrintZoom(FigureModel& m, double percent, int pageWidthPixels, int pageHeightPixels);
// The default of the display size question: the diagonal in inches, cut to
// one decimal, of a 4:3 display ScreenHeight high (14 when that is unset).
double DisplaySizeDefault(const FigureModel& m);
// Display diagonal in inches: ScreenHeight, a0 and asc.
bool SetDisplaySize(FigureModel& m, double inches, int screenHeightPixels);

struct PixelRect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const PixelRect&) const = default;
};
// The area that holds the old figure and its titles, wiped before the display zoom changes.
PixelRect DisplayZoomWipeRect(const FigureModel& m);
// The paper extent on the screen (the canvas width in a slide show), one
// pixel beyond each edge so no border of old pixels survives.
PixelRect ClearRect(const FigureModel& m, bool slideShow, int slideWidth);

// White stays white, anything else is drawn navy.
std::int32_t BackgroundColor(const FigureModel& m);
// Switches BGcolor between white and navy; returns the new colour.
std::int32_t ToggleBackground(FigureModel& m);
// Pen and brush in the background colour, a rectangle over r.
void PaintBackground(Canvas& canvas, const FigureModel& m, const PixelRect& r);
// Pen and brush in BGcolor, brush solid, a fill-rectangle over r.
void ClearCanvas(Canvas& canvas, const FigureModel& m, const PixelRect& r);
// The frame-rectangle of r with the canvas's brush colour.
void Frame_Rect(Canvas& canvas, const PixelRect& r);

// "<label> = 150%": the zoom in percent as the shortest decimal text.
std::string ZoomStatusText(const std::string& label, double zoom);
