// A song sink that keeps what the page keeps of each song listed, for the tests and the fuzzer:
// its number, where its title starts in the file and the title's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "listing.hpp"

namespace songlist::support {

struct KeptSong {
  std::uint32_t number;
  std::uint64_t title_offset;
  std::size_t title_size;

  friend bool operator==(const KeptSong&, const KeptSong&) = default;
};

class KeptSongs final : public SongSink {
 public:
  // Keeps every song; with `refuse_from`, says stop at the song of that index, as the page
  // does when it has no memory left for the song.
  explicit KeptSongs(std::size_t refuse_from = static_cast<std::size_t>(-1))
      : refuse_from_(refuse_from) {}

  bool take(const Song& song, std::uint64_t title_offset) override {
    if (songs_.size() >= refuse_from_) {
      return false;
    }
    songs_.push_back({song.number, title_offset, song.title.size()});
    return true;
  }

  [[nodiscard]] const std::vector<KeptSong>& songs() const { return songs_; }

 private:
  std::size_t refuse_from_;
  std::vector<KeptSong> songs_;
};

}  // namespace songlist::support
