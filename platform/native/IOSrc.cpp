/*
 * Wraps an SDL_RWops stream in a heap-allocated IOSrc and lends it to the runtime as a number
 * handle. The from-file entry point creates the object and returns its address as a number, and
 * the read, write, seek, tell and close entry points turn that number back into the pointer.
 * writable_bytes takes the byte data from an ArrayBuffer or a view, and write also accepts a
 * string. Close closes the stream and deletes the object, so the handle must not be used after it;
 * the destructor closes any stream still open.
 */
#include "platform/native/IOSrc.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "platform/api/buffers/ArrayBuffer.h"
#include "platform/api/buffers/ArrayBufferView.h"
#include "platform/native/NativeCore.h"
#include "platform/native/NativeEntryPoints.h"
#include "runtime/Reflect.h"

namespace zerv::io {

using native::NativeEntryPoints;

namespace {
// Thrown by the read entry point when its destination is neither bytes nor a string.
const char* const BAD_BYTES =
    "to_bytes_rw, invalid byte data! since it's rw version, this is likely to explode on returning "
    "NULL";

// Anything that is not a number counts as 0, so a missing size or count makes read and write
// return 0. A fractional number is truncated toward zero.
int64_t whole(const rt::Value& v) {
  return v.is_number() ? static_cast<int64_t>(v.as_number()) : 0;
}

// Items of `size` bytes that fit in `available` bytes, at most `count`: a short buffer reads
// or writes fewer items, never past its end.
size_t fitting_items(int64_t size, int64_t count, size_t available) {
  // The guard keeps size out of the division. For example, size 4, count 10 and 30 bytes give
  // min(10, 30 / 4 = 7), which is 7 items.
  if (size <= 0 || count <= 0) return 0;
  return static_cast<size_t>(std::min<int64_t>(count, static_cast<int64_t>(available) / size));
}
}  // namespace

IOSrc::~IOSrc() {
  if (rw) SDL_RWclose(rw);
}

rt::Value IOSrc::to_handle(IOSrc* src) {
  return src ? rt::Value(static_cast<double>(reinterpret_cast<uintptr_t>(src))) : rt::Value();
}

IOSrc* IOSrc::from_handle(const rt::Value& handle) {
  if (!handle.is_number()) return nullptr;
  return reinterpret_cast<IOSrc*>(static_cast<uintptr_t>(handle.as_number()));
}

// ok separates "not bytes" from an empty span. A view without a buffer gives an empty span with ok
// still true, so read and write return 0. For a view, its range is checked against the buffer
// before the pointer is formed.
std::span<uint8_t> IOSrc::writable_bytes(const rt::Value& value, bool& ok) {
  ok = true;
  if (auto buffer = value.object_as<api::buffers::ArrayBuffer>())
    return {buffer->data(), static_cast<size_t>(buffer->get_length())};
  if (auto view = value.object_as<api::buffers::ArrayBufferView>()) {
    if (!view->buffer) return {};
    view->buffer->check_range(view->byteOffset, view->byteLength);
    return {view->buffer->data() + view->byteOffset, static_cast<size_t>(view->byteLength)};
  }
  ok = false;
  return {};
}

void IOSrc::register_entry_points() {
  NativeEntryPoints::add("zerv_iosrc_from_file", 2, [](const rt::Args& a) {
    const rt::Value& path = rt::arg(a, 0);
    const rt::Value& mode = rt::arg(a, 1);
    if (!path.is_string() || !mode.is_string()) return rt::Value();
    SDL_RWops* rw = SDL_RWFromFile(path.as_string().c_str(), mode.as_string().c_str());
    return rw ? to_handle(new IOSrc(rw)) : rt::Value();
  });
  NativeEntryPoints::add("zerv_iosrc_file_read", 4, [](const rt::Args& a) {
    IOSrc* src = from_handle(rt::arg(a, 0));
    const rt::Value& dest = rt::arg(a, 1);
    // -1 means there is no stream or no destination, while 0 means nothing fitted.
    if (!src || dest.is_null()) return rt::Value(-1);
    bool ok = false;
    auto bytes = writable_bytes(dest, ok);
    if (!ok) {
      // A text cannot be read into: its characters are not shared with the caller.
      if (dest.is_string()) return rt::Value(-1);
      throw std::runtime_error(BAD_BYTES);
    }
    int64_t size = whole(rt::arg(a, 2));
    size_t items = fitting_items(size, whole(rt::arg(a, 3)), bytes.size());
    if (items == 0) return rt::Value(0);
    return rt::Value(
        static_cast<int>(SDL_RWread(src->rw, bytes.data(), static_cast<size_t>(size), items)));
  });
  NativeEntryPoints::add("zerv_iosrc_file_write", 4, [](const rt::Args& a) {
    IOSrc* src = from_handle(rt::arg(a, 0));
    const rt::Value& source = rt::arg(a, 1);
    if (!src || source.is_null()) return rt::Value(-1);
    bool ok = false;
    // The mutable span converts to a read-only one. A string's characters are written in place as
    // its bytes.
    std::span<const uint8_t> bytes = writable_bytes(source, ok);
    if (!ok) {
      if (!source.is_string()) return rt::Value(-1);
      const auto& text = source.as_string();
      bytes = {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
    }
    int64_t size = whole(rt::arg(a, 2));
    size_t items = fitting_items(size, whole(rt::arg(a, 3)), bytes.size());
    if (items == 0) return rt::Value(0);
    return rt::Value(
        static_cast<int>(SDL_RWwrite(src->rw, bytes.data(), static_cast<size_t>(size), items)));
  });
  NativeEntryPoints::add("zerv_iosrc_file_seek", 3, [](const rt::Args& a) {
    IOSrc* src = from_handle(rt::arg(a, 0));
    if (!src) return rt::Value(-1);
    int whence = static_cast<int>(whole(rt::arg(a, 2)));
    // whence 1 is relative to the current position, 2 is from the end, and any other value is from
    // the start.
    Sint64 pos = SDL_RWseek(src->rw, whole(rt::arg(a, 1)),
                            whence == 1   ? RW_SEEK_CUR
                            : whence == 2 ? RW_SEEK_END
                                          : RW_SEEK_SET);
    // Only the low 32 bits of the position are kept, read as signed. For example, 0x100000005
    // gives 5, and an SDL error of -1 stays -1.
    return rt::Value(static_cast<int32_t>(static_cast<uint32_t>(pos & 0xffffffff)));
  });
  NativeEntryPoints::add("zerv_iosrc_file_tell", 1, [](const rt::Args& a) {
    IOSrc* src = from_handle(rt::arg(a, 0));
    if (!src) return rt::Value(-1);
    return rt::Value(static_cast<int32_t>(
        static_cast<uint32_t>(SDL_RWseek(src->rw, 0, RW_SEEK_CUR) & 0xffffffff)));
  });
  NativeEntryPoints::add("zerv_iosrc_file_close", 1, [](const rt::Args& a) {
    IOSrc* src = from_handle(rt::arg(a, 0));
    if (!src) return rt::Value(-1);
    int result = SDL_RWclose(src->rw);
    // rw is cleared before the delete so the destructor does not close the stream a second time.
    src->rw = nullptr;
    delete src;
    return rt::Value(result);
  });
}

}  // namespace zerv::io
