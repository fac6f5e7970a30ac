// songlist <catalogue> <letter>: lists the songs of one language from a song catalogue.
#include <cstddef>
#include <span>

#include "file_io.hpp"
#include "output.hpp"
#include "run.hpp"

int main(int argc, char** argv) {
  songlist::FileSink standard_output(songlist::standard_output());
  songlist::OutputBuffer out(standard_output);
  return songlist::run(std::span<const char* const>(argv, static_cast<std::size_t>(argc)), out);
}
