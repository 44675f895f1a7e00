#pragma once
// The contour-mode step of the drawing pass: one map per contour series,
// shaded and contoured on the pass's surface.
