// Resources counted by reference and the cache that keeps, counts and loads them.
#include <gtest/gtest.h>

#include "engine/resources/Parcel.h"
#include "platform/api/DebugError.h"
#include "runtime/Reflect.h"
#include "tests/engine/ResourceTestSupport.h"

using namespace testsupport;
using vesk::ResourceEvent;
using vesk::ResourceState;
using vesk::ResourceType;
using vesk::resource::Resource;

namespace {

// A load that ends only when the test says so (`finish`), as a file read over several frames.
class SlowResource : public vesk::resource::Resource {
 public:
  using Resource::Resource;
  // Static hooks serve one slow load at a time: each reload overwrites them, so they act on the
  // latest load, and TearDown clears them.
  static inline std::function<void()> finish;
  static inline std::function<void(const rt::Value&)> fail;
  bool has_content = false;
  zerv::api::PromisePtr reload() override {
    return run_load([this](const std::function<void()>& loaded,
                           const std::function<void(const rt::Value&)>& failed) {
      // The comma operator sets has_content before loaded() runs, so the content is present when
      // the waiting requests resolve.
      finish = [this, loaded] { has_content = true, loaded(); };
      fail = failed;
    });
  }
};

// A renderer-style kind whose reload says "loading" and then only rejects: it never marks its
// own failure.
class MarklessResource : public vesk::resource::Resource {
 public:
  using Resource::Resource;
  // Static, so it counts loads across instances; the test that uses it sets it to 0 first.
  static inline int loads = 0;
  zerv::api::PromisePtr reload() override {
    ++loads;
    // It reports loading but only rejects and never sets failed, so any failed state seen later
    // comes from the cache.
    set_state(ResourceState::loading);
    return zerv::api::Promise::create(
        [](const zerv::api::PromiseCallback&, const zerv::api::PromiseCallback& reject) {
          reject(rt::Value("bad pixels"));
        });
  }
};

template <class R>
vesk::ResourceLoader loader_of(int32_t type) {
  // The factory writes the given type into the record before creating R, so the resource carries
  // the slot's type. The second function tells the cache whether an entry is of kind R.
  return {[type](const rt::RecordPtr& r) {
            r->set("resource_type", type);
            return Resource::create<R>(r);
          },
          [](const vesk::resource::ResourcePtr& r) {
            return std::dynamic_pointer_cast<R>(r) != nullptr;
          }};
}

class ResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a fresh cache. The hook makes new resources belong to it, which is why
    // get_system() equals cache below.
    cache = std::make_shared<vesk::Resources>();
    vesk::ResourceHooks::set_resources([this] { return cache; });
    // Only text and JSON get loaders here; other kinds get theirs per test.
    vesk::Resources::set_loader(ResourceType::text, fake_loader(ResourceType::text));
    vesk::Resources::set_loader(ResourceType::json, fake_loader(ResourceType::json));
    // FakeResource keeps static failure flags and a load count, so both are cleared for every
    // test.
    FakeResource::failing.clear();
    FakeResource::loads = 0;
  }
  void TearDown() override {
    // Promises, hooks, loaders and the slow hooks are all static, so they are reset to keep one
    // test's state out of the next.
    zerv::api::Promises::reset();
    vesk::ResourceHooks::reset();
    vesk::Resources::reset_loaders();
    SlowResource::finish = nullptr;
    SlowResource::fail = nullptr;
  }
  // Builds a FakeResource of the given type without adding it to the cache.
  std::shared_ptr<FakeResource> make(const std::string& id, int type = ResourceType::unknown) {
    return Resource::create<FakeResource>(rt::Record::make({{"id", id}, {"resource_type", type}}));
  }
  std::shared_ptr<vesk::Resources> cache;
  EventLog log;
};

TEST_F(ResourceTest, ANewResourceReportsOneReferenceAndNoState) {
  log.attach(*cache, {ResourceEvent::any, ResourceEvent::reference, ResourceEvent::loading});
  auto options = rt::Record::make({{"id", "a.txt"}});
  auto r = Resource::create<FakeResource>(options);
  EXPECT_EQ(r->get_state(), ResourceState::unknown);
  EXPECT_EQ(r->get_ref(), 1);
  EXPECT_EQ(r->get_system(), cache);
  // The defaults are written back into the caller's record.
  EXPECT_EQ(options->get("resource_type").as_int(), 0);
  EXPECT_EQ(options->get("system").object_as<vesk::Resources>(), cache);
  // Creating the resource alone logs these two lines, before any load begins.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"1:a.txt", "9:a.txt"}));
  log.lines.clear();
  // Setting the reference to the count it already has, and moving through these states, logs none
  // of the watched events.
  r->set_ref(1);
  for (int s : {ResourceState::listed, ResourceState::invalidated, ResourceState::destroyed})
    r->set_state(s);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(ResourceTest, DestroyCountsDownThenTearsDown) {
  auto r = make("r");
  cache->add(r);
  // With two references the first destroy only counts down and logs two lines, and the resource
  // stays listed.
  r->set_ref(2);
  log.attach(*cache, {ResourceEvent::any, ResourceEvent::dereference, ResourceEvent::unlisted,
                      ResourceEvent::destroyed});
  r->destroy();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"1:r", "10:r"}));
  EXPECT_TRUE(cache->has("r"));
  log.lines.clear();
  // At one reference the destroy tears down fully: it logs six lines, marks the resource destroyed
  // and removes it from the cache.
  r->destroy();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"1:r", "10:r", "1:r", "7:r", "1:r", "8:r"}));
  EXPECT_EQ(r->state_string(), "destroyed");
  EXPECT_FALSE(cache->has("r"));
  log.lines.clear();
  // Destroying an already destroyed resource still counts down, to -1, and logs only the
  // count-down lines.
  r->destroy();
  EXPECT_EQ(r->get_ref(), -1);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"1:r", "10:r"}));

  auto forced = make("f");
  cache->add(forced);
  forced->set_ref(3);
  log.lines.clear();
  // A forced destroy skips the count-down, so the reference count stays 3 while the resource is
  // unlisted and destroyed.
  forced->destroy(true);
  EXPECT_EQ(forced->get_ref(), 3);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"1:f", "7:f", "1:f", "8:f"}));
}

TEST_F(ResourceTest, TextsOfTypeAndStateAndByNameAccess) {
  // Some types have a name and others print as their number; a state with no name reads "unknown".
  EXPECT_EQ(make("x", ResourceType::render_texture)->type_string(), "5");
  EXPECT_EQ(make("x", ResourceType::unknown)->type_string(), "0");
  EXPECT_EQ(make("x", ResourceType::shader)->type_string(), "shader");
  auto r = make("x", ResourceType::text);
  r->set_state(9);
  EXPECT_EQ(r->state_string(), "unknown");
  r->set_state(ResourceState::loaded);
  EXPECT_EQ(r->toString(), "Resource(`x`, text, loaded)");
  // Writing `ref` by name runs the setter.
  log.attach(*cache, {ResourceEvent::reference});
  // Writing by name goes through set_ref, so exactly one reference event is heard.
  rt::set(*r, "ref", rt::Value(5));
  EXPECT_EQ(r->get_ref(), 5);
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(rt::fields_of(*r),
            (std::vector<std::string>{"id", "system", "resource_type", "state", "ref"}));
}

TEST_F(ResourceTest, LoadingTheSameIdTwiceSharesOneResource) {
  log.attach(*cache, {ResourceEvent::any, ResourceEvent::reference, ResourceEvent::listed,
                      ResourceEvent::loading, ResourceEvent::loaded});
  auto first = cache->load_text("a.txt");
  EXPECT_EQ(log.lines, (std::vector<std::string>{"1:a.txt", "9:a.txt", "1:a.txt", "2:a.txt"}));
  // The same id gives the same resource: the reference count goes to 2, the stats count one text,
  // and the resource loads only once.
  auto second = cache->load_text("a.txt");
  EXPECT_EQ(cache->text("a.txt")->get_ref(), 2);
  EXPECT_EQ(cache->stats->texts, 1);
  // Both promises stay pending until the timers settle, even for the second request.
  EXPECT_EQ(first->state, zerv::api::PromiseState::pending);
  EXPECT_EQ(second->state, zerv::api::PromiseState::pending);
  FakeTimer::settle();
  EXPECT_EQ(first->result.object_as<Resource>(), cache->get("a.txt"));
  EXPECT_EQ(second->result.object_as<Resource>(), cache->get("a.txt"));
  EXPECT_EQ(cache->get("a.txt")->get_state(), ResourceState::loaded);
  EXPECT_EQ(FakeResource::loads, 1);
  // A lookup by another kind misses, and fetch of an unknown id answers null.
  EXPECT_EQ(cache->json("a.txt"), nullptr);
  EXPECT_EQ(cache->fetch("missing").is_null(), true);
}

TEST_F(ResourceTest, AFailedLoadIsMarkedFailedAndLoadedAgainWhenAskedFor) {
  FakeResource::failing["bad.txt"] = true;
  log.attach(*cache, {ResourceEvent::failed});
  rt::Value reason;
  auto p = cache->load_text("bad.txt");
  p->then(nullptr, [&](const rt::Value& r) { reason = r; });
  FakeTimer::settle();
  auto r = cache->get("bad.txt");
  EXPECT_EQ(r->get_state(), ResourceState::failed);
  EXPECT_EQ(log.lines, std::vector<std::string>{"5:bad.txt"});
  EXPECT_EQ(reason.as_string(), "no such file: bad.txt");
  // A failed resource stays listed and counted.
  EXPECT_EQ(cache->stats->texts, 1);
  // Asked for again, it is not handed out as loaded: it loads again (and now succeeds).
  FakeResource::failing["bad.txt"] = false;
  // The failed resource is reused, not replaced: the same object r reloads, and its reference
  // count and the load count both reach 2.
  auto again = cache->load_text("bad.txt");
  FakeTimer::settle();
  EXPECT_EQ(again->state, zerv::api::PromiseState::fulfilled);
  EXPECT_EQ(r->get_state(), ResourceState::loaded);
  EXPECT_EQ(r->get_ref(), 2);
  EXPECT_EQ(FakeResource::loads, 2);
}

// A second request while the first load is under way is answered when that load ends, with
// the loaded resource, never at once with one whose content has not arrived; a failure of
// the load fails both.
TEST_F(ResourceTest, ASecondRequestWaitsForTheLoadUnderWay) {
  // A slow load in the bytes slot keeps the first load under way while the second request arrives.
  vesk::Resources::set_loader(ResourceType::bytes, loader_of<SlowResource>(ResourceType::bytes));
  auto first = cache->load_bytes("slow.bin");
  auto second = cache->load_bytes("slow.bin");
  FakeTimer::settle();
  auto r = std::dynamic_pointer_cast<SlowResource>(cache->get("slow.bin"));
  EXPECT_EQ(r->get_state(), ResourceState::loading);
  EXPECT_EQ(first->state, zerv::api::PromiseState::pending);
  EXPECT_EQ(second->state, zerv::api::PromiseState::pending);
  // Only finish() ends the load; the settle before it proved that neither promise resolves on its
  // own.
  SlowResource::finish();
  FakeTimer::settle();
  ASSERT_EQ(second->state, zerv::api::PromiseState::fulfilled);
  auto handed = second->result.object_as<SlowResource>();
  EXPECT_EQ(handed, r);
  EXPECT_TRUE(handed->has_content);
  // Each of the two requests holds a reference.
  EXPECT_EQ(r->get_ref(), 2);
  EXPECT_FALSE(r->pending_load()) << "a settled load is no longer pending";

  cache->load_bytes("slow2.bin");
  auto waiting = cache->load_bytes("slow2.bin");
  rt::Value reason;
  waiting->then(nullptr, [&](const rt::Value& why) { reason = why; });
  FakeTimer::settle();
  // One failure rejects the waiting request with the same reason and leaves the resource failed.
  SlowResource::fail(rt::Value("disk gone"));
  FakeTimer::settle();
  EXPECT_EQ(waiting->state, zerv::api::PromiseState::rejected);
  EXPECT_EQ(reason, rt::Value("disk gone"));
  EXPECT_EQ(cache->get("slow2.bin")->get_state(), ResourceState::failed);
}

// Content carried ahead of need is cached with a load that has not begun: the first request
// through the cache begins it (once, however often it is asked for) and waits for it.
TEST_F(ResourceTest, ADeferredLoadBeginsWhenTheCacheIsFirstAskedAndIsWaitedFor) {
  auto r = make("later.txt", ResourceType::text);
  // The resource is set up by hand as already loading, tracking a promise that only the test
  // fulfills, with a deferred start that does not run until the cache is asked.
  r->set_state(ResourceState::loading);
  cache->add(r);
  auto load = zerv::api::Promise::create(nullptr);
  r->track_load(load);
  int begun = 0;
  r->defer_load([&begun] { ++begun; });
  FakeTimer::settle();
  EXPECT_EQ(begun, 0) << "nothing asked for it yet";

  auto first = cache->load_text("later.txt");
  auto second = cache->load_text("later.txt");
  // Two requests plus a direct demand() still start the deferred load once.
  r->demand();
  FakeTimer::settle();
  EXPECT_EQ(begun, 1);
  EXPECT_EQ(first->state, zerv::api::PromiseState::pending);
  // The state is set to loaded before the tracked promise is fulfilled, so both waiting requests
  // resolve with the resource itself.
  r->set_state(ResourceState::loaded);
  load->onfulfill(rt::Value(std::static_pointer_cast<rt::Object>(r)));
  FakeTimer::settle();
  EXPECT_EQ(first->state, zerv::api::PromiseState::fulfilled);
  EXPECT_EQ(second->result.object_as<Resource>(), r);
  EXPECT_EQ(begun, 1);
}

TEST_F(ResourceTest, AKindThatDoesNotMarkItsFailureEndsFailedEveryTime) {
  MarklessResource::loads = 0;
  vesk::Resources::set_loader(ResourceType::texture,
                              loader_of<MarklessResource>(ResourceType::texture));
  // Without settling, the rejection alone leaves the resource loading; the cache's own handling
  // marks it failed.
  cache->load_texture("t.png");
  FakeTimer::settle();
  auto r = cache->get("t.png");
  EXPECT_EQ(r->get_state(), ResourceState::failed);
  // A failed entry is loaded again when asked for, and this second rejection also ends failed
  // rather than loading.
  auto again = cache->load_texture("t.png");
  FakeTimer::settle();
  EXPECT_EQ(MarklessResource::loads, 2) << "a failed resource is loaded again";
  EXPECT_EQ(again->state, zerv::api::PromiseState::rejected);
  EXPECT_EQ(r->get_state(), ResourceState::failed) << "not left loading";
}

TEST_F(ResourceTest, AnotherKindUnderTheSameIdReplacesTheEntry) {
  cache->load_json("d");
  auto as_json = cache->get("d");
  // A load of another kind under the same id makes a new resource that replaces the map entry,
  // while the stats keep counting both.
  cache->load_text("d");
  auto as_text = cache->get("d");
  EXPECT_NE(as_json, as_text);
  EXPECT_EQ(cache->stats->texts, 1);
  EXPECT_EQ(cache->stats->jsons, 1);
  EXPECT_EQ(cache->stats->total, 2);
  // Tearing down the replaced one leaves the newer entry listed.
  as_json->destroy();
  EXPECT_EQ(cache->get("d"), as_text);
  EXPECT_EQ(cache->stats->jsons, 0);
  EXPECT_EQ(cache->stats->total, 1);
  FakeTimer::settle();
}

TEST_F(ResourceTest, RemovingWhatWasNeverListedLeavesTheCountersAlone) {
  auto listed = make("kept");
  cache->add(listed);
  int unlisted = 0;
  cache->on(ResourceEvent::unlisted, [&](const rt::Value&) { ++unlisted; });
  auto stranger = make("kept");  // same id, never added
  // remove() compares the resource itself, not just its id, so a stranger sharing the id changes
  // nothing and emits nothing.
  EXPECT_FALSE(cache->remove(stranger));
  EXPECT_EQ(cache->stats->total, 1);
  EXPECT_EQ(unlisted, 0);
  EXPECT_EQ(cache->get("kept"), listed);
  EXPECT_TRUE(cache->remove(listed));
  EXPECT_FALSE(cache->remove(listed)) << "a second remove is not counted again";
  EXPECT_EQ(cache->stats->total, 0);
  EXPECT_EQ(unlisted, 1);
}

TEST_F(ResourceTest, StatsTextAndCounting) {
  // The stats text is pinned exactly, including the space before the newline after the texture
  // counts.
  EXPECT_EQ(cache->stats->toString(),
            "Resource Statistics\n\ttotal : 0\n\ttexture : 0 \n\trender texture : 0 \n\tfont : "
            "0\n\tshader : 0\n\ttext : 0\n\tjson : 0\n\tbytes : 0\n\tunknown : 0");
  // A type outside the named ones is added to the total but to no per-kind counter, not even
  // unknown.
  cache->update_stats(make("odd", 9), 1);
  EXPECT_EQ(cache->stats->total, 1);
  EXPECT_EQ(cache->stats->unknown, 0);
  cache->stats->reset();
  EXPECT_EQ(cache->stats->total, 0);
  // Destroying or invalidating an id the cache does not hold answers false.
  EXPECT_FALSE(cache->destroy("missing"));
  EXPECT_FALSE(cache->invalidate("missing"));
}

TEST_F(ResourceTest, InvalidateDropsContentAndKeepsTheListing) {
  cache->load_text("t");
  FakeTimer::settle();
  auto r = std::dynamic_pointer_cast<FakeResource>(cache->get("t"));
  ASSERT_TRUE(r->has_content);
  log.attach(*cache, {ResourceEvent::invalidated});
  // Invalidation drops the content but keeps the listing and the reference count.
  EXPECT_TRUE(cache->invalidate("t"));
  EXPECT_FALSE(r->has_content);
  EXPECT_EQ(r->state_string(), "invalidated");
  EXPECT_EQ(log.lines, std::vector<std::string>{"6:t"});
  EXPECT_TRUE(cache->has("t"));
  EXPECT_EQ(r->get_ref(), 1);
}

TEST_F(ResourceTest, RendererKindsPlugInThroughLoaderSlots) {
  rt::Value reason;
  // With no texture loader installed, the load rejects with a reason naming the id, and nothing is
  // cached.
  cache->load_texture("tex.png")->then(nullptr, [&](const rt::Value& r) { reason = r; });
  FakeTimer::settle();
  EXPECT_NE(reason.as_string().find("tex.png"), std::string::npos);
  EXPECT_FALSE(cache->has("tex.png"));

  rt::RecordPtr seen;
  auto texture = fake_loader(ResourceType::texture);
  vesk::Resources::set_loader(ResourceType::texture, {[&](const rt::RecordPtr& record) {
                                                        // The record is cloned at the moment the loader
                                                        // receives it, to see the exact options the cache
                                                        // passes.
                                                        seen = record->clone();
                                                        return texture.create(record);
                                                      },
                                                      texture.is_kind});
  cache->load_texture("tex.png");
  // keys() lists only the two set entries, while entries() also holds the options passed as nulls.
  EXPECT_EQ(seen->keys(), std::vector<std::string>({"id", "system"}));
  EXPECT_EQ(seen->entries().size(), 7u);  // five options passed on as nulls
  EXPECT_NE(cache->texture("tex.png"), nullptr);
  EXPECT_EQ(cache->stats->textures, 1);
  // The shader request with no options throws DebugError at the call itself instead of returning a
  // rejected promise.
  EXPECT_THROW(cache->load_shader("s", nullptr), zerv::api::DebugError);
  FakeTimer::settle();
}

TEST_F(ResourceTest, LoadsAndTheMapAreReachableByName) {
  rt::Value promise = rt::call(*cache, "load_text", {"n.txt"});
  ASSERT_TRUE(promise.object_as<zerv::api::Promise>());
  FakeTimer::settle();
  EXPECT_EQ(promise.object_as<zerv::api::Promise>()->state, zerv::api::PromiseState::fulfilled);
  // Reading "cache" by name exposes the id map as a record holding the listed resources.
  auto map = rt::get(*cache, "cache");
  ASSERT_TRUE(map.is_record());
  EXPECT_EQ(map.as_record()->get("n.txt").object_as<Resource>(), cache->get("n.txt"));
  EXPECT_THROW(rt::call(*cache, "load_shader", {"s"}), zerv::api::DebugError);
  int heard = 0;
  rt::Value handler(rt::Function([&](const rt::Args&) { return ++heard, rt::Value(); }));
  rt::call(*cache, "on", {ResourceEvent::reference, handler});
  // The same handler registered twice is heard once per event, so one load_json reference gives
  // heard == 1.
  rt::call(*cache, "on", {ResourceEvent::reference, handler});
  rt::call(*cache, "load_json", {"n.json"});
  EXPECT_EQ(heard, 1);
  FakeTimer::settle();
}

TEST_F(ResourceTest, TrackingParcels) {
  std::vector<std::string> seen;
  cache->on(ResourceEvent::cache_tracked,
            vesk::EmitHandler([&](const rt::Value&) { seen.push_back("t"); }));
  cache->on(ResourceEvent::cache_untracked,
            vesk::EmitHandler([&](const rt::Value&) { seen.push_back("u"); }));
  auto parcel = vesk::Parcel::create();
  // One track lists two parcels and emits two tracked events.
  cache->track(parcel);
  EXPECT_EQ(cache->parcels.size(), 2u);
  cache->untrack(parcel);
  cache->untrack(parcel);
  // Untracking three times emits only two untracked events, one for each listed entry, and stops
  // once the list is empty.
  cache->untrack(parcel);
  EXPECT_EQ(seen, (std::vector<std::string>{"t", "t", "u", "u"}));
  EXPECT_TRUE(cache->parcels.empty());
}

}  // namespace
