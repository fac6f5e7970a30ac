// The walk over the three benchmark catalogues held in memory: read through the fixed buffer
// as from a file, listed into an output buffer whose sink drops the bytes.
#include <benchmark/benchmark.h>

#include "bench_catalogues.hpp"
#include "catalogue_stream.hpp"
#include "listing.hpp"
#include "memory_streams.hpp"
#include "output.hpp"

namespace {

using songlist::bench::BenchCatalogue;

class DiscardingSink final : public songlist::ByteSink {
 public:
  int write_all(std::span<const char> bytes) override {
    benchmark::DoNotOptimize(bytes.data());
    written += bytes.size();
    return 0;
  }
  std::size_t written = 0;
};

void walk(benchmark::State& state, const BenchCatalogue& catalogue) {
  const songlist::CatalogueEdition edition{catalogue.song_count,
                                           *songlist::find_records_offset(catalogue.song_count)};
  const songlist::LanguageEntry language = *songlist::find_language(catalogue.letter);
  for (auto _ : state) {
    // Reads as large as the buffer has room for, as read(2) on a file gives them.
    songlist::MemorySource source(std::span(
        reinterpret_cast<const unsigned char*>(catalogue.bytes.data()), catalogue.bytes.size()));
    songlist::CatalogueStream stream(source);
    DiscardingSink sink;
    songlist::OutputBuffer out(sink);
    const auto result = songlist::list_songs(stream, edition, language, out);
    out.flush();
    if (result.end != songlist::WalkEnd::complete) {
      state.SkipWithError("the catalogue did not list whole");
    }
    benchmark::DoNotOptimize(sink.written);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(catalogue.bytes.size()));
  state.SetItemsProcessed(state.iterations() * catalogue.song_count);
}

const BenchCatalogue largest = songlist::bench::largest();
const BenchCatalogue typical = songlist::bench::typical();
const BenchCatalogue many_empty = songlist::bench::many_empty();

BENCHMARK_CAPTURE(walk, largest, largest)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(walk, typical, typical)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(walk, many_empty, many_empty)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
