/*
 * Fills the cache's loader slots. The simple kinds (bytes, text, JSON) form the starting table,
 * and the renderer's textures, fonts and shaders are added when installed; every loader comes from
 * one template for its class.
 */
#include "engine/resources/BytesResource.h"
#include "engine/resources/JSONResource.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextResource.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/core/Shader.h"
#include "renderer/core/Texture.h"

namespace vesk {

namespace {
// A loader for class T. create builds a T through Resource::create from the constructor record.
// is_kind accepts a listed resource only when it is a T or derives from one, so a subclass of a
// kind counts as that kind.
template <class T>
ResourceLoader loader_of() {
  return {
      [](const rt::RecordPtr& record) { return resource::Resource::create<T>(record); },
      [](const resource::ResourcePtr& r) { return std::dynamic_pointer_cast<T>(r) != nullptr; }};
}
}  // namespace

std::map<int32_t, ResourceLoader> Resources::built_in_loaders() {
  return {{ResourceType::bytes, loader_of<resource::BytesResource>()},
          {ResourceType::text, loader_of<resource::TextResource>()},
          {ResourceType::json, loader_of<resource::JSONResource>()}};
}

void Resources::install_renderer_loaders() {
  // set_loader overwrites whatever slot the kind had before, so calling this twice leaves one
  // loader per kind.
  set_loader(ResourceType::texture, loader_of<calvane::Texture>());
  set_loader(ResourceType::font, loader_of<calvane::BitmapFont>());
  set_loader(ResourceType::shader, loader_of<calvane::Shader>());
}

}  // namespace vesk
