// Writes the benchmark catalogues into a directory: largest.cat, typical.cat, many-empty.cat.
#include <cstdio>
#include <string>

#include "bench_catalogues.hpp"
#include "write_file.hpp"

// Builds all three catalogues in memory before writing the first, and stops with status 1 at the
// first failed write, leaving files already written in place.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_bench_catalogues <directory>\n", stderr);
    return 2;
  }
  for (const auto& catalogue :
       {songlist::bench::largest(), songlist::bench::typical(), songlist::bench::many_empty()}) {
    // With directory "out", the name "many-empty" gives "out/many-empty.cat".
    const std::string path = std::string(argv[1]) + "/" + catalogue.name + ".cat";
    if (!songlist::support::write_file(path.c_str(), catalogue.bytes)) {
      std::perror(path.c_str());
      return 1;
    }
  }
  return 0;
}
