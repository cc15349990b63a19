/*
 * Keeps per-kind resource counters for the cache. counter() maps a ResourceType to the field that
 * counts it; the cache adds and subtracts through that pointer and moves total alongside it.
 * toString and the by-name table show the same nine fields.
 */
#include "engine/resources/ResourceStats.h"

#include "renderer/resource/ResourceTypes.h"
#include "runtime/Reflect.h"

namespace vesk {

void ResourceStats::reset() {
  // Zeroes all nine counters in one chained assignment, total included.
  total = fonts = textures = render_textures = shaders = texts = jsons = bytes = unknown = 0;
}

// Null for any value outside the eight listed kinds. The caller then changes only total, so an
// added resource of an unlisted type takes total from 0 to 1 while every kind counter stays 0.
int32_t* ResourceStats::counter(int32_t resource_type) {
  switch (resource_type) {
    case ResourceType::unknown:
      return &unknown;
    case ResourceType::text:
      return &texts;
    case ResourceType::json:
      return &jsons;
    case ResourceType::bytes:
      return &bytes;
    case ResourceType::texture:
      return &textures;
    case ResourceType::render_texture:
      return &render_textures;
    case ResourceType::font:
      return &fonts;
    case ResourceType::shader:
      return &shaders;
    default:
      return nullptr;
  }
}

// A multi-line text with a heading and one tab-indented "name : count" line per counter, e.g.
// "total : 3" after three adds.
std::string ResourceStats::toString() const {
  return "Resource Statistics\n\ttotal : " + std::to_string(total) +
         "\n\ttexture : " + std::to_string(textures) +
         " \n\trender texture : " + std::to_string(render_textures) +
         " \n\tfont : " + std::to_string(fonts) + "\n\tshader : " + std::to_string(shaders) +
         "\n\ttext : " + std::to_string(texts) + "\n\tjson : " + std::to_string(jsons) +
         "\n\tbytes : " + std::to_string(bytes) + "\n\tunknown : " + std::to_string(unknown);
}

const rt::TypeInfo& ResourceStats::type_info() const {
  return type_table();
}

const rt::TypeInfo& ResourceStats::type_table() {
  // Built once on first call as a function-local static and shared after that; each field is
  // exposed under its own member name.
  static const rt::TypeInfo info = rt::TypeBuilder<ResourceStats>("vesk.ResourceStats")
                                       .field("total", &ResourceStats::total)
                                       .field("fonts", &ResourceStats::fonts)
                                       .field("textures", &ResourceStats::textures)
                                       .field("render_textures", &ResourceStats::render_textures)
                                       .field("shaders", &ResourceStats::shaders)
                                       .field("texts", &ResourceStats::texts)
                                       .field("jsons", &ResourceStats::jsons)
                                       .field("bytes", &ResourceStats::bytes)
                                       .field("unknown", &ResourceStats::unknown)
                                       .build();
  return info;
}

}  // namespace vesk
