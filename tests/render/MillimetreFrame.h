#pragma once
// The figure that drawing-pass tests start from.
#include "model/FigureModel.h"
#include "render/Geometry.h"

// A 50 x 40 mm frame at (30, 20) mm, four linear axes 0..10 in 5 divisions
// without numerals, drawn at 4 pixels per mm: the frame is 200 x 160 pixels
// at (120, 80).
inline void SetMillimetreFrame(FigureModel& m) {
  m.a0 = 4;
  m.mags = 1;
  m.asc = 4;
  m.Gwidth = 50;
  m.Gheight = 40;
  m.Glmargin = 30;
  m.Gtmargin = 20;
  for (int k = AxisXb; k <= AxisYr; ++k) {
    m.Gmin[k] = 0;
    m.Gmax[k] = 10;
    m.Gdivision[k] = 5;
  }
  m.NumVisible = {};
  ResetScreenGeometry(m);
}
