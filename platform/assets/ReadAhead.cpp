#include "platform/assets/ReadAhead.h"

#include <climits>
#include <cstdio>
#include <future>
#include <map>
#include <mutex>

namespace zerv::system::io {

namespace {

struct Pending {
  std::mutex lock;
  std::map<std::string, std::future<ReadAhead::Bytes>> reads;
};

Pending& pending() {
  static Pending p;
  return p;
}

// The whole file, or null when it cannot be opened or its size is not one a load would read.
ReadAhead::Bytes read_file(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return nullptr;
  ReadAhead::Bytes bytes;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long size = std::ftell(file);
    if (size >= 0 && size < INT32_MAX && std::fseek(file, 0, SEEK_SET) == 0) {
      auto buffer = api::buffers::ArrayBuffer::_new(static_cast<int32_t>(size));
      if (size == 0 || std::fread(buffer->data(), static_cast<size_t>(size), 1, file) == 1)
        bytes = std::move(buffer);
    }
  }
  std::fclose(file);
  return bytes;
}

}  // namespace

void ReadAhead::start(const std::string& path, Then then) {
  Pending& p = pending();
  std::lock_guard<std::mutex> hold(p.lock);
  if (p.reads.count(path)) return;
  p.reads.emplace(path, std::async(std::launch::async, [path, then = std::move(then)] {
                    Bytes bytes = read_file(path);
                    // What the reader does with the bytes is its own affair: a failure there
                    // must not cost the load its bytes.
                    try {
                      if (then) then(bytes);
                    } catch (...) {
                    }
                    return bytes;
                  }));
}

std::optional<ReadAhead::Bytes> ReadAhead::take(const std::string& path) {
  std::future<Bytes> read;
  {
    Pending& p = pending();
    std::lock_guard<std::mutex> hold(p.lock);
    auto found = p.reads.find(path);
    if (found == p.reads.end()) return std::nullopt;
    read = std::move(found->second);
    p.reads.erase(found);
  }
  return read.get();
}

void ReadAhead::reset() {
  std::map<std::string, std::future<Bytes>> reads;
  {
    Pending& p = pending();
    std::lock_guard<std::mutex> hold(p.lock);
    reads.swap(p.reads);
  }
  for (auto& [path, read] : reads)
    if (read.valid()) read.wait();
}

}  // namespace zerv::system::io
