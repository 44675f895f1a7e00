#pragma once
// What a screenshot shows of a figure, counted from its pixels: the pure
// series colours of the marks and lines, and the long dark lines of a frame.
// Shared by the end-to-end tests (screenshots of the window) and the start-up
// benchmark, which waits for the same signs on the screen.
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <vector>

struct FigurePixels {
  int width = 0;
  int height = 0;
  int red = 0;    // pixels near pure red   (255, 0, 0)
  int green = 0;  // pixels near dark green (0, 128, 0)
  int blue = 0;   // pixels near pure blue  (0, 0, 255)
  int navy = 0;   // pixels of the navy background (0, 0, 128)
  int lime = 0;   // pixels of the outline of the current figure (0, 255, 0)
  int longestDarkRow = 0;  // longest run of dark pixels along a row
  int longestDarkColumn = 0;
  // Where the lowest of the longest dark row runs ends (the frame's bottom
  // edge on a figure): its row and its last column.
  int longestDarkRowY = -1;
  int longestDarkRowEnd = -1;
};

// A pixel of a drawn line: dark grey to black (anti-aliased edges are lighter).
inline bool IsDark(QRgb p) { return qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100; }

inline FigurePixels MeasureFigure(const QImage& source) {
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  FigurePixels m;
  m.width = image.width();
  m.height = image.height();
  std::vector<int> columnRun(static_cast<std::size_t>(std::max(0, m.width)), 0);
  for (int y = 0; y < m.height; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    int rowRun = 0;
    for (int x = 0; x < m.width; ++x) {
      const QRgb p = line[x];
      const int r = qRed(p), g = qGreen(p), b = qBlue(p);
      if (r > 180 && g < 90 && b < 90) ++m.red;
      if (g > 90 && g < 170 && r < 60 && b < 60) ++m.green;
      if (b > 180 && r < 90 && g < 90) ++m.blue;
      if (b > 100 && b < 160 && r < 40 && g < 40) ++m.navy;
      if (g > 200 && r < 60 && b < 60) ++m.lime;
      if (IsDark(p)) {
        if (++rowRun >= m.longestDarkRow) {
          m.longestDarkRow = rowRun;
          m.longestDarkRowY = y;
          m.longestDarkRowEnd = x;
        }
        m.longestDarkColumn = std::max(m.longestDarkColumn, ++columnRun[static_cast<std::size_t>(x)]);
      } else {
        rowRun = 0;
        columnRun[static_cast<std::size_t>(x)] = 0;
      }
    }
  }
  return m;
}

// A frame at least `minLine` pixels wide and high is drawn.
inline bool ShowsFrame(const FigurePixels& m, int minLine) {
  return m.longestDarkRow >= minLine && m.longestDarkColumn >= minLine;
}

// The three series colours (red, green, blue), each with at least
// `minPixels` pixels.
inline bool ShowsSeries(const FigurePixels& m, int minPixels) {
  return m.red >= minPixels && m.green >= minPixels && m.blue >= minPixels;
}

// The frame and the three series colours.
inline bool ShowsThreeSeries(const FigurePixels& m, int minLine, int minPixels) {
  return ShowsFrame(m, minLine) && ShowsSeries(m, minPixels);
}

// Pixels that differ between two images of one size (all of them otherwise).
inline long CountDifferingPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return static_cast<long>(std::max(a.width() * a.height(), b.width() * b.height()));
  const QImage ca = a.convertToFormat(QImage::Format_RGB32);
  const QImage cb = b.convertToFormat(QImage::Format_RGB32);
  long n = 0;
  for (int y = 0; y < ca.height(); ++y) {
    const QRgb* la = reinterpret_cast<const QRgb*>(ca.constScanLine(y));
    const QRgb* lb = reinterpret_cast<const QRgb*>(cb.constScanLine(y));
    for (int x = 0; x < ca.width(); ++x) n += (la[x] & 0xFFFFFF) != (lb[x] & 0xFFFFFF);
  }
  return n;
}
