#pragma once
// The figures that come with the program.
#include <algorithm>
#include <filesystem>
#include <vector>

// Default.qpf of `folder`, then every figure of its Samples folder in name order.
inline std::vector<std::filesystem::path> SampleFigures(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> samples;
  for (const auto& entry : std::filesystem::directory_iterator(folder / "Samples"))
    if (entry.path().extension() == ".qpf") samples.push_back(entry.path());
  std::sort(samples.begin(), samples.end());
  samples.insert(samples.begin(), folder / "Default.qpf");
  return samples;
}
