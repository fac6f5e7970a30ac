// Writes bytes made in memory to a file, for the programs that make catalogues.
#pragma once

#include <cstdio>
#include <string_view>

namespace songlist::support {

// True when every byte reached the file and it closed cleanly.
inline bool write_file(const char* path, std::string_view bytes) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) {
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace songlist::support
