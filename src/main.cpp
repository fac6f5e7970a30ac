// songlist <catalogue> <letter>: lists the songs of one language from a song catalogue.
#include <unistd.h>

#include <cstddef>
#include <span>

#include "file_io.hpp"
#include "output.hpp"
#include "run.hpp"

int main(int argc, char** argv) {
  songlist::FileSink standard_output(STDOUT_FILENO);
  songlist::OutputBuffer out(standard_output);
  return songlist::run(std::span<const char* const>(argv, static_cast<std::size_t>(argc)), out);
}
