// Writes the synthetic demo catalogue (demo_catalogue.hpp) to the file it is given.
#include <cstdio>

#include "demo_catalogue.hpp"
#include "write_file.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_demo_catalogue <output file>\n", stderr);
    return 2;
  }
  if (!songlist::support::write_file(argv[1], songlist::demo::make_demo_catalogue())) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
