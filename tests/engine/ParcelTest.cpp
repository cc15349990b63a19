// Parcels: timed item loads, progress, failure and completion reports, unloading.
#include <gtest/gtest.h>

#include "engine/resources/Parcel.h"
#include "engine/resources/RegisterTypes.h"
#include "runtime/Json.h"
#include "runtime/Reflect.h"
#include "tests/engine/ResourceTestSupport.h"

using namespace testsupport;
using vesk::Parcel;
using vesk::ParcelEvent;
using vesk::ParcelState;
using vesk::ResourceType;

namespace {

// An item record holding only its id.
rt::Value item(const std::string& id) {
  return rt::Value(rt::Record::make({{"id", id}}));
}
rt::Value items(std::initializer_list<std::string> ids) {
  rt::Array a;
  for (const auto& id : ids) a.push_back(item(id));
  return rt::Value::array(std::move(a));
}

class ParcelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cache = std::make_shared<vesk::Resources>();
    vesk::ResourceHooks::set_resources([this] { return cache; });
    // Bytes, text and JSON items go through the support file's fake loaders.
    for (int t : {ResourceType::bytes, ResourceType::text, ResourceType::json})
      vesk::Resources::set_loader(t, fake_loader(t));
    // Sound creation is recorded by name and its promise is settled immediately. bad.ogg is
    // rejected so that the failure report can be seen.
    vesk::ResourceHooks::audio_create = [this](const rt::Value& id, const rt::Value& name,
                                               const rt::Value&) {
      sounds.push_back(name.as_string());
      if (id.as_string() == "bad.ogg")
        return zerv::api::Promise::reject(rt::Value("cannot decode bad.ogg"));
      return zerv::api::Promise::resolve(rt::Value(true));
    };
    vesk::ResourceHooks::audio_uncreate = [this](const rt::Value& name) {
      uncreated.push_back(name.as_string());
    };
    // The failure choices are static, so they are cleared for each test.
    FakeResource::failing.clear();
  }
  void TearDown() override {
    // Promises, hooks and loaders are reached through statics, and resetting them keeps one test's
    // state out of the next.
    zerv::api::Promises::reset();
    vesk::ResourceHooks::reset();
    vesk::Resources::reset_loaders();
  }
  // A parcel whose every report is written to `reports` as "progress:index/total:id",
  // "failed:index/total" and "complete".
  std::shared_ptr<Parcel> make(rt::RecordPtr options) {
    auto p = Parcel::create(options);
    // A progress report without a resource is written as null, and every progress entry ends with
    // @ and the load id.
    p->on(ParcelEvent::progress, vesk::EmitHandler([this](const rt::Value& v) {
            auto r = v.as_record();
            auto res = r->get("resource").object_as<vesk::resource::Resource>();
            reports.push_back("progress:" + std::to_string(r->get("index").as_int()) + "/" +
                              std::to_string(r->get("total").as_int()) + ":" +
                              (res ? res->id : "null") + "@" + r->get("load_id").as_string());
          }));
    p->on(ParcelEvent::failed, vesk::EmitHandler([this](const rt::Value& v) {
            auto r = v.as_record();
            reports.push_back("failed:" + std::to_string(r->get("index").as_int()) + "/" +
                              std::to_string(r->get("total").as_int()) + ":" +
                              r->get("error").as_string());
          }));
    p->on(ParcelEvent::complete,
          vesk::EmitHandler([this](const rt::Value&) { reports.push_back("complete"); }));
    return p;
  }
  std::shared_ptr<vesk::Resources> cache;
  FakeTimer timer;
  std::vector<std::string> reports;
  std::vector<std::string> sounds;
  std::vector<std::string> uncreated;
};

TEST_F(ParcelTest, AnEmptyParcelCompletesAfterTheStartDelay) {
  int completed = 0;
  auto p = make(rt::Record::make(
      {{"id", "empty"}, {"oncomplete", rt::Value(rt::Function([&](const rt::Args&) {
                           ++completed;
                           return rt::Value();
                         }))}}));
  // Creating a parcel registers it with the cache at once, before any load.
  EXPECT_EQ(cache->parcels.size(), 1u);
  p->load();
  EXPECT_EQ(p->state, ParcelState::loading);
  // The pass waits 0.2 s: there is nothing at 0.19 and completion comes at 0.21.
  timer.advance(0.19);
  EXPECT_TRUE(reports.empty());
  timer.advance(0.02);
  EXPECT_EQ(reports, std::vector<std::string>{"complete"});
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(p->state, ParcelState::loaded);
  // With no items, time_to_load is 0.
  EXPECT_EQ(p->time_to_load, 0.0);
}

TEST_F(ParcelTest, ItemsAreSpacedAndReportedInTheOrderTheyFinish) {
  auto p = make(rt::Record::make(
      {{"bytes", items({"b.bin"})}, {"texts", items({"t.txt"})}, {"jsons", items({"j.json"})}}));
  // The load id "first" is carried into each progress report.
  p->load("first");
  timer.advance(0.2);
  // The pass has run: every non-bytes item waits 0 seconds, the bytes item 0.05.
  EXPECT_EQ(p->loaded, (std::vector<std::string>{"b.bin", "t.txt", "j.json"}));
  timer.advance(0.001);
  // At 0.201 the text and JSON items have finished, and the bytes item finishes 0.05 later.
  // Indexes count finishing order, not listing order.
  EXPECT_EQ(reports,
            (std::vector<std::string>{"progress:1/3:t.txt@first", "progress:2/3:j.json@first"}));
  timer.advance(0.05);
  EXPECT_EQ(reports.back(), "complete");
  EXPECT_EQ(reports[2], "progress:3/3:b.bin@first");
  // One load holds one reference on the resource.
  EXPECT_EQ(cache->get("t.txt")->get_ref(), 1);
  EXPECT_TRUE(p->is_loaded("t.txt"));
}

TEST_F(ParcelTest, DuplicateIdsAreReportedAtOnceAndCountTowardsTheTotal) {
  auto p = make(rt::Record::make({{"id", "dup"}, {"texts", items({"a.txt", "a.txt"})}}));
  p->load();
  timer.advance(0.21);
  // The second listing is reported during the pass, before the first has loaded.
  EXPECT_EQ(reports, (std::vector<std::string>{"progress:1/2:null@dup", "progress:2/2:a.txt@dup",
                                               "complete"}));
  // Both listings share one cached resource with a single reference.
  EXPECT_EQ(cache->get("a.txt")->get_ref(), 1);
  // Unloading gives the one reference back once, not once per listing.
  cache->get("a.txt")->set_ref(2);  // another owner holds it too
  // With a second holder's reference the count is 2. Unloading brings it to 1 and keeps the
  // resource cached, while the parcel's loaded list empties.
  p->unload();
  ASSERT_TRUE(cache->has("a.txt"));
  EXPECT_EQ(cache->get("a.txt")->get_ref(), 1);
  EXPECT_TRUE(p->loaded.empty());
  EXPECT_EQ(p->state, ParcelState::unloaded);
}

TEST_F(ParcelTest, ALastItemThatFailsStillCompletesThePass) {
  // missing.json is set to fail in the fake.
  FakeResource::failing["missing.json"] = true;
  std::vector<std::string> failed_ids;
  auto p =
      make(rt::Record::make({{"texts", items({"ok.txt"})},
                             {"jsons", items({"missing.json"})},
                             {"onfailed", rt::Value(rt::Function([&](const rt::Args& a) {
                                failed_ids.push_back(a[0].as_record()->get("error").as_string());
                                return rt::Value();
                              }))}}));
  p->load();
  timer.advance(0.3);
  // A failed item still advances the index, so 2/2 is reached and complete follows.
  EXPECT_EQ(reports,
            (std::vector<std::string>{"progress:1/2:ok.txt@" + p->id,
                                      "failed:2/2:no such file: missing.json", "complete"}));
  EXPECT_EQ(failed_ids, std::vector<std::string>{"no such file: missing.json"});
  // The parcel counts as loaded even though an item failed, and the cached resource records the
  // failure.
  EXPECT_EQ(p->state, ParcelState::loaded);
  EXPECT_EQ(cache->get("missing.json")->state_string(), "failed");
}

TEST_F(ParcelTest, ReportsOfAPassCutShortByUnloadAreIgnored) {
  auto p = make(rt::Record::make({{"bytes", items({"late.bin"})}, {"texts", items({"t.txt"})}}));
  p->load();
  timer.advance(0.2);
  timer.advance(0.001);  // the text item has loaded; the bytes item waits
  EXPECT_EQ(reports.size(), 1u);
  // Unload releases the finished text item, which removes it from the cache.
  p->unload();
  EXPECT_FALSE(cache->has("t.txt"));
  timer.advance(1.0);
  // A second later there is still only one report: the cut-short pass adds nothing.
  EXPECT_EQ(reports.size(), 1u);
  // The bytes item never started, so it took no reference nobody would give back.
  EXPECT_FALSE(cache->has("late.bin"));
  EXPECT_EQ(p->state, ParcelState::unloaded);
  // A pass scheduled before the unload does not run either.
  p->load();
  p->unload();
  timer.advance(1.0);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(ParcelTest, SecondLoadReportsFromTheCacheWithoutNewReferences) {
  auto p = make(rt::Record::make({{"texts", items({"a.txt", "b.txt"})}}));
  p->load();
  timer.advance(0.3);
  reports.clear();
  // Moving the clock shows that start_load takes the second load's time.
  timer.now += 5;
  p->load("again");
  timer.advance(0.2);
  // Items already cached are reported under the new load id, adding no references and no load
  // time.
  EXPECT_EQ(reports, (std::vector<std::string>{"progress:1/2:a.txt@again",
                                               "progress:2/2:b.txt@again", "complete"}));
  EXPECT_EQ(cache->get("a.txt")->get_ref(), 1);
  EXPECT_EQ(p->time_to_load, 0.0);
  EXPECT_EQ(p->start_load, timer.now);
}

TEST_F(ParcelTest, SoundsAreCreatedAndRemovedThroughTheAudioFacade) {
  auto sound = [](const char* id, const char* name) {
    return rt::Value(rt::Record::make({{"id", id}, {"name", name}, {"is_stream", false}}));
  };
  auto p = make(rt::Record::make(
      {{"sounds", rt::Value::array({sound("a.ogg", "click"), sound("bad.ogg", "boom")})}}));
  // Sounds are not among the listed ids, but they count towards the length.
  EXPECT_TRUE(p->get_listed().empty());
  EXPECT_EQ(p->get_length(), 2);
  p->load();
  timer.advance(0.3);
  EXPECT_EQ(sounds, (std::vector<std::string>{"click", "boom"}));
  // The sound that was created reports no resource (null). The rejected one reports the promise's
  // message as a failure.
  EXPECT_EQ(reports, (std::vector<std::string>{"progress:1/2:null@" + p->id,
                                               "failed:2/2:cannot decode bad.ogg", "complete"}));
  // Unloading with true removes every sound by name, the failed one included, and leaves the
  // length at 0.
  p->unload(true);
  EXPECT_EQ(uncreated, (std::vector<std::string>{"click", "boom"}));
  EXPECT_EQ(p->get_length(), 0);
}

TEST_F(ParcelTest, DescriptionsFillTheLists) {
  auto p = Parcel::create();
  p->from_json(rt::json_parse(R"({
    "text": [{"id": "a.txt"}],
    "json": [null, {"id": "b.json"}],
    "textures": [{"id": "t.png", "filter_min": "linear", "clamp_s": "Edge",
                  "load_premultiply_alpha": true},
                 {"id": "u.png", "filter_mag": "nearest", "clamp_s": "mirror",
                  "clamp_t": "repeat"}],
    "fonts": [{"id": "f.fnt", "texture_path": "fonts/"}],
    "shaders": [{"id": "s", "frag_id": "s.frag", "vert_id": "s.vert"}],
    "other": [1]})"));
  // Description keys are singular here ("text", "json"). The null entry is skipped, and the
  // unknown key "other" adds nothing to the listed ids.
  EXPECT_EQ(p->list.texts->size(), 1u);
  EXPECT_EQ(p->list.jsons->size(), 1u);
  EXPECT_EQ(p->get_listed(),
            (std::vector<std::string>{"a.txt", "b.json", "t.png", "u.png", "f.fnt", "s"}));
  // Filter and clamp names become integer codes. "Edge" is not recognised and leaves clamp_s null,
  // as an absent filter_mag is null.
  auto t = (*p->list.textures)[0].as_record();
  EXPECT_EQ(t->get("filter_min").as_int(), 9729);
  EXPECT_TRUE(t->get("clamp_s").is_null());
  EXPECT_TRUE(t->get("filter_mag").is_null());
  EXPECT_TRUE(t->get("load_premultiply_alpha").as_bool());
  // nearest, mirror and repeat each map to a code of their own.
  auto u = (*p->list.textures)[1].as_record();
  EXPECT_EQ(u->get("filter_mag").as_int(), 9728);
  EXPECT_EQ(u->get("clamp_s").as_int(), 33648);
  EXPECT_EQ(u->get("clamp_t").as_int(), 10497);
  EXPECT_EQ(p->get_length(), 6);
}

TEST_F(ParcelTest, ReachableByNameAndListsAreSharedNotCopied) {
  rt::Value texts = items({"a.txt"});
  auto p = Parcel::create(rt::Record::make({{"texts", texts}}));
  // The parcel keeps the caller's array itself, so an item pushed afterwards counts.
  texts.as_array()->push_back(item("b.txt"));
  EXPECT_EQ(p->get_length(), 2);
  std::vector<std::string> heard;
  rt::call(*p, "on", {ParcelEvent::complete, rt::Value(rt::Function([&](const rt::Args&) {
                        heard.push_back("complete");
                        return rt::Value();
                      }))});
  // from_json appends to that shared text list, bringing the length to 3.
  rt::call(*p, "from_json", {rt::json_parse(R"({"text": [{"id": "c.txt"}]})")});
  rt::call(*p, "load", {});
  timer.advance(0.3);
  EXPECT_EQ(heard, std::vector<std::string>{"complete"});
  EXPECT_EQ(rt::get(*p, "length").as_int(), 3);
  // The reflected fields, in their registered order.
  EXPECT_EQ(rt::fields_of(*p),
            (std::vector<std::string>{"system", "id", "list", "loaded", "listed", "length",
                                      "time_to_load", "state", "emitter", "start_load",
                                      "load_time_spacing", "load_start_delay"}));
}

// By name a function is one handler, as a bound method is in C++: connecting it again adds
// nothing, `off` finds it, and `emit` reaches it.
TEST_F(ParcelTest, ByNameHandlersKeepTheirIdentity) {
  auto p = Parcel::create();
  int calls = 0;
  rt::Value handler(rt::Function([&](const rt::Args&) {
    ++calls;
    return rt::Value();
  }));
  rt::call(*p, "on", {ParcelEvent::progress, handler});
  rt::call(*p, "on", {ParcelEvent::progress, handler});
  rt::call(*p, "emit", {ParcelEvent::progress, rt::Value("x")});
  EXPECT_EQ(calls, 1);
  rt::call(*p, "off", {ParcelEvent::progress, handler});
  rt::call(*p, "emit", {ParcelEvent::progress, rt::Value("x")});
  EXPECT_EQ(calls, 1);
}

// Items without an id are reported as failures, so the parcel still completes.
TEST_F(ParcelTest, ItemsWithoutAnIdFailAndThePassCompletes) {
  auto p = make(rt::Record::make({{"texts", rt::Value::array({rt::Value(rt::Record::make())})}}));
  p->load();
  timer.advance(0.3);
  ASSERT_EQ(reports.size(), 2u);
  // Only the prefix is fixed; the error text itself is left to the parcel.
  EXPECT_EQ(reports[0].rfind("failed:1/1:", 0), 0u) << reports[0];
  EXPECT_EQ(reports[1], "complete");
}

TEST_F(ParcelTest, ClassesAreFoundByTheirDottedNames) {
  // Registration has to run before any lookup by name.
  vesk::resource::register_types();
  auto& registry = rt::ClassRegistry::instance();
  for (const char* name :
       {"vesk.resource.Resource", "vesk.resource.TextResource", "vesk.resource.JSONResource",
        "vesk.resource.BytesResource", "vesk.Resources", "vesk.ResourceStats", "vesk.Parcel"})
    EXPECT_NE(registry.find(name), nullptr) << name;
  // create passes the options record to the parcel, which takes its id from it.
  auto parcel = std::dynamic_pointer_cast<Parcel>(
      registry.create("vesk.Parcel", {rt::Value(rt::Record::make({{"id", "named"}}))}));
  ASSERT_NE(parcel, nullptr);
  EXPECT_EQ(parcel->id, "named");
}

}  // namespace
