/*
 * Wraps io::IoSrc streams in IoHandle objects and gives read, write, seek, tell and close on them
 * with 32-bit results. Each call first recovers the stream from the handle value. For read, write
 * and close, a value that is not an IoHandle, or one already closed, makes the call return -1.
 * Seek and tell pass a null stream on to the io layer and return its result, clamped.
 */
#include "platform/native/NativeFileStreams.h"

#include <limits>

#include "platform/api/buffers/ArrayBuffer.h"

namespace zerv::io {

int IoHandle::close() {
  if (!src) return -1;
  int r = iosrc_close(src);
  // Cleared so a second close returns -1 instead of closing the stream again.
  src = nullptr;
  return r;
}

}  // namespace zerv::io

namespace zerv::native {

namespace {

io::IoSrc* stream_of(const rt::Value& handle) {
  auto h = handle.object_as<io::IoHandle>();
  return h ? h->src : nullptr;
}

int32_t clamp32(int64_t v) {
  // Results above INT32_MAX become INT32_MAX and anything below -1 becomes -1: 3000000000 gives
  // 2147483647, -5 gives -1.
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return v < -1 ? -1 : static_cast<int32_t>(v);
}

// The buffer when `size` x `count` bytes fit in it.
api::buffers::ArrayBuffer* block_target(const rt::Value& buffer, int32_t size, int32_t count) {
  auto b = buffer.object_as<api::buffers::ArrayBuffer>();
  if (!b || size < 0 || count < 0) return nullptr;
  // The product is taken in 64 bits so 65536 × 65536 cannot overflow. Size 4 with count 10 needs a
  // buffer of at least 40 bytes.
  if (static_cast<int64_t>(size) * count > b->get_length()) return nullptr;
  return b.get();
}

int32_t transfer(const rt::Value& handle, const rt::Value& buffer, int32_t size, int32_t count,
                 bool write) {
  io::IoSrc* src = stream_of(handle);
  auto* b = block_target(buffer, size, count);
  if (!src || !b) return -1;
  auto n = static_cast<size_t>(size);
  auto c = static_cast<size_t>(count);
  return clamp32(write ? io::iosrc_write(src, b->data(), n, c) : io::iosrc_read(src, b->data(), n, c));
}

}  // namespace

rt::Value NativeFileStreams::from_file(const rt::Value& path, const rt::Value& mode) {
  if (!path.is_string()) return {};
  // A mode that is not a string defaults to "rb".
  std::string m = mode.is_string() ? mode.as_string() : "rb";
  io::IoSrc* src = io::iosrc_from_file(path.as_string(), m);
  // A non-string path or an unopenable file gives a null Value.
  if (!src) return {};
  return rt::Value(std::make_shared<io::IoHandle>(src));
}

int32_t NativeFileStreams::file_read(const rt::Value& handle, const rt::Value& buffer,
                                     int32_t size, int32_t count) {
  return transfer(handle, buffer, size, count, false);
}

int32_t NativeFileStreams::file_write(const rt::Value& handle, const rt::Value& buffer,
                                      int32_t size, int32_t count) {
  return transfer(handle, buffer, size, count, true);
}

int32_t NativeFileStreams::file_seek(const rt::Value& handle, int32_t offset, int32_t origin) {
  return clamp32(io::iosrc_seek(stream_of(handle), offset, origin));
}

int32_t NativeFileStreams::file_tell(const rt::Value& handle) {
  return clamp32(io::iosrc_tell(stream_of(handle)));
}

int32_t NativeFileStreams::file_close(const rt::Value& handle) {
  auto h = handle.object_as<io::IoHandle>();
  return h ? h->close() : -1;
}

}  // namespace zerv::native
