#include "game/model/ParcelManager.h"

#include "engine/core/Vesk.h"
#include "engine/resources/JSONResource.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextResource.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/core/Texture.h"

std::shared_ptr<vesk::resource::TextResource> ParcelManager::findText(const std::string& id) {
  auto cache = vesk::Vesk::resources;
  return cache ? std::dynamic_pointer_cast<vesk::resource::TextResource>(cache->text(id)) : nullptr;
}

std::shared_ptr<vesk::resource::JSONResource> ParcelManager::findJson(const std::string& id) {
  auto cache = vesk::Vesk::resources;
  return cache ? std::dynamic_pointer_cast<vesk::resource::JSONResource>(cache->json(id)) : nullptr;
}

std::shared_ptr<calvane::Texture> ParcelManager::findTexture(const std::string& id) {
  auto cache = vesk::Vesk::resources;
  return cache ? std::dynamic_pointer_cast<calvane::Texture>(cache->texture(id)) : nullptr;
}

std::shared_ptr<calvane::BitmapFont> ParcelManager::findFont(const std::string& name) {
  auto cache = vesk::Vesk::resources;
  auto font = cache ? std::dynamic_pointer_cast<calvane::BitmapFont>(
                          cache->font("assets/fonts/" + name + ".fnt"))
                    : nullptr;
  if (!font) return nullptr;
  auto first = font->pages.find(0);
  if (first != font->pages.end() && first->second) {
    first->second->set_filter_min(calvane::FilterType::nearest);
    first->second->set_filter_mag(calvane::FilterType::nearest);
  }
  return font;
}
