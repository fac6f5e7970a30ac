// A forward-only reader of catalogue bytes over one fixed buffer. It reads pipes and FIFOs as
// well as files, since it never seeks, and it hands out a whole record in place once the
// record's length is known, so a record is known to be whole before any byte of it is used.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "byte_stream.hpp"

namespace songlist {

class CatalogueStream {
 public:
  static constexpr std::size_t buffer_size = std::size_t{128} * 1024;
  // More than a small stack holds, so the stream's owner says where it lives: the tool keeps
  // it in static storage.
  using Buffer = std::array<unsigned char, buffer_size>;

  CatalogueStream(ByteSource& source, Buffer& buffer) noexcept : source_(source), buffer_(buffer) {}
  CatalogueStream(const CatalogueStream&) = delete;
  CatalogueStream& operator=(const CatalogueStream&) = delete;
  ~CatalogueStream() = default;

  // The offset in the file of the next byte to be delivered.
  [[nodiscard]] std::uint64_t position() const noexcept { return buffer_start_ + next_; }

  // The next byte without consuming it: 0 to 255, or -1 at end of file or after a read error.
  int peek_byte() {
    if (next_ == end_ && !fill(1)) {
      return -1;
    }
    return buffer_[next_];
  }

  // A view of the next `count` bytes (at most buffer_size), in place and valid until the next
  // call; empty when the file ends or a read fails first.
  std::span<const unsigned char> peek(std::size_t count) {
    if (end_ - next_ < count && !fill(count)) {
      return {};
    }
    return std::span(buffer_).subspan(next_, count);
  }

  // The same, consumed; when the file ends or a read fails first, nothing is consumed.
  std::span<const unsigned char> take(std::size_t count) {
    const std::span<const unsigned char> view = peek(count);
    next_ += view.size();
    return view;
  }

  // The unread bytes already in the buffer, without reading more: a walk can go through them
  // with no call per record, and `consume` what it used.
  [[nodiscard]] std::span<const unsigned char> buffered() const noexcept {
    return std::span(buffer_).subspan(next_, end_ - next_);
  }
  void consume(std::size_t count) noexcept { next_ += count; }

  // Passes over `count` bytes; false when the file ends or a read fails first.
  bool skip(std::uint64_t count);

  // The errno value of the read that failed, or 0. Once set, no further read is made.
  [[nodiscard]] int error() const noexcept { return error_; }
  [[nodiscard]] bool failed() const noexcept { return error_ != 0; }

 private:
  // Makes at least `count` unread bytes available at next_, or returns false.
  bool fill(std::size_t count);

  ByteSource& source_;
  Buffer& buffer_;                  // filled before read: no need to clear it
  std::size_t next_ = 0;            // first unread byte in buffer_
  std::size_t end_ = 0;             // one past the last byte read into buffer_
  std::uint64_t buffer_start_ = 0;  // file offset of buffer_[0]
  bool at_end_ = false;             // the source has answered end of file
  int error_ = 0;
};

}  // namespace songlist
