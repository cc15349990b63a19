#pragma once
// The document finders' source over the engine's resource cache: a text or JSON resource of
// the id that has its asset. The game's start-up installs it with
// ParcelManager::setResourceSource; the cache is looked up at each call, so the source can be
// installed before the engine publishes its cache.
#include <functional>
#include <memory>

#include "engine/resources/Resources.h"
#include "game/model/ParcelManager.h"

class ResourceCacheSource : public ParcelManager::ResourceSource {
 public:
  using CacheFn = std::function<std::shared_ptr<vesk::Resources>()>;

  // Without an argument: the engine's published cache (Vesk::resources).
  explicit ResourceCacheSource(CacheFn cache = {});

  std::optional<std::string> text(const std::string& id) const override;
  std::optional<rt::Value> json(const std::string& id) const override;

 private:
  std::shared_ptr<vesk::Resources> cache() const;
  CacheFn m_cache;
};
