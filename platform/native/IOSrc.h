#pragma once
// File streams as entry points: an IOSrc owns one SDL read/write stream; the platform side
// holds it as a handle number (the record's address, 0 for none).
#include <SDL2/SDL.h>

#include <cstdint>
#include <span>
#include <string>

#include "runtime/Value.h"

namespace zerv::io {

class IOSrc {
 public:
  explicit IOSrc(SDL_RWops* rw) : rw(rw) {}
  ~IOSrc();
  IOSrc(const IOSrc&) = delete;
  IOSrc& operator=(const IOSrc&) = delete;

  SDL_RWops* rw;

  // The handle number of a record, and the record of a handle number (null for 0 or a
  // value that is not a number).
  static rt::Value to_handle(IOSrc* src);
  static IOSrc* from_handle(const rt::Value& handle);

  // The writable bytes of a byte buffer or a view (its own window); empty span otherwise.
  static std::span<uint8_t> writable_bytes(const rt::Value& value, bool& ok);

  // Enters zerv_iosrc_from_file__2, zerv_iosrc_file_read__4, zerv_iosrc_file_write__4,
  // zerv_iosrc_file_seek__3, zerv_iosrc_file_tell__1 and zerv_iosrc_file_close__1.
  static void register_entry_points();
};

}  // namespace zerv::io
