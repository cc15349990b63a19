#pragma once
// Files the program knows it will load soon after start, read on a thread of their own while
// the main thread opens the window: the platform's own whole-file load of that path then takes
// the bytes already read instead of opening the file again, so the file is read once.
//
// A read ahead is taken once: the first load of its path gets it, later loads read the disk as
// usual. A path that cannot be read ahead (missing, unreadable) is left to the load, which
// fails as it always does.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/api/buffers/ArrayBuffer.h"

namespace zerv::system::io {

class ReadAhead {
 public:
  ReadAhead() = delete;

  // The bytes of a file read ahead; null when it could not be read.
  using Bytes = api::buffers::ArrayBufferPtr;
  // Runs on the reading thread once the bytes are in, before anyone can take them.
  using Then = std::function<void(const Bytes&)>;

  // Starts reading `path` (as a whole-file load would open it) on a thread of its own. A path
  // already being read ahead and not yet taken is not read again.
  static void start(const std::string& path, Then then = {});
  // The bytes read ahead for `path`, waiting for the read (and its `then`) to end; none when no
  // read ahead of it is pending. Takes it: the next call for the path gets none.
  static std::optional<Bytes> take(const std::string& path);
  // Waits for every pending read and forgets them (program end, tests).
  static void reset();
};

}  // namespace zerv::system::io
