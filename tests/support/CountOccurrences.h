#pragma once
// Counting pieces of written files, such as the elements of an SVG page.
#include <cstddef>
#include <string>

// How often `word` stands in `text`, overlapping places included.
inline std::size_t CountOccurrences(const std::string& text, const std::string& word) {
  std::size_t n = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}
