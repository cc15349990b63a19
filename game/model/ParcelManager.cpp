/*
 * Prepares and serves the game's loaded assets. LoadAssetPack makes one bundle record per screen
 * around a single shared parcel and checks the asset pack; loadLoadScreenParcel loads the loading
 * screen's list into that parcel; and the find methods fetch items from the engine's resource
 * cache. Atlases are built on first request from a JSON and PNG pair, with animations grouped by
 * frame name, and cached until reset clears them along with the bundles.
 */
#include "game/model/ParcelManager.h"

#include <optional>
#include <stdexcept>

#include "engine/core/Vesk.h"
#include "engine/resources/JSONResource.h"
#include "engine/resources/Parcel.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextResource.h"
#include "engine/resources/TexturePackerData.h"
#include "engine/resources/TexturePackerJSON.h"
#include "engine/resources/TexturePackerSpriteAnimation.h"
#include "game/assets/Pack.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/core/Texture.h"
#include "runtime/Json.h"
#include "runtime/LoadError.h"

namespace tp = vesk::importers::texturepacker;

// The pack file LoadAssetPack opens; its load errors name this path.
const char* const ParcelManager::ASSET_PACK = "assets/data.parcel";

// The screens' load lists, as parcel descriptions. "path" and "is_music" are carried for the
// reader's sake; the parcel ignores them.
const std::string ParcelManager::DESK_LOAD_LIST = R"({
 "textures": [
  {"id": "assets/textures/packs/desk.png"},
  {"id": "assets/textures/packs/print.png"},
  {"id": "assets/textures/packs/intro.png"},
  {"id": "assets/textures/packs/end.png"},
  {"id": "assets/textures/packs/coffee_break.png"},
  {"id": "assets/textures/packs/bar_large_bracket.png"},
  {"id": "assets/textures/packs/bar_large_gained.png"},
  {"id": "assets/textures/packs/bar_large_lost.png"},
  {"id": "assets/textures/packs/bar_large_normal.png"},
  {"id": "assets/textures/packs/bar_small_gained.png"},
  {"id": "assets/textures/packs/bar_small_lost.png"},
  {"id": "assets/textures/packs/bar_small_normal.png"},
  {"id": "assets/textures/packs/bar_article_type.png"},
  {"id": "assets/textures/packs/slider_district.png"},
  {"id": "assets/textures/packs/slider_district_cap.png"}
 ],
 "fonts": [
  {"id": "assets/fonts/handwritten_2.fnt", "path": "assets/fonts/"},
  {"id": "assets/fonts/dunmarra_2.fnt", "path": "assets/fonts/"},
  {"id": "assets/fonts/Qordo26week.fnt", "path": "assets/fonts/"},
  {"id": "assets/fonts/qd08weeksleft.fnt", "path": "assets/fonts/"},
  {"id": "assets/fonts/dunmarraheadline.fnt", "path": "assets/fonts/"},
  {"id": "assets/fonts/dunmarraarticle.fnt", "path": "assets/fonts/"},
  {"id": "assets/fonts/pagenumber.fnt", "path": "assets/fonts/"}
 ],
 "json": [
  {"id": "assets/textures/packs/desk.json"},
  {"id": "assets/textures/packs/print.json"},
  {"id": "assets/textures/packs/intro.json"},
  {"id": "assets/textures/packs/end.json"},
  {"id": "assets/textures/packs/coffee_break.json"},
  {"id": "assets/textures/packs/bar_large_bracket.json"},
  {"id": "assets/textures/packs/bar_large_gained.json"},
  {"id": "assets/textures/packs/bar_large_lost.json"},
  {"id": "assets/textures/packs/bar_large_normal.json"},
  {"id": "assets/textures/packs/bar_small_gained.json"},
  {"id": "assets/textures/packs/bar_small_lost.json"},
  {"id": "assets/textures/packs/bar_small_normal.json"},
  {"id": "assets/textures/packs/bar_article_type.json"},
  {"id": "assets/textures/packs/slider_district.json"},
  {"id": "assets/textures/packs/slider_district_cap.json"},
  {"id": "assets/documents/check.json"},
  {"id": "assets/documents/report.json"},
  {"id": "assets/documents/test.json"},
  {"id": "assets/polygons/journalist_folders.json"},
  {"id": "assets/polygons/desk.json"}
 ],
 "text": [
  {"id": "assets/documents/dialogs_eng.csv"},
  {"id": "assets/polygons/article_picked_up.txt"},
  {"id": "assets/polygons/checkbook.txt"},
  {"id": "assets/polygons/checkbook_picked_up.txt"},
  {"id": "assets/polygons/desk_mat.txt"},
  {"id": "assets/polygons/folder_deny.txt"},
  {"id": "assets/polygons/folder_print.txt"},
  {"id": "assets/polygons/handbook.txt"},
  {"id": "assets/polygons/handbook_picked_up.txt"},
  {"id": "assets/polygons/mailbox.txt"},
  {"id": "assets/polygons/paper_1.txt"},
  {"id": "assets/polygons/paper_2.txt"},
  {"id": "assets/polygons/paper_3.txt"},
  {"id": "assets/polygons/reading_paper.txt"},
  {"id": "assets/polygons/report_book.txt"},
  {"id": "assets/polygons/layout_paper.txt"},
  {"id": "assets/polygons/layout_paper_picked_up.txt"},
  {"id": "assets/documents/tooltips_eng.csv"},
  {"id": "assets/documents/articles/articles_eng.csv"},
  {"id": "assets/documents/letters_eng.csv"},
  {"id": "assets/documents/perks_eng.csv"},
  {"id": "assets/documents/journalists.csv"}
 ],
 "sounds": [
  {"id": "assets/music/ink_and_cigarettes.ogg", "name": "ink_and_cigarettes", "is_music": "true"},
  {"id": "assets/music/cheap_bourbun_and_a_broken_glass.ogg", "name": "cheap_bourbun_and_a_broken_glass", "is_music": "true"},
  {"id": "assets/music/dunmarra_3.ogg", "name": "dunmarra_3", "is_music": "true"},
  {"id": "assets/sounds/close_handbook.wav", "name": "close_handbook", "is_music": "false"},
  {"id": "assets/sounds/envelope_sound.wav", "name": "envelope_sound", "is_music": "false"},
  {"id": "assets/sounds/erase.wav", "name": "erase", "is_music": "false"},
  {"id": "assets/sounds/open_handbook.wav", "name": "open_handbook", "is_music": "false"},
  {"id": "assets/sounds/paper_in_envelope.wav", "name": "paper_in_envelope", "is_music": "false"},
  {"id": "assets/sounds/paper_sound.wav", "name": "paper_sound", "is_music": "false"},
  {"id": "assets/sounds/paper_sound_2.wav", "name": "paper_sound_2", "is_music": "false"},
  {"id": "assets/sounds/red_line_long.wav", "name": "red_line_long", "is_music": "false"},
  {"id": "assets/sounds/red_line_short.wav", "name": "red_line_short", "is_music": "false"},
  {"id": "assets/music/dunmarra_coffee_1.ogg", "name": "dunmarra_coffee_1", "is_music": "true"},
  {"id": "assets/music/projector.ogg", "name": "projector", "is_music": "true"}
 ]
})";
// The loading screen's atlas alone, the list loadLoadScreenParcel parses and loads.
const std::string ParcelManager::LOADING_LOAD_LIST = R"({
 "textures": [
  {"id": "assets/textures/packs/loading.png"}
 ],
 "json": [
  {"id": "assets/textures/packs/loading.json"}
 ]
})";
// The menu's atlas, its variables and sounds documents, its music and one font.
const std::string ParcelManager::MENU_LOAD_LIST = R"({
 "textures": [
  {"id": "assets/textures/packs/menu.png"}
 ],
 "json": [
  {"id": "assets/textures/packs/menu.json"},
  {"id": "assets/documents/variables.json"}
 ],
 "text": [
  {"id": "assets/documents/sounds.csv"}
 ],
 "sounds": [
  {"id": "assets/music/dunmarra_menu-loop.ogg", "name": "menu_music", "is_music": "true"}
 ],
 "fonts": [
  {"id": "assets/fonts/dunmarra_2.fnt", "path": "assets/fonts/"}
 ]
})";
// The print screen's atlas; the desk list also includes both files.
const std::string ParcelManager::PRINT_LOAD_LIST = R"({
 "textures": [
  {"id": "assets/textures/packs/print.png"}
 ],
 "json": [
  {"id": "assets/textures/packs/print.json"}
 ]
})";
// Left empty: InitBundles gives the coffee-break, intro and end bundles the desk list instead.
const std::string ParcelManager::COFFEE_BREAK_LOAD_LIST;
const std::string ParcelManager::INTRO_LOAD_LIST;
const std::string ParcelManager::SPLASH_LOAD_LIST = R"({
 "textures": [
  {"id": "assets/textures/packs/splash.png"}
 ],
 "json": [
  {"id": "assets/textures/packs/splash.json"}
 ]
})";
const std::string ParcelManager::END_LOAD_LIST;

// Atlases built by findTexturePackerBundle, keyed by the name passed to it.
std::map<std::string, AtlasBundlePtr> ParcelManager::CREATED_BUNDLES;
// One record per screen, each null until InitBundles runs and null again after reset.
BundlePtr ParcelManager::DESK_BUNDLE;
BundlePtr ParcelManager::MENU_BUNDLE;
BundlePtr ParcelManager::LOADING_BUNDLE;
BundlePtr ParcelManager::PRINT_BUNDLE;
BundlePtr ParcelManager::INTRO_BUNDLE;
BundlePtr ParcelManager::COFFEE_BREAK_BUNDLE;
BundlePtr ParcelManager::END_BUNDLE;
BundlePtr ParcelManager::SPLASH_BUNDLE;

void ParcelManager::LoadAssetPack() {
  // Runs first, so the bundle records exist even when the pack then fails to open.
  InitBundles();
  // Held in an optional so the Pack can be built inside the try and still be used after it.
  std::optional<Pack> pack;
  try {
    pack.emplace(ASSET_PACK);
  } catch (const Packer::PackError& e) {
    // The packer's message is kept as detail under the pack's path.
    throw rt::LoadError(ASSET_PACK, "is not an asset pack the game can read", {e.what()});
  }
  // Every item of the pack is content some screen shows: one that is unusable would fail
  // later, on that screen, saying less.
  if (!pack->unusable.empty()) throw pack->unusable.front();
}

void ParcelManager::InitBundles() {
  // All eight records share this one parcel, so every list loaded through any of them goes into
  // the same parcel.
  auto parcel = vesk::Parcel::create();
  auto bundle = [&parcel](const std::string& list) {
    auto b = std::make_shared<BundleRecord>();
    b->parcel = parcel;
    b->resource_list = list;
    return b;
  };
  DESK_BUNDLE = bundle(DESK_LOAD_LIST);
  MENU_BUNDLE = bundle(MENU_LOAD_LIST);
  LOADING_BUNDLE = bundle(LOADING_LOAD_LIST);
  PRINT_BUNDLE = bundle(PRINT_LOAD_LIST);
  // These screens draw from the desk's atlases and documents.
  INTRO_BUNDLE = bundle(DESK_LOAD_LIST);
  COFFEE_BREAK_BUNDLE = bundle(DESK_LOAD_LIST);
  END_BUNDLE = bundle(DESK_LOAD_LIST);
  SPLASH_BUNDLE = bundle(SPLASH_LOAD_LIST);
}

void ParcelManager::loadLoadScreenParcel() {
  // Does nothing before InitBundles has run, or once this list has been loaded, so repeated calls
  // load it once.
  if (!LOADING_BUNDLE || LOADING_BUNDLE->loaded) return;
  LOADING_BUNDLE->parcel->from_json(rt::json_parse(LOADING_LOAD_LIST));
  LOADING_BUNDLE->parcel->load();
  LOADING_BUNDLE->loaded = true;
}

std::shared_ptr<vesk::resource::TextResource> ParcelManager::findText(const std::string& id) {
  // Each find method returns null when the engine has no resource cache, or when the item is not
  // of the requested type, since dynamic_pointer_cast yields null on a mismatch.
  auto cache = vesk::Vesk::resources;
  return cache ? std::dynamic_pointer_cast<vesk::resource::TextResource>(cache->text(id)) : nullptr;
}

std::shared_ptr<vesk::resource::JSONResource> ParcelManager::findJson(const std::string& id) {
  auto cache = vesk::Vesk::resources;
  return cache ? std::dynamic_pointer_cast<vesk::resource::JSONResource>(cache->json(id)) : nullptr;
}

std::shared_ptr<calvane::Texture> ParcelManager::findTexture(const std::string& id) {
  auto cache = vesk::Vesk::resources;
  auto texture = cache ? std::dynamic_pointer_cast<calvane::Texture>(cache->texture(id)) : nullptr;
  // A packed picture not asked for yet starts decoding now.
  if (texture) texture->demand();
  return texture;
}

std::shared_ptr<calvane::BitmapFont> ParcelManager::findFont(const std::string& name) {
  auto cache = vesk::Vesk::resources;
  // Fonts are found by bare name: "pagenumber" looks up "assets/fonts/pagenumber.fnt".
  auto font = cache ? std::dynamic_pointer_cast<calvane::BitmapFont>(
                          cache->font("assets/fonts/" + name + ".fnt"))
                    : nullptr;
  if (!font) return nullptr;
  font->demand();
  // Only page 0 is set to nearest filtering, and only when that page exists; other pages keep
  // their settings.
  auto first = font->pages.find(0);
  if (first != font->pages.end() && first->second) {
    first->second->set_filter_min(calvane::FilterType::nearest);
    first->second->set_filter_mag(calvane::FilterType::nearest);
  }
  return font;
}

AtlasBundlePtr ParcelManager::findTexturePackerBundle(const std::string& name) {
  // A name seen before returns the cached atlas without looking in the resource cache again.
  if (auto found = CREATED_BUNDLES.find(name); found != CREATED_BUNDLES.end())
    return found->second;
  // For example, "desk" reads "assets/textures/packs/desk.json" and
  // "assets/textures/packs/desk.png".
  const std::string stem = "assets/textures/packs/" + name;
  auto json = findJson(stem + ".json");
  // A missing resource, or one with no parsed asset, throws an error naming the file instead of
  // returning null.
  if (!json || !json->asset) throw std::runtime_error(stem + ".json: the atlas is not loaded");
  auto texture = findTexture(stem + ".png");
  if (!texture) throw std::runtime_error(stem + ".png: the atlas is not loaded");
  auto bundle = std::make_shared<AtlasBundle>();
  bundle->json = json->asset->json;
  try {
    // TexturePacker errors are rethrown as runtime_error prefixed with the JSON path, so callers
    // catch one type.
    bundle->packData = tp::TexturePackerJSON::parse(bundle->json);
  } catch (const tp::TexturePackerError& e) {
    throw std::runtime_error(stem + ".json: " + e.what());
  }
  // These settings change the texture object held in the resource cache, so every other user of
  // that texture sees them too.
  texture->set_filter_min(calvane::FilterType::nearest);
  texture->set_filter_mag(calvane::FilterType::nearest);
  texture->set_clamp_s(calvane::ClampType::repeat);
  texture->set_clamp_t(calvane::ClampType::repeat);
  bundle->texture = texture;
  bundle->anims = parseAnimations(bundle->json);
  // Cached only after every step has succeeded, so a failed build is tried again on the next
  // request.
  CREATED_BUNDLES[name] = bundle;
  return bundle;
}

std::map<std::string, rt::Value> ParcelManager::parseAnimations(const rt::Value& json) {
  // A null value throws, while a value that is not a record or has no frames array gives an empty
  // map.
  if (json.is_null()) throw std::invalid_argument("Json is null");
  std::map<std::string, rt::Value> animations;
  const rt::Value frames = json.is_record() ? json.as_record()->get("frames") : rt::Value();
  if (!frames.is_array()) return animations;
  // order keeps each group in first-seen order, so animations are built in the order the JSON
  // lists them.
  std::vector<std::string> order;
  std::map<std::string, rt::ArrayPtr> groups;
  for (const rt::Value& frame : *frames.as_array()) {
    const rt::Value filename = frame.is_record() ? frame.as_record()->get("filename") : rt::Value();
    if (!filename.is_string()) continue;
    std::string base = filename.as_string();
    // Strips the folder, then everything from the first dot: "anims/lamp_on_02.png" becomes
    // "lamp_on_02".
    base = base.substr(base.find_last_of('/') == std::string::npos ? 0 : base.find_last_of('/') + 1);
    base = base.substr(0, base.find('.'));
    std::vector<std::string> pieces;
    // Splits on every underscore: "lamp_on_02" gives "lamp", "on" and "02".
    for (std::size_t start = 0;;) {
      const std::size_t cut = base.find('_', start);
      pieces.push_back(base.substr(start, cut - start));
      if (cut == std::string::npos) break;
      start = cut + 1;
    }
    // An end of size minus one drops the last piece, so "lamp_on_02" groups under "lamp_on". A
    // name with no underscore joins to nothing and is skipped.
    const std::string animation = joinRange(pieces, 0, static_cast<int>(pieces.size()) - 1);
    if (animation.empty()) continue;
    auto& group = groups[animation];
    if (!group) {
      group = std::make_shared<rt::Array>();
      order.push_back(animation);
    }
    group->push_back(frame);
  }
  for (const auto& animation : order) {
    // Each group is wrapped in a JSON record holding only its own frames, parsed on its own, and
    // turned into an animation named after the group.
    auto data = tp::TexturePackerJSON::parse(
        rt::Value(rt::Record::make({{"frames", rt::Value(groups[animation])}})));
    animations[animation] = rt::Value(tp::TexturePackerSpriteAnimation::parse(data, animation));
  }
  return animations;
}

std::string ParcelManager::joinRange(const std::vector<std::string>& pieces, int start, int end) {
  // The join always begins at the first element, whatever `start` says.
  std::string joined;
  // end is exclusive: with end 2 over "lamp", "on", "02" the result is "lamp_on".
  for (int i = 0; i < end && i < static_cast<int>(pieces.size()); ++i)
    joined += (i > 0 ? "_" : "") + pieces[i];
  return joined;
}

void ParcelManager::reset() {
  // Drops every built atlas and every bundle record, so LoadAssetPack must run again before
  // loadLoadScreenParcel does anything.
  CREATED_BUNDLES.clear();
  DESK_BUNDLE = MENU_BUNDLE = LOADING_BUNDLE = PRINT_BUNDLE = nullptr;
  INTRO_BUNDLE = COFFEE_BREAK_BUNDLE = END_BUNDLE = SPLASH_BUNDLE = nullptr;
}
