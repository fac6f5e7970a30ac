// songlist <catalogue> <letter>: lists the songs of one language from a song catalogue.
#include <cstddef>
#include <span>

#include "catalogue_stream.hpp"
#include "file_io.hpp"
#include "output.hpp"
#include "run.hpp"

int main(int argc, char** argv) {
  // Static, not on the stack: the output's and the stream's 128 KiB buffers would end the tool
  // under a small stack (ulimit -s).
  const int output_fd = songlist::standard_output();
  static songlist::FileSink standard_output(output_fd);
  static songlist::OutputBuffer out(standard_output);
  static songlist::CatalogueStream::Buffer stream_buffer;
  songlist::FileSink standard_error(songlist::standard_error());
  return songlist::run(std::span<const char* const>(argv, static_cast<std::size_t>(argc)), out,
                       output_fd, standard_error, stream_buffer);
}
