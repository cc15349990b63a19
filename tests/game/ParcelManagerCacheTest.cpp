// The document finders read the engine's resource cache: documents loaded as text or JSON
// resources are found by id; other kinds, unloaded ids and failed loads are not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/resources/ResourceHooks.h"
#include "engine/resources/Resources.h"
#include "game/model/ParcelManager.h"
#include "game/model/ResourceCacheSource.h"
#include "platform/RegisterTypes.h"
#include "platform/Zerv.h"
#include "platform/api/Promises.h"
#include "platform/assets/Assets.h"
#include "platform/assets/IO.h"
#include "platform/native/NativeEntryPoints.h"

namespace {

class ParcelManagerCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zerv::register_types();
    zerv::native::NativeEntryPoints::reset();
    app = std::make_shared<zerv::Zerv>();
    app->io = std::make_shared<zerv::system::io::IO>(app.get());
    app->assets = std::make_shared<zerv::system::assets::Assets>(app.get());
    cache = std::make_shared<vesk::Resources>();
    vesk::ResourceHooks::resources = [this] { return cache; };
    vesk::ResourceHooks::assets = [this] { return app->assets; };
    folder = std::filesystem::temp_directory_path() / ("ostrevel-finders-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ParcelManager::setResourceSource(std::make_shared<ResourceCacheSource>([this] { return cache; }));
  }
  void TearDown() override {
    ParcelManager::setResourceSource(nullptr);
    cache.reset();
    zerv::api::Promises::reset();
    vesk::ResourceHooks::reset();
    zerv::Zerv::reset_statics();
    std::filesystem::remove_all(folder);
  }
  std::string write(const std::string& name, const std::string& content) {
    std::string p = (folder / name).string();
    std::ofstream(p, std::ios::binary) << content;
    return p;
  }
  static void settle() {
    for (int i = 0; i < 8; ++i) zerv::api::Promises::step();
  }
  std::shared_ptr<zerv::Zerv> app;
  std::shared_ptr<vesk::Resources> cache;
  std::filesystem::path folder;
};

TEST_F(ParcelManagerCacheTest, FindsLoadedTextAndJsonDocumentsByTheirIds) {
  std::string csv = write("letters.csv", "ID;SENDER\n1;READER\n");
  std::string vars = write("variables.json", R"({"state":"intro","ids":[]})");
  cache->load_text(csv);
  cache->load_json(vars);
  settle();
  EXPECT_EQ(ParcelManager::findText(csv), "ID;SENDER\n1;READER\n");
  auto json = ParcelManager::findJson(vars);
  ASSERT_TRUE(json && json->is_record());
  EXPECT_EQ(json->as_record()->get("state"), rt::Value("intro"));
}

TEST_F(ParcelManagerCacheTest, OtherKindsUnknownIdsAndFailedLoadsAreNotFound) {
  std::string csv = write("doc.csv", "a;b\n");
  cache->load_text(csv);
  cache->load_text((folder / "missing.csv").string());
  settle();
  EXPECT_FALSE(ParcelManager::findJson(csv)) << "a text resource is not a JSON document";
  EXPECT_FALSE(ParcelManager::findText((folder / "missing.csv").string())) << "failed load";
  EXPECT_FALSE(ParcelManager::findText("never-loaded.csv"));
  ParcelManager::setResourceSource(std::make_shared<ResourceCacheSource>([] {
    return std::shared_ptr<vesk::Resources>();
  }));
  EXPECT_FALSE(ParcelManager::findText(csv)) << "no cache yet";
}

}  // namespace
