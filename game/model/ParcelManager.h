#pragma once
// The game's lookups of loaded documents by resource id. They read whatever the installed
// resource source holds and never load anything themselves: the game installs a
// ResourceCacheSource over the engine's resource cache; tests may install an in-memory one.
#include <memory>
#include <optional>
#include <string>

#include "runtime/Value.h"

class ParcelManager {
 public:
  // What the finders need of a resource cache.
  class ResourceSource {
   public:
    virtual ~ResourceSource() = default;
    // The whole text of a loaded text resource; none when no text resource has that id.
    virtual std::optional<std::string> text(const std::string& id) const = 0;
    // The parsed value of a loaded JSON resource; none when no JSON resource has that id.
    virtual std::optional<rt::Value> json(const std::string& id) const = 0;
  };

  ParcelManager() = delete;

  static void setResourceSource(std::shared_ptr<const ResourceSource> source);
  static std::shared_ptr<const ResourceSource> resourceSource();

  static std::optional<std::string> findText(const std::string& id);
  static std::optional<rt::Value> findJson(const std::string& id);

 private:
  static std::shared_ptr<const ResourceSource> s_source;
};
