#include "catalogue_stream.hpp"

#include <cstring>

namespace songlist {

bool CatalogueStream::fill(std::size_t count) {
  if (next_ > 0) {
    // Move the unread tail (shorter than one record) to the front so that the record it
    // starts can be viewed in one piece.
    const std::size_t unread = end_ - next_;
    std::memmove(buffer_.data(), &buffer_[next_], unread);
    buffer_start_ += next_;
    next_ = 0;
    end_ = unread;
  }
  while (end_ < count) {
    if (at_end_ || error_ != 0) {
      return false;
    }
    const ReadResult result = source_.read_some(std::span(buffer_).subspan(end_));
    if (result.error != 0) {
      error_ = result.error;
      return false;
    }
    if (result.count == 0) {
      at_end_ = true;
      return false;
    }
    end_ += result.count;
  }
  return true;
}

bool CatalogueStream::skip(std::uint64_t count) {
  while (true) {
    const std::size_t available = end_ - next_;
    if (count <= available) {
      next_ += static_cast<std::size_t>(count);
      return true;
    }
    count -= available;
    next_ = end_;
    if (!fill(1)) {
      return false;
    }
  }
}

}  // namespace songlist
