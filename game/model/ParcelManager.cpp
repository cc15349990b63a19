#include "game/model/ParcelManager.h"

#include "engine/core/Vesk.h"
#include "engine/resources/JSONResource.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextResource.h"

std::shared_ptr<vesk::resource::TextResource> ParcelManager::findText(const std::string& id) {
  auto cache = vesk::Vesk::resources;
  return cache ? std::dynamic_pointer_cast<vesk::resource::TextResource>(cache->text(id)) : nullptr;
}

std::shared_ptr<vesk::resource::JSONResource> ParcelManager::findJson(const std::string& id) {
  auto cache = vesk::Vesk::resources;
  return cache ? std::dynamic_pointer_cast<vesk::resource::JSONResource>(cache->json(id)) : nullptr;
}
