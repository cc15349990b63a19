// The document finders read the engine's resource cache: documents loaded as text or JSON
// resources are found by id; other kinds, unloaded ids and failed loads are not.
#include <gtest/gtest.h>

#include "game/model/ParcelManager.h"
#include "game/model/ResourceCacheSource.h"
#include "tests/support/CacheFixture.h"

namespace {

class ParcelManagerCacheTest : public CacheFixture {
 protected:
  void SetUp() override {
    CacheFixture::SetUp();
    ParcelManager::setResourceSource(
        std::make_shared<ResourceCacheSource>([this] { return cache; }));
  }
  void TearDown() override {
    ParcelManager::setResourceSource(nullptr);
    CacheFixture::TearDown();
  }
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
  ParcelManager::setResourceSource(
      std::make_shared<ResourceCacheSource>([] { return std::shared_ptr<vesk::Resources>(); }));
  EXPECT_FALSE(ParcelManager::findText(csv)) << "no cache yet";
}

}  // namespace
