#pragma once
// The fuzz targets' invariant check: a broken invariant aborts, so that
// libFuzzer keeps the input and the corpus replay fails.
#include <cstdio>
#include <cstdlib>

inline void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "broken invariant: %s\n", what);
  std::abort();
}
