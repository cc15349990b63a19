// The document finders read the engine's resource cache: documents loaded as text or JSON
// resources are found by id as those resources; other kinds and unknown ids are not, and a
// failed load leaves a resource without its document, which the readers treat as missing.
#include <gtest/gtest.h>

#include "engine/core/Vesk.h"
#include "engine/resources/JSONResource.h"
#include "engine/resources/TextResource.h"
#include "game/model/LetterCSVImporter.h"
#include "game/model/ParcelManager.h"
#include "tests/support/CacheFixture.h"

namespace {

class ParcelManagerCacheTest : public CacheFixture {
 protected:
  void SetUp() override {
    CacheFixture::SetUp();
    vesk::Vesk::resources = cache;
  }
  void TearDown() override {
    vesk::Vesk::resources = nullptr;
    CacheFixture::TearDown();
  }
};

TEST_F(ParcelManagerCacheTest, FindsLoadedTextAndJsonDocumentsByTheirIds) {
  std::string csv = write("letters.csv", "ID;SENDER\n1;READER\n");
  std::string vars = write("variables.json", R"({"state":"intro","ids":[]})");
  cache->load_text(csv);
  cache->load_json(vars);
  settle();
  auto text = ParcelManager::findText(csv);
  ASSERT_TRUE(text && text->asset);
  EXPECT_EQ(text->asset->text, "ID;SENDER\n1;READER\n");
  auto json = ParcelManager::findJson(vars);
  ASSERT_TRUE(json && json->asset && json->asset->json.is_record());
  EXPECT_EQ(json->asset->json.as_record()->get("state"), rt::Value("intro"));
}

TEST_F(ParcelManagerCacheTest, OtherKindsUnknownIdsAndFailedLoadsGiveNoDocument) {
  std::string csv = write("doc.csv", "a;b\n");
  std::string missing = (folder / "missing.csv").string();
  cache->load_text(csv);
  cache->load_text(missing);
  settle();
  EXPECT_FALSE(ParcelManager::findJson(csv)) << "a text resource is not a JSON document";
  EXPECT_FALSE(ParcelManager::findText("never-loaded.csv"));
  auto failed = ParcelManager::findText(missing);
  ASSERT_TRUE(failed) << "the failed resource stays cached";
  EXPECT_FALSE(failed->asset);
  EXPECT_THROW(importers::LetterCSVImporter::LoadFromCSV(missing), std::runtime_error);
  vesk::Vesk::resources = nullptr;
  EXPECT_FALSE(ParcelManager::findText(csv)) << "no cache yet";
}

}  // namespace
