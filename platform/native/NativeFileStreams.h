#pragma once
// The file-stream entry points behind zerv::api::File: open a native stream on a file, read and
// write blocks between it and runtime byte buffers, seek, tell and close. The handle is an
// object owning the stream, so a stream that is dropped without close is still closed.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/native/IoSource.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace zerv::io {

class IoHandle : public rt::Object {
 public:
  explicit IoHandle(IoSrc* src) : src(src) {}
  ~IoHandle() override { close(); }
  IoHandle(const IoHandle&) = delete;
  IoHandle& operator=(const IoHandle&) = delete;
  // The native close result; -1 when it was closed already.
  int close();
  IoSrc* src;
};

}  // namespace zerv::io

namespace zerv::native {

class NativeFileStreams {
 public:
  // An IoHandle object, or null when the file cannot be opened in that mode.
  static rt::Value from_file(const rt::Value& path, const rt::Value& mode);
  // Whole blocks transferred between the stream and the start of the byte buffer; -1 for a
  // missing handle or buffer, or blocks that would not fit the buffer.
  static int32_t file_read(const rt::Value& handle, const rt::Value& buffer, int32_t size,
                           int32_t count);
  static int32_t file_write(const rt::Value& handle, const rt::Value& buffer, int32_t size,
                            int32_t count);
  static int32_t file_seek(const rt::Value& handle, int32_t offset, int32_t origin);
  static int32_t file_tell(const rt::Value& handle);
  static int32_t file_close(const rt::Value& handle);
};

}  // namespace zerv::native
