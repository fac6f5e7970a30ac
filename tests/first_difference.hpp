// Byte-exact comparison of long outputs whose failure shows where they part, not two walls of
// bytes: the offset, the line number and the two versions of the first line that differs.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace songlist::testing {

// Where `actual` and `expected` first differ, as a sentence; "no byte differs" when they are
// equal.
inline std::string first_difference(std::string_view actual, std::string_view expected) {
  const auto [actual_at, expected_at] =
      std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
  const auto offset = static_cast<std::size_t>(actual_at - actual.begin());
  if (actual_at == actual.end() && expected_at == expected.end()) {
    return "no byte differs";
  }
  // The line that holds the first difference, in each, no more than 40 bytes either side of it.
  const std::size_t line_start = offset == 0 ? 0 : actual.rfind('\n', offset - 1) + 1;
  const auto line_number =
      1 +
      std::count(actual.begin(), actual.begin() + static_cast<std::ptrdiff_t>(line_start), '\n');
  constexpr std::size_t context = 40;
  const std::size_t shown_start = std::max(line_start, offset < context ? 0 : offset - context);
  const auto line_of = [offset, shown_start](std::string_view bytes) {
    const std::string_view shown = bytes.substr(shown_start, offset - shown_start + context);
    const std::size_t line_end = shown.find('\n', offset - shown_start);
    std::string text = ::testing::PrintToString(
        std::string(shown.substr(0, line_end == std::string_view::npos ? line_end : line_end + 1)));
    return offset == bytes.size() ? text + " then the end" : text;
  };
  return "sizes " + std::to_string(actual.size()) + " and " + std::to_string(expected.size()) +
         ", first difference at byte " + std::to_string(offset) + ", line " +
         std::to_string(line_number) + ": got " + line_of(actual) + ", want " + line_of(expected);
}

// For EXPECT_PRED_FORMAT2 / ASSERT_PRED_FORMAT2: equal bytes, or the first difference.
inline ::testing::AssertionResult SameBytes(const char* actual_expression,
                                            const char* expected_expression,
                                            std::string_view actual, std::string_view expected) {
  if (actual == expected) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << actual_expression << " differs from " << expected_expression << ": "
         << first_difference(actual, expected);
}

}  // namespace songlist::testing

// Byte-for-byte equality of two long strings; a failure shows only the first difference.
#define EXPECT_SAME_BYTES(actual, expected) \
  EXPECT_PRED_FORMAT2(::songlist::testing::SameBytes, actual, expected)
#define ASSERT_SAME_BYTES(actual, expected) \
  ASSERT_PRED_FORMAT2(::songlist::testing::SameBytes, actual, expected)
