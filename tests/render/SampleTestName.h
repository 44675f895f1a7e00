#pragma once
// Names of tests that run once for each sample figure.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

// The figure's file name without its extension, every character that is
// not a letter or a digit turned into '_' (as test names must be).
inline std::string SampleTestName(const ::testing::TestParamInfo<std::filesystem::path>& info) {
  std::string name = info.param.stem().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}
