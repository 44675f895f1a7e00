#pragma once
// A fresh folder that holds a figure and its data files for one test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "model/FigureFile.h"
#include "model/FigureModel.h"

class FigureFolder : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() /
            ("qp_figfile_" + std::to_string(::getpid()) + "_" + std::to_string(rd()));
    std::filesystem::create_directories(root_ / "fig");
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::permissions(root_ / "fig", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(root_, ec);
  }

  // The figure's folder; files of a test are named relative to the folder above it.
  std::string FigDir() const { return (root_ / "fig").string(); }
  std::string Path(const std::string& relative) const { return (root_ / relative).string(); }
  // Creates a file (and its folders) under the test's root.
  std::string Touch(const std::string& relative, const std::string& text = "1 2\n") const {
    const auto path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  // A model read from `text` with the figure in FigDir().
  std::unique_ptr<FigureModel> Read(const std::string& text) const {
    auto m = std::make_unique<FigureModel>();
    ReadFigureText(*m, text, FigDir());
    return m;
  }

  std::filesystem::path root_;
};

// Line k (from 0) of a text.
inline std::string LineOf(const std::string& text, int k) {
  std::size_t start = 0;
  for (int n = 0; n < k; ++n) {
    start = text.find('\n', start);
    if (start == std::string::npos) return "<no line>";
    ++start;
  }
  return text.substr(start, text.find('\n', start) - start);
}

// The index of the first line equal to `line`, or -1.
inline int FindLine(const std::string& text, const std::string& line) {
  for (int k = 0;; ++k) {
    const std::string l = LineOf(text, k);
    if (l == "<no line>") return -1;
    if (l == line) return k;
  }
}
