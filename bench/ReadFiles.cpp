// Reading data files as a whole program, for bench/run:
//   ours   the figure's reader (LoadDataSeries) on up to 20 files, each a
//          series of the figure, every file read from disk
//   limit  each file read whole and its two numbers per line parsed with
//          std::from_chars, nothing else: the practical limit
// Prints the number of rows read and the sum of the last row of each file,
// which both ways must agree on.
//
//   bench_read ours|limit FILE...
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/DataFileReader.h"
#include "model/FigureModel.h"
#include "model/MessageTable.h"
#include "model/TextFields.h"
#include "model/UserQuestions.h"

namespace {

struct Totals {
  long rows = 0;
  double lastRows = 0;  // x + y of the last row of each file, added up
};

bool Ours(const std::vector<std::string>& paths, Totals& t) {
  SetDecimalSeparator('.');
  FigureModel m;
  m.SetInitialParameters();
  m.NumDataSeries = static_cast<int>(paths.size());
  for (int i = 1; i <= m.NumDataSeries; ++i) m.DataSeries[i] = paths[static_cast<std::size_t>(i - 1)];
  ScriptedQuestions ui;
  MessageTable msg;
  LoadDataSeries(m, ui, msg, DataFreshness::FromDisk);
  for (int i = 1; i <= m.NumDataSeries; ++i) {
    const int n = m.NumData[i];
    if (n == 0) return false;
    t.rows += n;
    t.lastRows += m.GX[i][n] + m.GY[i][n];
  }
  return true;
}

bool Limit(const std::vector<std::string>& paths, Totals& t) {
  std::vector<double> xs, ys;
  for (const std::string& path : paths) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    xs.clear();
    ys.clear();
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
      const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      if (nl == nullptr) nl = end;
      double x = 0, y = 0;
      const auto first = std::from_chars(p, nl, x);
      const char* q = first.ptr;
      while (q < nl && (*q == ' ' || *q == ',' || *q == '\t')) ++q;
      if (first.ec == std::errc() && std::from_chars(q, nl, y).ec == std::errc()) {
        xs.push_back(x);
        ys.push_back(y);
      }
      p = nl + 1;
    }
    if (xs.empty()) return false;
    t.rows += static_cast<long>(xs.size());
    t.lastRows += xs.back() + ys.back();
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string way = argc > 1 ? argv[1] : "";
  const std::vector<std::string> paths(argv + (argc > 1 ? 2 : argc), argv + argc);
  if ((way != "ours" && way != "limit") || paths.empty() || paths.size() > 20) {
    std::fprintf(stderr, "usage: bench_read ours|limit FILE... (at most 20 files)\n");
    return 2;
  }
  Totals t;
  if (!(way == "ours" ? Ours(paths, t) : Limit(paths, t))) {
    std::fprintf(stderr, "bench_read: a file could not be read\n");
    return 1;
  }
  std::printf("%ld rows, last rows add up to %.9g\n", t.rows, t.lastRows);
  return 0;
}
