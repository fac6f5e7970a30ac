// Arrays and output kept in the module's heap, taken with malloc and realloc and checked: when
// the heap is full they say so, where the C++ library's containers would stop the module.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "byte_stream.hpp"

namespace songlist::wasm {

// An array in the heap that grows as it is filled, and says so when it cannot.
template <typename Item>
class HeapArray {
 public:
  HeapArray() = default;
  HeapArray(const HeapArray&) = delete;
  HeapArray& operator=(const HeapArray&) = delete;
  ~HeapArray() { std::free(items_); }

  // False, with nothing added, when the heap cannot hold them.
  bool append(std::span<const Item> items) {
    if (capacity_ - size_ < items.size()) {
      const std::size_t wanted = std::max({size_ + items.size(), 2 * capacity_, min_capacity});
      void* grown = std::realloc(items_, wanted * sizeof(Item));
      if (grown == nullptr) {
        return false;
      }
      items_ = static_cast<Item*>(grown);
      capacity_ = wanted;
    }
    std::copy(items.begin(), items.end(), items_ + size_);
    size_ += items.size();
    return true;
  }

  void clear() {
    std::free(items_);
    items_ = nullptr;
    size_ = 0;
    capacity_ = 0;
  }

  [[nodiscard]] const Item* data() const { return items_; }
  [[nodiscard]] std::uint32_t size() const { return static_cast<std::uint32_t>(size_); }

 private:
  static constexpr std::size_t min_capacity = 1024;
  Item* items_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// Output kept in the heap; a write fails, with ENOMEM, only where the heap is full.
class HeapSink final : public ByteSink {
 public:
  int write_all(std::span<const char> bytes) override {
    if (!bytes_.append(bytes)) {
      out_of_memory_ = true;
      return ENOMEM;
    }
    return 0;
  }
  void clear() {
    bytes_.clear();
    out_of_memory_ = false;
  }
  [[nodiscard]] const HeapArray<char>& bytes() const { return bytes_; }
  [[nodiscard]] bool out_of_memory() const { return out_of_memory_; }

 private:
  HeapArray<char> bytes_;
  bool out_of_memory_ = false;
};

}  // namespace songlist::wasm
