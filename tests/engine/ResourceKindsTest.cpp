// The resources that hold a platform asset (bytes, text, JSON), loaded from real files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/resources/BytesResource.h"
#include "engine/resources/JSONResource.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextResource.h"
#include "platform/RegisterTypes.h"
#include "platform/Zerv.h"
#include "platform/api/ExceptionValue.h"
#include "platform/assets/Assets.h"
#include "platform/assets/IO.h"
#include "platform/native/NativeEntryPoints.h"
#include "platform/types/Error.h"
#include "runtime/Reflect.h"
#include "tests/support/CacheFixture.h"

using namespace vesk;
using vesk::resource::Resource;

namespace {

using ResourceKindsTest = CacheFixture;

TEST_F(ResourceKindsTest, EachKindLoadsItsAsset) {
  // One settle() finishes all three loads, since each is only queued while the cache resolves
  // them.
  std::string text = write("a.txt", "hello");
  std::string json = write("b.json", "{\"k\": [1, 2]}");
  std::string bytes = write("c.bin", std::string(1024, 'x'));
  std::vector<int> events;
  // The handler hears every event of every kind, so 12 is four events for each of the three
  // resources.
  cache->on(ResourceEvent::any, EmitHandler([&](const rt::Value&) { events.push_back(0); }));
  cache->load_text(text);
  cache->load_json(json);
  cache->load_bytes(bytes);
  settle();
  auto t = std::dynamic_pointer_cast<resource::TextResource>(cache->text(text));
  auto j = std::dynamic_pointer_cast<resource::JSONResource>(cache->json(json));
  auto b = std::dynamic_pointer_cast<resource::BytesResource>(cache->bytes(bytes));
  ASSERT_TRUE(t && j && b);
  EXPECT_EQ(t->asset->text, "hello");
  // Text counts its byte length ("hello" is 5), bytes count their size, and JSON counts 0.
  EXPECT_EQ(t->memory_use(), 5);
  EXPECT_EQ(t->resource_type, ResourceType::text);
  EXPECT_EQ(j->asset->json.as_record()->get("k").as_array()->size(), 2u);
  EXPECT_EQ(j->memory_use(), 0);
  EXPECT_EQ(b->memory_use(), 1024);
  EXPECT_EQ(t->state_string(), "loaded");
  // A kind with an asset lists it after the base resource's five fields.
  EXPECT_EQ(rt::fields_of(*t),
            (std::vector<std::string>{"id", "system", "resource_type", "state", "ref", "asset"}));
  EXPECT_EQ(events.size(), 12u);  // reference, listed, loading, loaded for each
  // Invalidate drops the asset; a reload brings it back.
  cache->invalidate(text);
  EXPECT_EQ(t->asset, nullptr);
  EXPECT_EQ(t->memory_use(), 0);
  t->reload();
  settle();
  EXPECT_EQ(t->asset->text, "hello");
}

TEST_F(ResourceKindsTest, TheKindsOwnTypeWinsOverTheRecords) {
  auto options = rt::Record::make({{"id", "x"}, {"resource_type", ResourceType::shader}});
  // The kind forces its own type, so the shader type in the record is overwritten with text. A new
  // resource holds one reference and no asset until it loads.
  auto r = Resource::create<resource::TextResource>(options);
  EXPECT_EQ(r->resource_type, ResourceType::text);
  EXPECT_EQ(r->get_ref(), 1);
  EXPECT_EQ(r->asset, nullptr);
}

TEST_F(ResourceKindsTest, AFailedLoadIsReportedAndMarkedFailed) {
  std::string missing = (folder / "missing.txt").string();
  rt::Value reason;
  cache->load_text(missing)->then(nullptr, [&](const rt::Value& r) { reason = r; });
  settle();
  auto e = zerv::api::ExceptionValue::of(reason)->as<zerv::types::Error>();
  ASSERT_TRUE(e.has_value());
  // The rejection carries an Error whose message is exactly this prefix followed by the full path.
  EXPECT_EQ(e->message(), "data_load file cannot be opened " + missing);
  // The failed text resource stays in the cache under its id, with no asset.
  auto r = std::dynamic_pointer_cast<resource::TextResource>(cache->get(missing));
  EXPECT_EQ(r->state_string(), "failed");
  EXPECT_EQ(r->asset, nullptr);
  // A broken JSON file fails with the parser's error naming the file.
  std::string bad = write("bad.json", "{oops");
  cache->load_json(bad)->then(nullptr, [&](const rt::Value& r2) { reason = r2; });
  settle();
  auto parse = zerv::api::ExceptionValue::of(reason)->as<zerv::types::Error>();
  // The error's index marks it as a parse error, and its message names the file.
  EXPECT_EQ(parse->index(), zerv::types::Error::parse);
  EXPECT_NE(parse->message().find("bad.json"), std::string::npos);
}

}  // namespace
