#include "platform/assets/File.h"

#include "platform/native/NativeFileStreams.h"

namespace zerv::api {

using native::NativeFileStreams;

namespace {
rt::Value buffer_of(const buffers::Uint8Array& view) {
  if (!view) return {};
  return rt::Value(buffers::Uint8Array::toBytes(view));
}
}  // namespace

FilePtr File::from_file(const std::string& path, const std::optional<std::string>& mode) {
  rt::Value handle = NativeFileStreams::from_file(path, mode ? rt::Value(*mode) : rt::Value("rb"));
  if (handle.is_null()) return nullptr;
  return std::make_shared<File>(handle);
}

int32_t File::read(const buffers::Uint8Array& dest, int32_t size, int32_t count) {
  return NativeFileStreams::file_read(handle, buffer_of(dest), size, count);
}

int32_t File::write(const buffers::Uint8Array& src, int32_t size, int32_t count) {
  return NativeFileStreams::file_write(handle, buffer_of(src), size, count);
}

int32_t File::seek(int32_t offset, int32_t origin) {
  return NativeFileStreams::file_seek(handle, offset, origin);
}

int32_t File::tell() { return NativeFileStreams::file_tell(handle); }

int32_t File::close() {
  int32_t r = NativeFileStreams::file_close(handle);
  handle = rt::Value();
  return r;
}

}  // namespace zerv::api
