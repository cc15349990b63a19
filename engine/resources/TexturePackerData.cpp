/*
 * Holds a texture atlas description and indexes its frames by file name without extension, so
 * frame("hero") finds a frame whose filename is "hero.png".
 */
#include "engine/resources/TexturePackerData.h"

namespace vesk::importers::texturepacker {

TexturePackerData::TexturePackerData(std::optional<TexturePackerMeta> meta,
                                     std::vector<TexturePackerFramePtr> frames)
    : meta(std::move(meta)), frames(std::move(frames)) {
  // A frame without a name cannot be asked for by name; it stays in `frames` only.
  for (const auto& f : this->frames)
    if (f && f->filename) frame_map[without_extension(*f->filename)] = f;
}

TexturePackerFramePtr TexturePackerData::frame(const std::string& name) const {
  auto it = frame_map.find(name);
  return it == frame_map.end() ? nullptr : it->second;
}

std::string TexturePackerData::without_extension(const std::string& filename) {
  size_t sep = filename.find_last_of("/\\");
  size_t base = sep == std::string::npos ? 0 : sep + 1;
  size_t dot = filename.rfind('.');
  // Only a dot after the last separator counts, and the path part is kept. "dir.v2/sprite" stays
  // whole, "dir/sprite.png" gives "dir/sprite", and "a.b.png" gives "a.b".
  if (dot == std::string::npos || dot < base) return filename;
  return filename.substr(0, dot);
}

}  // namespace vesk::importers::texturepacker
