#pragma once
// A growable array indexed from 1, as every point list of a figure is.
// Point lists grow with what is read instead of reserving the full
// 100000 entries per series, so small figures stay small.
#include <cstddef>
#include <vector>

template <typename T>
class OneBased {
 public:
  T& operator[](int j) { return v_[static_cast<std::size_t>(j - 1)]; }
  const T& operator[](int j) const { return v_[static_cast<std::size_t>(j - 1)]; }
  int size() const { return static_cast<int>(v_.size()); }
  bool empty() const { return v_.empty(); }
  // Makes entries 1..n valid; new entries take `fill`.
  void resize(int n, const T& fill = T()) { v_.resize(static_cast<std::size_t>(n < 0 ? 0 : n), fill); }
  // Makes sure entry j exists, growing with `fill` when needed.
  void ensure(int j, const T& fill = T()) {
    if (j > size()) resize(j, fill);
  }
  void clear() { v_.clear(); }
  void release() { std::vector<T>().swap(v_); }
  void shrink() { v_.shrink_to_fit(); }
  std::vector<T>& raw() { return v_; }
  const std::vector<T>& raw() const { return v_; }

 private:
  std::vector<T> v_;
};
