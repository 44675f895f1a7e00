// Series lines: segments cut at the frame edges, missing points breaking the
// line, and the painted area below each segment.
#include "render/SeriesLines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Components/ColorHelpers.h"
#include "model/FilePaths.h"
#include "render/Axes.h"

namespace {

using Int64 = std::int64_t;

// Frame-relative position of a point; false for a value <= 0 on a
// logarithmic axis.
bool PointPosition(const FigureModel& m, bool logX, bool logY, double x, double y, std::int32_t& xs,
                   std::int32_t& ys) {
  if ((logX && !(x > 0)) || (logY && !(y > 0))) return false;
  xs = MapXOffset(m, logX ? std::log10(x) : x);
  ys = MapYOffset(m, logY ? std::log10(y) : y);
  return true;
}

// Passes the drawn segments on to the style line, optionally keeping only
// the first, lowest, highest and last point of each run of points in one
// pixel column. All of them lie on the column, so the pixels covered stay
// the same while a dense series draws far fewer segments.
class ColumnThinner {
 public:
  ColumnThinner(TStyleLine& line, bool on) : line_(line), on_(on) {}

  void MoveTo(PixelPoint q) {
    Flush();
    line_.MoveTo(q.x, q.y);
    at_ = q;
    drawnSinceMove_ = false;
  }

  // Something else is painted next, possibly over the line's last pixel:
  // the next segment is drawn even if it has no length.
  void PaintOver() {
    Flush();
    drawnSinceMove_ = false;
  }

  void LineTo(PixelPoint c) {
    if (!on_) {
      Emit(c);
      return;
    }
    if (count_ > 0 && c.x == first_.x) {
      if (c.y < low_.y) low_ = c, lowAt_ = count_;
      if (c.y > high_.y) high_ = c, highAt_ = count_;
      last_ = c;
      ++count_;
      return;
    }
    Flush();
    first_ = low_ = high_ = last_ = c;
    lowAt_ = highAt_ = 0;
    count_ = 1;
  }

  void Flush() {
    if (count_ == 0) return;
    Emit(first_);
    PixelPoint drawn = first_;
    const auto emit = [&](PixelPoint p) {
      if (p == drawn) return;
      Emit(p);
      drawn = p;
    };
    // In the order the points came, as the full path visits them.
    if (lowAt_ <= highAt_) {
      emit(low_);
      emit(high_);
    } else {
      emit(high_);
      emit(low_);
    }
    emit(last_);
    count_ = 0;
  }

 private:
  // A segment of no length ending where the last one ended paints nothing
  // new; a dense series repeats its pixel often, and every vector segment
  // costs file size.
  void Emit(PixelPoint c) {
    if (drawnSinceMove_ && c == at_) return;
    line_.LineTo(c.x, c.y);
    at_ = c;
    drawnSinceMove_ = true;
  }

  TStyleLine& line_;
  bool on_;
  PixelPoint first_, low_, high_, last_;
  int lowAt_ = 0, highAt_ = 0, count_ = 0;
  PixelPoint at_;
  bool drawnSinceMove_ = false;
};


// The area between a segment and the zero line (or the frame's left edge
// for a curve given as x of y), filled and outlined in a lighter shade of
// the line colour. It is not cut at the frame. The shade and the base line
// are those of the whole series, under its mapping limits.
class AreaPainter {
 public:
  AreaPainter(const FigureModel& m, int i, bool grayScale)
      : shade_(GetLighterColor(m.LineColor[i], 0.5f, grayScale)),
        xOfY_(m.DataSeries[i].find("x =") != std::string::npos),
        left_(m.GSlmargin),
        zeroRow_(m.GStmargin + m.GSheight - MapYOffset(m, 0.0)) {}

  void Paint(Canvas& c, PixelPoint P, PixelPoint C) const {
    const std::int32_t savedPen = c.PenColor();
    c.SetBrush(shade_, BrushStyle::Solid);
    c.SetPen(shade_, c.PenWidth(), c.GetPenStyle());
    if (xOfY_)
      c.Polygon({{left_, P.y}, {left_, C.y}, C, P});
    else
      c.Polygon({{P.x, zeroRow_}, {C.x, zeroRow_}, C, P});
    c.SetPen(savedPen, c.PenWidth(), c.GetPenStyle());
  }

 private:
  std::int32_t shade_;
  bool xOfY_;
  int left_, zeroRow_;
};

// Cuts the segment from (xp, yp) to (xc, yc) at the frame [0, W] x [0, H].
// Cuts at the vertical edges land one pixel inside the frame, cuts at the
// horizontal edges one pixel outside it. Returns false when nothing of the
// segment is drawn; `startCut` tells that the start was moved.
bool CutSegment(Int64 W, Int64 H, Int64& xp, Int64& yp, Int64& xc, Int64& yc, bool& startCut) {
  startCut = false;
  if (xp < 0 && xc > 0) {
    yp += (0 - xp) * (yc - yp) / (xc - xp);
    xp = 1;
    startCut = true;
  } else if (xp > W && xc < W) {
    yp += (W - xp) * (yc - yp) / (xc - xp);
    xp = W - 1;
    startCut = true;
  }
  if (xp < W && xc > W) {
    yc = yp + (yc - yp) * (W - xp) / (xc - xp);
    xc = W - 1;
  } else if (xp > 0 && xc < 0) {
    yc = yp + (yc - yp) * (0 - xp) / (xc - xp);
    xc = 1;
  }
  if (xp < 0 || xp > W || xc < 0 || xc > W) return false;

  const auto outside = [H](Int64 y) { return y < 0 || y > H; };
  // Both ends above or below (either side): a jump across the frame, as at
  // a pole of the function, is not joined.
  if (outside(yp) && outside(yc)) return false;
  if (yp >= 0 && yc < 0) {
    xc = xp + (0 - yp) * (xc - xp) / (yc - yp);
    yc = -1;
  }
  if (yp < 0 && yc >= 0) {
    xp = xp + (0 - yp) * (xc - xp) / (yc - yp);
    yp = -1;
    startCut = true;
  }
  if (yp <= H && yc > H) {
    xc = xp + (xc - xp) * (H - yp) / (yc - yp);
    yc = H + 1;
  }
  if (yp > H && yc <= H) {
    xp = xp + (xc - xp) * (H - yp) / (yc - yp);
    yp = H + 1;
    startCut = true;
  }
  return true;
}

}  // namespace

std::string LogScaleMessage(const FigureModel& m, int i) {
  return FileNameOf(m.DataSeries[i]) + " has invalid data (<0) for a logarithmic scale. Please remove the data.";
}

SeriesLineResult DrawSeriesLine(Canvas& TargetCanvas, TStyleLine& StyleLine, double a, int i,
                                FigureModel& m, const SeriesLineOptions& options) {
  SetLineProperty(TargetCanvas, StyleLine, a, i, m, options.onScreen, options.grayScale);
  SetMappingLimits(m, i);
  const bool logX = m.logarithm[XAxisOf(m, i)] == 1, logY = m.logarithm[YAxisOf(m, i)] == 1;
  // Point lists may be shorter than NumData while a file is being re-read.
  const int n = std::min({m.NumData[i], m.GX[i].size(), m.GY[i].size()});
  if (n < 1) return {};
  m.GXs[i].ensure(n);
  m.GYs[i].ensure(n);

  const Int64 W = m.GSwidth, H = m.GSheight;
  const auto device = [&m](Int64 x, Int64 y) {
    return PixelPoint{static_cast<int>(m.GSlmargin + x), static_cast<int>(m.GStmargin + m.GSheight - y)};
  };
  ColumnThinner line(StyleLine, options.thinColumns && m.Scatter && StyleLine.Style == lsSolid);
  const AreaPainter area(m, i, options.grayScale);
  PixelPoint P;
  const auto moveTo = [&](PixelPoint q) {
    line.MoveTo(q);
    P = q;
  };

  bool prevMissing = FigureModel::IsMissing(m.GX[i][1]);
  if (!prevMissing && !PointPosition(m, logX, logY, m.GX[i][1], m.GY[i][1], m.GXs[i][1], m.GYs[i][1]))
    return {SeriesLineOutcome::SeriesLeftOut, LogScaleMessage(m, i)};
  moveTo(device(m.GXs[i][1], m.GYs[i][1]));

  for (int k = 2; k <= n; ++k) {
    const bool missing = FigureModel::IsMissing(m.GX[i][k]);
    if (!missing && !PointPosition(m, logX, logY, m.GX[i][k], m.GY[i][k], m.GXs[i][k], m.GYs[i][k])) {
      line.Flush();
      return {SeriesLineOutcome::PassEnded, LogScaleMessage(m, i)};
    }
    const bool fromMissing = prevMissing;
    prevMissing = missing;
    // A missing point breaks the line: no segment to it or from it.
    if (missing) continue;
    Int64 xc = m.GXs[i][k], yc = m.GYs[i][k];
    if (fromMissing) {
      moveTo(device(xc, yc));
      continue;
    }
    // The segment is cut on copies of its end points: the moved points are
    // not stored back into GXs / GYs. So a point outside the frame gets no
    // mark on the frame edge, the next segment starts from the true crossing
    // rather than from a point already moved, and in contour mode the map's
    // nodes keep their true places instead of being pulled to the frame edge.
    Int64 xp = m.GXs[i][k - 1], yp = m.GYs[i][k - 1];
    bool startCut = false;
    if (!CutSegment(W, H, xp, yp, xc, yc, startCut)) continue;
    const PixelPoint A = device(xp, yp), C = device(xc, yc);
    if (startCut || !(A == P)) moveTo(A);
    if (m.PaintBelow[i]) {
      line.PaintOver();
      area.Paint(TargetCanvas, P, C);
    }
    if (m.Scatter) line.LineTo(C);
    P = C;
  }
  line.Flush();
  return {};
}
