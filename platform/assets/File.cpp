/*
 * Implements File by forwarding each operation to a native file-stream entry point, with the
 * handle as first argument. A closed stream, a missing view, or blocks that do not fit the view's
 * whole buffer give -1 without any native call. Non-numeric native results from read, write, seek
 * and tell also become -1. The destructor closes a stream that is still open.
 */
#include "platform/assets/File.h"

#include "platform/api/buffers/ArrayBuffer.h"
#include "platform/native/IoSource.h"

namespace zerv::api {

// Each entry point carries its library, function name and argument count; the counts match the
// arguments passed at the call sites below.
EntryPoint File::zerv_iosrc_from_file("zerv", "zerv_iosrc_from_file", 2);
EntryPoint File::zerv_iosrc_file_read("zerv", "zerv_iosrc_file_read", 4);
EntryPoint File::zerv_iosrc_file_write("zerv", "zerv_iosrc_file_write", 4);
EntryPoint File::zerv_iosrc_file_seek("zerv", "zerv_iosrc_file_seek", 3);
EntryPoint File::zerv_iosrc_file_tell("zerv", "zerv_iosrc_file_tell", 1);
EntryPoint File::zerv_iosrc_file_close("zerv", "zerv_iosrc_file_close", 1);

namespace {

// The view's whole buffer when `size` x `count` bytes fit in it; null otherwise.
rt::Value block_buffer(const buffers::Uint8Array& view, int32_t size, int32_t count) {
  if (!view || size < 0 || count < 0) return {};
  auto buffer = buffers::Uint8Array::toBytes(view);
  // The product is taken in 64 bits, so size 65536 times count 65536 cannot overflow an int32
  // before the comparison.
  if (!buffer || static_cast<int64_t>(size) * count > buffer->get_length()) return {};
  return rt::Value(buffer);
}

int32_t int_result(const rt::Value& v) {
  return v.is_number() ? v.as_int() : -1;
}

}  // namespace

FilePtr File::from_file(const std::string& path, const std::optional<std::string>& mode) {
  // A folder opens as a stream on some systems but is never a file to read or write.
  if (io::not_a_file(path)) return nullptr;
  rt::Value handle = zerv_iosrc_from_file(path, io::binary_mode(mode.value_or("rb")));
  // A native open failure comes back as null or as the number 0; either one means no file.
  if (handle.is_null() || (handle.is_number() && handle.as_number() == 0)) return nullptr;
  return std::make_shared<File>(handle);
}

File::~File() {
  if (!handle.is_null()) close();
}

int32_t File::read(const buffers::Uint8Array& dest, int32_t size, int32_t count) {
  rt::Value buffer = block_buffer(dest, size, count);
  if (handle.is_null() || buffer.is_null()) return -1;
  return int_result(zerv_iosrc_file_read(handle, buffer, size, count));
}

int32_t File::write(const buffers::Uint8Array& src, int32_t size, int32_t count) {
  rt::Value buffer = block_buffer(src, size, count);
  if (handle.is_null() || buffer.is_null()) return -1;
  return int_result(zerv_iosrc_file_write(handle, buffer, size, count));
}

int32_t File::seek(int32_t offset, int32_t origin) {
  if (handle.is_null()) return -1;
  return int_result(zerv_iosrc_file_seek(handle, offset, origin));
}

int32_t File::tell() {
  if (handle.is_null()) return -1;
  return int_result(zerv_iosrc_file_tell(handle));
}

int32_t File::close() {
  if (handle.is_null()) return -1;
  rt::Value result = zerv_iosrc_file_close(handle);
  // The handle is cleared even when the native close fails, so the destructor does not close it
  // again and later calls return -1. A non-numeric result counts as 0.
  handle = rt::Value();
  return result.is_number() ? result.as_int() : 0;
}

}  // namespace zerv::api
