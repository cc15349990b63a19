/*
 * Reads text and JSON documents by id from a resource cache. It gives nullopt when there is no
 * cache, when no resource of that kind exists, or when the resource has no loaded asset.
 */
#include "game/model/ResourceCacheSource.h"

#include "engine/core/Vesk.h"
#include "engine/resources/JSONResource.h"
#include "engine/resources/TextResource.h"

ResourceCacheSource::ResourceCacheSource(CacheFn cache) : m_cache(std::move(cache)) {}

// The injected function wins when set; otherwise the engine's global cache is read at each call.
std::shared_ptr<vesk::Resources> ResourceCacheSource::cache() const {
  return m_cache ? m_cache() : vesk::Vesk::resources;
}

std::optional<std::string> ResourceCacheSource::text(const std::string& id) const {
  auto resources = cache();
  if (!resources) return std::nullopt;
  // A resource of another class fails the downcast and counts as missing.
  auto found = std::dynamic_pointer_cast<vesk::resource::TextResource>(resources->text(id));
  if (!found || !found->asset) return std::nullopt;
  return found->asset->text;
}

std::optional<rt::Value> ResourceCacheSource::json(const std::string& id) const {
  auto resources = cache();
  if (!resources) return std::nullopt;
  auto found = std::dynamic_pointer_cast<vesk::resource::JSONResource>(resources->json(id));
  if (!found || !found->asset) return std::nullopt;
  return found->asset->json;
}
