#pragma once
// zerv::api::File: a byte stream over a file. Every operation is one call of a native
// file-stream entry point with the handle first; there is no buffering or position tracking
// here. Views handed to read and write are used from the first byte of their buffer. Files
// always open in binary mode, and a stream dropped without close is closed then.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/EntryPoint.h"
#include "platform/api/buffers/Uint8Array.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace zerv::api {

struct FileSeek {
  static constexpr int32_t set = 0;
  static constexpr int32_t cur = 1;
  static constexpr int32_t end = 2;
};

class File;
using FilePtr = std::shared_ptr<File>;

class File : public rt::Object {
 public:
  // The native stream; null once closed.
  rt::Value handle;

  explicit File(rt::Value handle) : handle(std::move(handle)) {}
  ~File() override;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Null when the file cannot be opened in that mode. A null mode means "rb"; files are
  // always opened in binary mode.
  static FilePtr from_file(const std::string& path,
                           const std::optional<std::string>& mode = std::string("rb"));

  // Whole blocks read or written; -1 for a closed stream, a missing view, or blocks that do
  // not fit the view's buffer (refused here, before the native call).
  virtual int32_t read(const buffers::Uint8Array& dest, int32_t size, int32_t count);
  virtual int32_t write(const buffers::Uint8Array& src, int32_t size, int32_t count);
  // The new position, or -1.
  virtual int32_t seek(int32_t offset, int32_t origin);
  virtual int32_t tell();
  // Closes the native stream and clears `handle`; -1 when it was closed already.
  virtual int32_t close();

  static EntryPoint zerv_iosrc_from_file;
  static EntryPoint zerv_iosrc_file_read;
  static EntryPoint zerv_iosrc_file_write;
  static EntryPoint zerv_iosrc_file_seek;
  static EntryPoint zerv_iosrc_file_tell;
  static EntryPoint zerv_iosrc_file_close;
};

}  // namespace zerv::api
