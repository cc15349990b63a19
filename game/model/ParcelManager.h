#pragma once
// The game's lookups of loaded content by resource id. They read the engine's resource cache
// (`Vesk::resources`) and never load anything themselves: whatever the preload and the
// screens' bundles put there is what they find.
#include <memory>
#include <string>

namespace vesk::resource {
class TextResource;
class JSONResource;
}  // namespace vesk::resource
namespace calvane {
class Texture;
class BitmapFont;
}  // namespace calvane

class ParcelManager {
 public:
  ParcelManager() = delete;

  // The cached text resource of that id; null when the cache holds no text resource under it
  // (or there is no cache yet).
  static std::shared_ptr<vesk::resource::TextResource> findText(const std::string& id);
  // The cached JSON resource of that id; null when the cache holds no JSON resource under it.
  static std::shared_ptr<vesk::resource::JSONResource> findJson(const std::string& id);
  // The cached texture of that asset id; null when there is none.
  static std::shared_ptr<calvane::Texture> findTexture(const std::string& id);
  // The cached font "assets/fonts/<name>.fnt", its first page set to nearest filtering (the
  // game's pixel fonts must not blur); null when there is none.
  static std::shared_ptr<calvane::BitmapFont> findFont(const std::string& name);
};
