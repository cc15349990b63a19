#pragma once
// The native byte streams under file streams and decoders: SDL2 streams opened on a file or on
// a block of memory. Files are always opened in binary mode (a "b" is added to a mode that
// lacks it) and only regular files open, so a folder never reads as a file of odd size.
#include <SDL2/SDL_rwops.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace zerv::io {

using IoSrc = SDL_RWops;

// Null when the file cannot be opened in that mode (the reason is in SDL_GetError()).
IoSrc* iosrc_from_file(const std::string& path, const std::string& mode);
// A read-only stream over memory the caller keeps alive and unchanged while it is used.
IoSrc* iosrc_from_mem(const void* bytes, size_t length);
// Blocks of `size` bytes, at most `count`; returns whole blocks transferred, -1 on bad input.
int64_t iosrc_read(IoSrc* src, void* dest, size_t size, size_t count);
int64_t iosrc_write(IoSrc* src, const void* from, size_t size, size_t count);
// Origins 0 set, 1 current, 2 end. Returns the new position, or -1.
int64_t iosrc_seek(IoSrc* src, int64_t offset, int origin);
int64_t iosrc_tell(IoSrc* src);
// The stream's size, keeping its position; -1 when unknown.
int64_t iosrc_size(IoSrc* src);
int iosrc_close(IoSrc* src);

// Whether the path names something that exists but is not a regular file (a folder, a device).
bool not_a_file(const std::string& path);

// The mode with "b" added when missing ("r" -> "rb").
std::string binary_mode(const std::string& mode);

}  // namespace zerv::io
