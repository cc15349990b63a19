#include "platform/native/IoSource.h"

#include <SDL2/SDL_error.h>
#include <sys/stat.h>

namespace zerv::io {

std::string binary_mode(const std::string& mode) {
  if (mode.find('b') != std::string::npos) return mode;
  // "r+" becomes "rb+", which fopen reads the same as "r+b".
  std::string out = mode;
  size_t at = out.find('+');
  // One character by count: inserting the literal made GCC 12 warn (-Wrestrict) of an overlap
  // it only imagined in the inlined string code.
  out.insert(at == std::string::npos ? out.size() : at, 1, 'b');
  return out;
}

bool not_a_file(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

IoSrc* iosrc_from_file(const std::string& path, const std::string& mode) {
  if (not_a_file(path)) {
    SDL_SetError("%s is not a regular file", path.c_str());
    return nullptr;
  }
  return SDL_RWFromFile(path.c_str(), binary_mode(mode).c_str());
}

namespace {
// SDL refuses a memory stream of no bytes; an empty block is still a valid (empty) stream.
IoSrc* empty_stream() {
  IoSrc* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = [](IoSrc*) -> Sint64 { return 0; };
  rw->seek = [](IoSrc*, Sint64 offset, int whence) -> Sint64 {
    return whence == RW_SEEK_SET && offset >= 0 ? 0 : (offset == 0 ? 0 : -1);
  };
  rw->read = [](IoSrc*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](IoSrc*, const void*, size_t, size_t) -> size_t { return 0; };
  rw->close = [](IoSrc* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  return rw;
}
}  // namespace

IoSrc* iosrc_from_mem(const void* bytes, size_t length) {
  if (!bytes && length) return nullptr;
  if (length > 0x7fffffff) return nullptr;
  if (length == 0) return empty_stream();
  return SDL_RWFromConstMem(bytes, static_cast<int>(length));
}

int64_t iosrc_read(IoSrc* src, void* dest, size_t size, size_t count) {
  if (!src || (!dest && size && count)) return -1;
  if (size == 0 || count == 0) return 0;
  return static_cast<int64_t>(SDL_RWread(src, dest, size, count));
}

int64_t iosrc_write(IoSrc* src, const void* from, size_t size, size_t count) {
  if (!src || (!from && size && count)) return -1;
  if (size == 0 || count == 0) return 0;
  return static_cast<int64_t>(SDL_RWwrite(src, from, size, count));
}

int64_t iosrc_seek(IoSrc* src, int64_t offset, int origin) {
  if (!src) return -1;
  int whence = origin == 1 ? RW_SEEK_CUR : origin == 2 ? RW_SEEK_END : RW_SEEK_SET;
  if (origin < 0 || origin > 2) return -1;
  return SDL_RWseek(src, offset, whence);
}

int64_t iosrc_tell(IoSrc* src) {
  return src ? SDL_RWtell(src) : -1;
}

int64_t iosrc_size(IoSrc* src) {
  return src ? SDL_RWsize(src) : -1;
}

int iosrc_close(IoSrc* src) {
  return src ? SDL_RWclose(src) : -1;
}

}  // namespace zerv::io
