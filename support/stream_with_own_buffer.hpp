// A catalogue stream that carries its buffer with it, for the programs that make many streams
// or have room to spare: the tests and the benchmarks. The tool gives its one stream a static
// buffer instead (src/main.cpp).
#pragma once

#include "byte_stream.hpp"
#include "catalogue_stream.hpp"

namespace songlist::support {

// Holds the buffer in a base class, so that it exists before the stream that is given it.
struct StreamBufferHolder {
  CatalogueStream::Buffer buffer;
};

class StreamWithOwnBuffer : private StreamBufferHolder, public CatalogueStream {
 public:
  explicit StreamWithOwnBuffer(ByteSource& source) : CatalogueStream(source, buffer) {}
};

}  // namespace songlist::support
