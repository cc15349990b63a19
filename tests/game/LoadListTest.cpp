// The screens' load lists and bundles, checked against the shipped content: every id a list
// names exists in the asset folder and in the pack the build made from it, and the pack holds
// every content file of the folder byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/resources/Parcel.h"
#include "game/assets/Packer.h"
#include "game/model/ParcelManager.h"
#include "runtime/Json.h"
#include "runtime/Reflect.h"
#include "tests/support/SourceFiles.h"

namespace {

std::string sourceDir() { return testsupport::source_dir(); }

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The eight load lists by screen; the key only labels failures below.
const std::map<std::string, const std::string*> kLists = {
    {"desk", &ParcelManager::DESK_LOAD_LIST},       {"loading", &ParcelManager::LOADING_LOAD_LIST},
    {"menu", &ParcelManager::MENU_LOAD_LIST},       {"print", &ParcelManager::PRINT_LOAD_LIST},
    {"splash", &ParcelManager::SPLASH_LOAD_LIST},   {"coffee", &ParcelManager::COFFEE_BREAK_LOAD_LIST},
    {"intro", &ParcelManager::INTRO_LOAD_LIST},     {"end", &ParcelManager::END_LOAD_LIST}};

// Every item id of a list, by key.
std::map<std::string, std::vector<std::string>> idsOf(const std::string& list) {
  std::map<std::string, std::vector<std::string>> ids;
  // An empty list string gives no ids instead of being parsed.
  if (list.empty()) return ids;
  rt::Value parsed = rt::json_parse(list);
  // A list is a JSON record of keys such as "textures" or "sounds", each holding an array of items
  // with an "id".
  for (const auto& key : parsed.as_record()->keys())
    for (const rt::Value& item : *parsed.as_record()->get(key).as_array())
      ids[key].push_back(rt::get(item, "id").as_string());
  return ids;
}

// 15 + 7 + 20 + 22 + 14 makes the seventy-eight items in the test's name.
TEST(LoadLists, TheDeskListHasItsSeventyEightItemsByKey) {
  auto ids = idsOf(ParcelManager::DESK_LOAD_LIST);
  EXPECT_EQ(ids["textures"].size(), 15u);
  EXPECT_EQ(ids["fonts"].size(), 7u);
  EXPECT_EQ(ids["json"].size(), 20u);
  EXPECT_EQ(ids["text"].size(), 22u);
  EXPECT_EQ(ids["sounds"].size(), 14u);
  // The menu's music is played under a name of its own, not its file's.
  auto menu = rt::json_parse(ParcelManager::MENU_LOAD_LIST);
  // The first menu sound carries a "name" field besides its id.
  EXPECT_EQ(rt::get(rt::get(menu, "sounds").as_array()->at(0), "name").as_string(), "menu_music");
}

// Each id must be a regular file under the source folder and a key of the built pack, so a
// misspelt id in any list fails here with its screen and key.
TEST(LoadLists, EveryIdOfEveryListIsInTheAssetFolderAndInThePack) {
  const std::filesystem::path root = sourceDir();
  const auto packFile = root / ParcelManager::ASSET_PACK;
  ASSERT_TRUE(std::filesystem::exists(packFile)) << "the build makes " << packFile;
  Packer::print = nullptr;
  // The pack file is read and uncompressed by the Packer, whose state is reset straight after.
  const PackRecord pack = Packer::uncompress_pack(readFile(packFile), packFile.string());
  Packer::reset();
  for (const auto& [screen, list] : kLists)
    for (const auto& [key, ids] : idsOf(*list))
      for (const auto& id : ids) {
        EXPECT_TRUE(std::filesystem::is_regular_file(root / id)) << screen << " " << key << " " << id;
        EXPECT_TRUE(pack.items.count(id)) << screen << " " << key << " " << id << " is not packed";
      }
}

TEST(LoadLists, ThePackHoldsEveryContentFileOfTheFolderAsItIs) {
  const std::filesystem::path root = sourceDir();
  Packer::print = nullptr;
  const PackRecord pack =
      Packer::uncompress_pack(readFile(root / ParcelManager::ASSET_PACK), ParcelManager::ASSET_PACK);
  Packer::reset();
  const std::set<std::string> kinds = {".png", ".json", ".fnt", ".txt", ".csv", ".wav", ".ogg"};
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "assets")) {
    // generic_string gives forward slashes, so the id takes the form of the pack's keys whatever
    // the platform's separator.
    const std::string id = "assets/" + std::filesystem::relative(entry.path(), root / "assets").generic_string();
    // Skips directories, anything under assets/builtin/ and any extension outside the content
    // kinds.
    if (!entry.is_regular_file() || id.rfind("assets/builtin/", 0) == 0 ||
        !kinds.count(entry.path().extension().string()))
      continue;
    ++files;
    auto found = pack.items.find(id);
    ASSERT_NE(found, pack.items.end()) << id << " is not packed";
    // Comparing bytes catches a pack built before a file last changed.
    EXPECT_EQ(found->second, readFile(entry.path())) << id << " is packed stale";
  }
  // Every counted file was found and the ids are distinct, so equal sizes mean the pack holds
  // nothing beyond them.
  EXPECT_EQ(pack.items.size(), files);
}

// All eight bundles point at the desk bundle's parcel and start unloaded. Intro, coffee break and
// end load the desk list, yet intro remains a separate bundle from desk.
TEST(LoadLists, TheEightBundlesShareOneParcelAndTheLaterScreensLoadTheDeskList) {
  ParcelManager::InitBundles();
  const BundlePtr all[] = {ParcelManager::DESK_BUNDLE,  ParcelManager::MENU_BUNDLE,
                           ParcelManager::LOADING_BUNDLE, ParcelManager::PRINT_BUNDLE,
                           ParcelManager::INTRO_BUNDLE, ParcelManager::COFFEE_BREAK_BUNDLE,
                           ParcelManager::END_BUNDLE,   ParcelManager::SPLASH_BUNDLE};
  for (const auto& bundle : all) {
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->parcel, ParcelManager::DESK_BUNDLE->parcel);
    EXPECT_FALSE(bundle->loaded);
  }
  for (const auto& bundle : {ParcelManager::INTRO_BUNDLE, ParcelManager::COFFEE_BREAK_BUNDLE,
                             ParcelManager::END_BUNDLE})
    EXPECT_EQ(bundle->resource_list, ParcelManager::DESK_LOAD_LIST);
  EXPECT_NE(ParcelManager::INTRO_BUNDLE, ParcelManager::DESK_BUNDLE);
  EXPECT_EQ(ParcelManager::SPLASH_BUNDLE->resource_list, ParcelManager::SPLASH_LOAD_LIST);
  EXPECT_EQ(ParcelManager::MENU_BUNDLE->resource_list, ParcelManager::MENU_LOAD_LIST);
  ParcelManager::reset();
}

// walk_01 and walk_02 share "walk" even though one sits under a/b/, door_open_3 gives "door_open",
// and idle has no underscore, so two animations come out.
TEST(AtlasAnimations, FrameNamesUpToTheirLastUnderscoreNameTheAnimations) {
  auto frame = [](const char* name) {
    return rt::Record::make(
        {{"filename", name},
         {"frame", rt::Record::make({{"x", 0}, {"y", 0}, {"w", 8}, {"h", 8}})},
         {"rotated", false},
         {"trimmed", false},
         {"spriteSourceSize", rt::Record::make({{"x", 0}, {"y", 0}, {"w", 8}, {"h", 8}})},
         {"sourceSize", rt::Record::make({{"w", 8}, {"h", 8}})}});
  };
  auto frames = rt::Value::array();
  for (const char* name : {"a/b/walk_01.png", "walk_02.png", "idle.png", "door_open_3.png"})
    frames.as_array()->push_back(rt::Value(frame(name)));
  auto anims = ParcelManager::parseAnimations(rt::Value(rt::Record::make({{"frames", frames}})));
  ASSERT_EQ(anims.size(), 2u);
  ASSERT_TRUE(anims.count("walk") && anims.count("door_open"));
  // The record an animation file holds: {name: animation}, one frame source per frame.
  const rt::Value walk = rt::get(anims["walk"], "walk");
  EXPECT_EQ(rt::get(walk, "frame_sources").as_array()->size(), 2u);
  // Frames keyed by name (the hash form) give no animations; null is refused.
  EXPECT_TRUE(ParcelManager::parseAnimations(
                  rt::Value(rt::Record::make({{"frames", rt::Record::make()}})))
                  .empty());
  // The inner catch checks the message and rethrows, so EXPECT_THROW still sees the
  // invalid_argument.
  EXPECT_THROW(
      {
        try {
          ParcelManager::parseAnimations(rt::Value());
        } catch (const std::invalid_argument& e) {
          EXPECT_STREQ(e.what(), "Json is null");
          throw;
        }
      },
      std::invalid_argument);
}

// In these calls the join always starts at the first piece, whatever the second argument. The
// third argument is the end, which is excluded: 0 gives an empty string and 9 runs only to the
// last piece.
TEST(AtlasAnimations, JoinRangeJoinsFromTheFirstPieceUpToTheEnd) {
  const std::vector<std::string> pieces = {"a", "b", "c"};
  EXPECT_EQ(ParcelManager::joinRange(pieces, 0, 2), "a_b");
  EXPECT_EQ(ParcelManager::joinRange(pieces, 0, 0), "");
  EXPECT_EQ(ParcelManager::joinRange(pieces, 0, 3), "a_b_c");
  EXPECT_EQ(ParcelManager::joinRange(pieces, 1, 2), "a_b");
  EXPECT_EQ(ParcelManager::joinRange(pieces, 0, 9), "a_b_c");
}

}  // namespace
