// Seeded random catalogues, whole and cut or damaged at random places, listed for every letter
// and compared byte for byte with what a generator that knows each record says they must hold.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "catalogue.hpp"
#include "catalogue_builder.hpp"
#include "expected_listing.hpp"
#include "first_difference.hpp"
#include "run.hpp"
#include "test_support.hpp"

namespace songlist {
namespace {

constexpr std::string_view path = "random.cat";

struct RandomCatalogue {
  std::string bytes;
  CatalogueEdition edition;
  std::vector<testing::Song> whole_songs;  // the records before the first one that is not whole
  std::optional<std::uint64_t> damaged_at;
};

// Titles are cut from one pool of random bytes: every byte value, the zero byte included.
const std::string& random_bytes() {
  static const std::string pool = [] {
    std::mt19937 random(2026);
    std::string bytes(1 << 20, '\0');
    for (char& byte : bytes) {
      byte = static_cast<char>(random() & 0xFF);
    }
    return bytes;
  }();
  return pool;
}

std::string random_title(std::mt19937& random) {
  const std::size_t size = std::uniform_int_distribution<std::size_t>(0, 9)(random) == 0
                               ? std::uniform_int_distribution<std::size_t>(0, 251)(random)
                               : std::uniform_int_distribution<std::size_t>(0, 30)(random);
  const std::size_t start =
      std::uniform_int_distribution<std::size_t>(0, random_bytes().size() - size)(random);
  return random_bytes().substr(start, size);
}

std::uint8_t random_language(std::mt19937& random) {
  // Mostly the table's codes, sometimes codes no row has.
  if (std::uniform_int_distribution<int>(0, 4)(random) == 0) {
    return static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 255)(random));
  }
  const auto row = std::uniform_int_distribution<std::size_t>(0, language_table.size() - 1)(random);
  return language_table[row].record_code;
}

RandomCatalogue make_catalogue(std::uint32_t seed) {
  std::mt19937 random(seed);
  RandomCatalogue catalogue{};
  catalogue.edition = edition_table[seed % edition_table.size()];
  auto builder = support::CatalogueBuilder::edition(catalogue.edition);
  std::vector<std::size_t> record_starts;
  std::vector<testing::Song> songs;
  for (std::int32_t i = 0; i < catalogue.edition.song_count; ++i) {
    record_starts.push_back(builder.size());
    songs.push_back(
        {random_language(random),
         static_cast<std::uint16_t>(std::uniform_int_distribution<int>(0, 0xFFFF)(random)),
         random_title(random)});
    builder.record(songs.back().language, songs.back().song_index, songs.back().title);
  }
  std::string bytes = std::move(builder).bytes();
  const std::size_t whole_size = bytes.size();
  std::size_t whole_records = songs.size();

  switch (seed % 4) {
    case 0:  // whole, with bytes after the last record that must not be read as records
      bytes += random_title(random);
      break;
    case 1: {  // cut anywhere, the header and the gap before the records included
      const std::size_t cut = std::uniform_int_distribution<std::size_t>(0, whole_size - 1)(random);
      bytes.resize(cut);
      whole_records = 0;
      while (whole_records < songs.size() &&
             record_starts[whole_records] + songs[whole_records].title.size() + 4 <= cut) {
        ++whole_records;
      }
      break;
    }
    default: {  // one record's length byte below the header's size
      whole_records = std::uniform_int_distribution<std::size_t>(0, songs.size() - 1)(random);
      bytes[record_starts[whole_records]] =
          static_cast<char>(std::uniform_int_distribution<int>(0, 3)(random));
      break;
    }
  }
  catalogue.whole_songs.assign(songs.begin(),
                               songs.begin() + static_cast<std::ptrdiff_t>(whole_records));
  if (whole_records < songs.size()) {
    catalogue.damaged_at = record_starts[whole_records];
  }
  catalogue.bytes = std::move(bytes);
  return catalogue;
}

std::string expected_output(const RandomCatalogue& catalogue, const LanguageEntry& language) {
  if (catalogue.bytes.size() < song_count_size) {
    return std::string(path) + " unknow file\n";
  }
  std::string expected = testing::expected_summary(catalogue.edition, language.letter) +
                         testing::expected_listing(catalogue.whole_songs, language);
  if (catalogue.damaged_at) {
    char message[40];
    std::snprintf(message, sizeof message, " damaged at 0x%06llx\n",
                  static_cast<unsigned long long>(*catalogue.damaged_at));
    expected += std::string(path) + message;
  }
  return expected;
}

constexpr std::uint32_t shards = 10;
constexpr std::uint32_t seeds_per_shard = 30;

// Sharded so that the test runner can spread the 300 catalogues over its workers.
class RandomCatalogues : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(RandomCatalogues, ListExactlyWhatTheirRecordsHold) {
  const std::uint32_t first_seed = 1 + GetParam() * seeds_per_shard;
  for (std::uint32_t seed = first_seed; seed < first_seed + seeds_per_shard; ++seed) {
    const RandomCatalogue catalogue = make_catalogue(seed);
    // Reads as small as a record, or as large as the whole file.
    const std::size_t chunk = seed % 3 == 0 ? 1 + seed % 300 : std::size_t{1} << (8 + seed % 13);
    for (const LanguageEntry& language : language_table) {
      testing::TestSource source(catalogue.bytes, chunk);
      testing::StreamWithOwnBuffer stream(source);
      testing::TestSink sink;
      OutputBuffer out(sink);
      const int status = list_catalogue(path, language, stream, RunOutput{out, out, out}).status;
      ASSERT_TRUE(out.flush());
      const std::string expected = expected_output(catalogue, language);
      ASSERT_EQ(status, catalogue.damaged_at || catalogue.bytes.size() < 4 ? 1 : 0)
          << "seed " << seed << ", letter " << language.letter;
      ASSERT_SAME_BYTES(sink.text(), expected) << "seed " << seed << ", letter " << language.letter;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomCatalogues, ::testing::Range(std::uint32_t{0}, shards));

}  // namespace
}  // namespace songlist
