#pragma once
// The game's asset service: the per-screen load lists and the screen bundles the loading
// screen loads, the unpacking of the asset pack, and the lookups of loaded content by resource
// id. The lookups read the engine's resource cache (`Vesk::resources`) and never load
// anything themselves: whatever the pack and the bundles put there is what they find.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Object.h"
#include "runtime/Value.h"

namespace vesk {
class Parcel;
}
namespace vesk::resource {
class TextResource;
class JSONResource;
}  // namespace vesk::resource
namespace vesk::importers::texturepacker {
class TexturePackerData;
}
namespace calvane {
class Texture;
class BitmapFont;
}  // namespace calvane

// One screen's load group. Every bundle shares the one parcel, whose lists grow by each list
// the first time its bundle loads.
struct BundleRecord : rt::Object {
  std::shared_ptr<vesk::Parcel> parcel;
  bool loaded = false;
  std::string resource_list;
};
using BundlePtr = std::shared_ptr<BundleRecord>;

// A texture atlas ready for sprites: its image, its parsed and raw description, and the
// animations its frame names spell.
struct AtlasBundle : rt::Object {
  std::shared_ptr<calvane::Texture> texture;
  std::shared_ptr<vesk::importers::texturepacker::TexturePackerData> packData;
  rt::Value json;
  std::map<std::string, rt::Value> anims;
};
using AtlasBundlePtr = std::shared_ptr<AtlasBundle>;

class ParcelManager {
 public:
  ParcelManager() = delete;

  // The packed content file the game queues for preload and unpacks in its `ready`.
  static const char* const ASSET_PACK;

  // Makes the bundles, then unpacks the asset pack into cached resources.
  static void LoadAssetPack();

  static const std::string DESK_LOAD_LIST;
  static const std::string LOADING_LOAD_LIST;
  static const std::string MENU_LOAD_LIST;
  static const std::string PRINT_LOAD_LIST;
  static const std::string COFFEE_BREAK_LOAD_LIST;
  static const std::string INTRO_LOAD_LIST;
  static const std::string SPLASH_LOAD_LIST;
  static const std::string END_LOAD_LIST;

  static std::map<std::string, AtlasBundlePtr> CREATED_BUNDLES;

  // One new parcel and the eight bundles over it, none loaded.
  static void InitBundles();
  static BundlePtr DESK_BUNDLE;
  static BundlePtr MENU_BUNDLE;
  static BundlePtr LOADING_BUNDLE;
  static BundlePtr PRINT_BUNDLE;
  static BundlePtr INTRO_BUNDLE;
  static BundlePtr COFFEE_BREAK_BUNDLE;
  static BundlePtr END_BUNDLE;
  static BundlePtr SPLASH_BUNDLE;

  // Loads the loading screen's own list once (nothing uses it; the loading screen asks the
  // cache directly).
  static void loadLoadScreenParcel();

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
  // The atlas "assets/textures/packs/<name>" (.png and .json), its texture set to nearest
  // filtering and repeat; built once and shared by every later call. Throws
  // std::runtime_error naming the file when the atlas is not loaded.
  static AtlasBundlePtr findTexturePackerBundle(const std::string& name);
  // The animations of an array-form atlas description, one per frame-name stem ("walk_01"
  // and "walk_02" make "walk"); each is the record an animation file holds, {name: animation}.
  // Throws std::invalid_argument "Json is null" for null.
  static std::map<std::string, rt::Value> parseAnimations(const rt::Value& json);
  // Elements from the first up to `end` (exclusive), joined with "_".
  static std::string joinRange(const std::vector<std::string>& pieces, int start, int end);

  // Every static back to its program-start value (tests).
  static void reset();
};
