#include "game/model/ParcelManager.h"

std::shared_ptr<const ParcelManager::ResourceSource> ParcelManager::s_source;

void ParcelManager::setResourceSource(std::shared_ptr<const ResourceSource> source) {
  s_source = std::move(source);
}

std::shared_ptr<const ParcelManager::ResourceSource> ParcelManager::resourceSource() {
  return s_source;
}

std::optional<std::string> ParcelManager::findText(const std::string& id) {
  if (!s_source) return std::nullopt;
  return s_source->text(id);
}

std::optional<rt::Value> ParcelManager::findJson(const std::string& id) {
  if (!s_source) return std::nullopt;
  return s_source->json(id);
}
