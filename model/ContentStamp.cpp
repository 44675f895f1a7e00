/*
 * Computes a file's ContentStamp by streaming it in 64 KB pieces through a 64-bit FNV-1a hash
 * while counting bytes. A missing or unopenable file yields the default stamp with exists false.
 * An empty file exists with size 0 and the hash left at the offset basis.
 */
#include "model/ContentStamp.h"

#include <fstream>

#include "model/FilePaths.h"

namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

void Add(ContentStamp& s, const char* bytes, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) {
    s.hash ^= static_cast<unsigned char>(bytes[k]);
    s.hash *= kFnvPrime;
  }
  s.size += n;
}

}  // namespace

ContentStamp ContentStampOf(const std::string& path) {
  ContentStamp s;
  if (!FileExists(path)) return s;
  std::ifstream in(path, std::ios::binary);
  if (!in) return s;
  s.hash = kFnvOffset;
  // In pieces: a figure file is small, but nothing here needs it whole.
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) Add(s, buffer, static_cast<std::size_t>(in.gcount()));
  // A read error discards everything hashed so far, so a partial read never passes for the file's
  // content.
  if (in.bad()) return {};
  s.exists = true;
  return s;
}
