// Entities: options, hierarchy, transform bindings, lifecycle passes and fixed rate.
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include "SceneFixture.h"
#include "engine/core/Events.h"
#include "engine/core/HeldHandler.h"
#include "engine/scene/Components.h"
#include "renderer/math/Matrix.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Spatial.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

using vesk::Entity;

using EntityOptions = SceneTest;
using EntityHierarchy = SceneTest;
using EntityLifecycle = SceneTest;
using EntityFixedRate = SceneTest;

TEST_F(EntityOptions, NoOptionsGivesDefaultNameAndJoinsTheDefaultScene) {
  auto e = Entity::create();
  EXPECT_EQ(e->name, "entity." + e->id);
  EXPECT_FALSE(e->id.empty());
  EXPECT_TRUE(e->get_active());
  EXPECT_EQ(e->get_parent(), nullptr);
  EXPECT_EQ(e->get_scene(), scene);
  EXPECT_EQ(scene->get(e->name), e);
}

TEST_F(EntityOptions, WithoutADefaultSceneJoinsNone) {
  vesk::Vesk::scene = nullptr;
  auto e = Entity::create();
  EXPECT_EQ(e->get_scene(), nullptr);
  EXPECT_EQ(scene->entity_count, 0);
}

TEST_F(EntityOptions, SceneMembershipFollowsTheOptions) {
  auto other = vesk::Scene::create("other");
  auto parent = Entity::create(rt::Record::make({{"no_scene", true}}));
  struct Case {
    const char* what;
    rt::RecordPtr options;
    std::shared_ptr<vesk::Scene> scene;
  } cases[] = {
      {"no_scene true", rt::Record::make({{"no_scene", true}}), nullptr},
      {"no_scene present but false", rt::Record::make({{"no_scene", false}}), scene},
      {"scene option", rt::Record::make({{"scene", other}}), other},
      {"parent wins over scene", rt::Record::make({{"scene", other}, {"parent", parent}}), nullptr},
  };
  for (const auto& c : cases) {
    auto e = Entity::create(c.options);
    EXPECT_EQ(e->get_scene(), c.scene) << c.what;
  }
  ASSERT_EQ(parent->children.size(), 1u);
  EXPECT_EQ(parent->children.back()->get_transform()->get_parent(), parent->transform);
  parent->destroy();
  other->empty();
}

TEST_F(EntityOptions, NamesAndWriteBack) {
  auto plain = rt::Record::make({{"name", "crate"}});
  auto e = Entity::create(plain);
  EXPECT_EQ(e->name, "crate");
  ASSERT_TRUE(plain->has("name_unique"));  // written back as present and false
  EXPECT_EQ(plain->get("name_unique"), rt::Value(false));

  auto unique = Entity::create(rt::Record::make({{"name", "crate"}, {"name_unique", true}}));
  EXPECT_EQ(unique->name, "crate." + unique->id);

  auto nameless = Entity::create(rt::Record::make({{"name_unique", true}}));
  EXPECT_EQ(nameless->name, "entity." + nameless->id);
}

TEST_F(EntityOptions, PositionAndScaleAreCopied) {
  auto pos = calvane::Vector::create(3, 4, 5);
  auto e =
      Entity::create(rt::Record::make({{"pos", pos}, {"scale", calvane::Vector::create(2, 2)}}));
  pos->set_x(100);
  EXPECT_EQ(e->get_pos()->x, 3);
  EXPECT_NE(e->get_pos(), pos);
  EXPECT_EQ(e->get_scale()->x, 2);
}

TEST_F(EntityOptions, RenamingReKeysTheScene) {
  auto e = make("before");
  e->set_name("after");
  EXPECT_EQ(scene->get("before"), nullptr);
  EXPECT_EQ(scene->get("after"), e);
}

TEST_F(EntityHierarchy, ParentTakesTheChildOutOfItsScene) {
  auto parent = make("parent");
  auto child = make("child");
  child->_listen(vesk::Ev::mousedown, [](const rt::Value&) {});
  ASSERT_TRUE(scene->has_bindings(vesk::Ev::mousedown));
  child->set_parent(parent);
  EXPECT_EQ(child->get_scene(), nullptr);
  EXPECT_EQ(scene->get("child"), nullptr);
  scene->_check();
  EXPECT_FALSE(scene->has_bindings(vesk::Ev::mousedown));
  EXPECT_EQ(child->transform->get_parent(), parent->transform);

  child->set_parent(nullptr);
  EXPECT_TRUE(parent->children.empty());
  EXPECT_EQ(child->transform->get_parent(), nullptr);
  EXPECT_EQ(child->get_scene(), nullptr);
}

TEST_F(EntityHierarchy, RefusesACycleBeforeChangingAnything) {
  auto a = make("a");
  auto b = make("b");
  b->set_parent(a);
  EXPECT_THROW(a->set_parent(b), std::invalid_argument);
  EXPECT_THROW(a->set_parent(a), std::invalid_argument);
  EXPECT_EQ(a->get_parent(), nullptr);
  EXPECT_EQ(b->children.size(), 0u);
}

TEST_F(EntityHierarchy, TransformChangesReachComponentsOnlyFromTheBoundTransform) {
  auto e = make("e");
  e->add(component("c"));
  e->get_pos()->set_x(5);  // directly on the vector
  e->set_pos(calvane::Vector::create(1));
  auto other = calvane::Transform::create();
  e->set_transform(other);
  other->set_pos(calvane::Vector::create(2));  // not bound: no notification
  EXPECT_EQ(take(), (probe::Log{"c.attach", "c.onadded", "c.pos", "c.pos"}));
}

TEST_F(EntityLifecycle, PassesRunHookEventComponentsThenChildren) {
  auto root = make("root");
  auto child = make("child", rt::Record::make({{"parent", root}}));
  root->add(component("c1"));
  root->add(component("c2"));
  root->on(vesk::Ev::init, [this](const rt::Value&) { log.push_back("root.ev.init"); });
  root->on(vesk::Ev::reset, [this](const rt::Value&) { log.push_back("root.ev.reset"); });
  root->on(vesk::Ev::update, [this](const rt::Value&) { log.push_back("root.ev.update"); });
  root->events->listen("ping", [this](const rt::Value&) { log.push_back("root.bus.ping"); });
  root->events->queue("ping");
  take();

  root->_init();
  EXPECT_EQ(take(), (probe::Log{"root.init", "root.ev.init", "c1.init", "c2.init", "child.init"}));
  root->_reset();
  EXPECT_EQ(take(), (probe::Log{"root.onreset", "root.ev.reset", "c1.onreset", "c2.onreset",
                                "child.onreset"}));
  root->_update(0.1);  // the update pass emits nothing on the entity
  EXPECT_EQ(take(),
            (probe::Log{"root.update", "root.bus.ping", "c1.update", "c2.update", "child.update"}));
  root->destroy();
  EXPECT_EQ(take(), (probe::Log{"child.ondestroy", "c1.onremoved", "c1.ondestroy", "c2.onremoved",
                                "c2.ondestroy", "root.ondestroy"}));
  EXPECT_TRUE(root->destroyed);
  EXPECT_FALSE(root->inited);
  EXPECT_FALSE(root->started);
  EXPECT_EQ(root->events, nullptr);
  EXPECT_TRUE(root->children.empty());
  EXPECT_EQ(scene->get("root"), nullptr);
  EXPECT_EQ(root->get("c1")->get_entity(), root);  // components keep their entity
}

namespace {
// A bus with a process of its own, counting its passes.
struct CountingBus : vesk::Events {
  int* passes;
  explicit CountingBus(int* p) : passes(p) {}
  void process() override {
    ++*passes;
    vesk::Events::process();
  }
};
}  // namespace

// An update processes the bus the entity has once its own update hook has run: whatever is
// queued by then fires in that update, and a bus of a class of its own is always processed.
TEST_F(EntityLifecycle, AnUpdateProcessesTheBusAsItStandsAfterTheHook) {
  struct Hooked : vesk::Entity {
    std::function<void(vesk::Entity&)> hook;
    void update(double) override {
      if (hook) hook(*this);
    }
  };
  using Step = std::function<void(vesk::Entity&, int*)>;
  const auto listened_bus = [](vesk::Entity& e) {
    auto bus = std::make_shared<vesk::Events>();
    bus->listen("ping", [&e](const rt::Value&) { e.name += "!"; });
    return bus;
  };
  struct Case {
    const char* what;
    Step before;  // before the update
    Step during;  // from the entity's own update hook, in the first update
    int fired, own_passes;
  };
  const std::vector<Case> cases = {
      {"nothing queued", nullptr, nullptr, 0, 0},
      {"queued before", [](vesk::Entity& e, int*) { e.events->queue("ping"); }, nullptr, 1, 0},
      {"queued by the hook", nullptr, [](vesk::Entity& e, int*) { e.events->queue("ping"); }, 1,
       0},
      {"replaced by the hook with a bus holding one", nullptr,
       [&](vesk::Entity& e, int*) {
         auto bus = listened_bus(e);
         bus->queue("ping");
         e.events = bus;
       },
       1, 0},
      {"a bus of its own, nothing queued",
       [](vesk::Entity& e, int* passes) { e.events = std::make_shared<CountingBus>(passes); },
       nullptr, 0, 1},
      {"a bus of its own, one queued",
       [](vesk::Entity& e, int* passes) {
         e.events = std::make_shared<CountingBus>(passes);
         e.events->queue("ping");
       },
       nullptr, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto e = Entity::create<Hooked>();
    e->name = "e";
    e->_init();
    e->_reset();
    int passes = 0;
    if (c.before) c.before(*e, &passes);
    e->events->listen("ping", [raw = e.get()](const rt::Value&) { raw->name += "!"; });
    if (c.during)
      e->hook = [&, once = true](vesk::Entity& self) mutable {
        if (once) c.during(self, &passes);
        once = false;
      };
    e->_update(0.1);
    EXPECT_EQ(e->name, std::string("e") + std::string(c.fired, '!'));
    EXPECT_EQ(passes, c.own_passes);
    e->_update(0.1);  // nothing left queued
    EXPECT_EQ(e->name, std::string("e") + std::string(c.fired, '!'));
    EXPECT_EQ(passes, 2 * c.own_passes);
    e->destroy();
  }
}

// An update that found the bus idle does not look at it again while nothing can have changed
// that; every way a bus can come to hold something, or be another bus, is seen at the next
// update.
TEST_F(EntityLifecycle, ABusFoundIdleIsProcessedOnceItCouldHoldSomething) {
  struct Case {
    const char* what;
    // between the first update (which finds the bus idle) and the next two; `other` is a bus
    // made and given a "ping" before the first update
    std::function<void(Entity& e, const std::shared_ptr<vesk::Events>& other, int* passes)> change;
    int fired, own_passes;
  };
  const Case cases[] = {
      {"nothing", nullptr, 0, 0},
      {"queued on its own bus", [](Entity& e, auto&, int*) { e.events->queue("ping"); }, 1, 0},
      {"queued on another bus", [](Entity&, auto& other, int*) { other->queue("ping"); }, 0, 0},
      {"takes a bus that held one from before",
       [](Entity& e, auto& other, int*) { e.events = other; }, 1, 0},
      {"takes a bus of a class with its own process",
       [](Entity& e, auto&, int* passes) { e.events = std::make_shared<CountingBus>(passes); },
       0, 2},
      {"lets go of its bus, then takes a fresh one of a class with its own process",
       [](Entity& e, auto&, int* passes) {
         e.events = nullptr;
         e.events = std::make_shared<CountingBus>(passes);
       },
       0, 2},
      {"its bus given a copy of a bus holding one",
       [](Entity& e, auto& other, int*) {
         auto listeners = e.events->event_slots;
         *e.events = *other;
         e.events->event_slots = listeners;
       },
       1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto e = Entity::create();
    e->name = "e";
    e->_init();
    e->_reset();
    auto other = std::make_shared<vesk::Events>();
    other->queue("ping");
    int passes = 0;
    e->events->listen("ping", [raw = e.get()](const rt::Value&) { raw->name += "!"; });
    e->_update(0.1);
    e->_update(0.1);
    const vesk::Events* before = e->events.get();
    if (c.change) c.change(*e, other, &passes);
    if (e->events.get() != before)
      e->events->listen("ping", [raw = e.get()](const rt::Value&) { raw->name += "!"; });
    e->_update(0.1);
    e->_update(0.1);
    EXPECT_EQ(e->name, std::string("e") + std::string(c.fired, '!'));
    EXPECT_EQ(passes, c.own_passes);
    e->destroy();
  }
}

TEST_F(EntityLifecycle, UpdateRunsOnlyForActiveInitedStartedLiveEntities) {
  struct Case {
    const char* what;
    bool active, init, reset, destroy;
    bool updates;
  } cases[] = {
      {"started", true, true, true, false, true},
      {"inactive", false, true, true, false, false},
      {"not inited", true, false, true, false, false},
      {"not started", true, true, false, false, false},
      {"destroyed", true, true, true, true, false},
  };
  for (const auto& c : cases) {
    auto e = make(c.what);
    auto child = make(std::string(c.what) + " child", rt::Record::make({{"parent", e}}));
    if (c.init) e->_init();
    if (c.reset) e->_reset();
    e->set_active(c.active);
    if (c.destroy) e->destroy();
    take();
    e->_update(0.1);
    e->_fixed_update();
    probe::Log expected;
    if (c.updates)
      expected = {e->name + ".update", child->name + ".update", e->name + ".onfixedupdate",
                  child->name + ".onfixedupdate"};
    EXPECT_EQ(take(), expected) << c.what;
  }
}

TEST_F(EntityLifecycle, DestroyFromTheParentLeavesTheChildListed) {
  auto parent = make("parent");
  auto child = make("child", rt::Record::make({{"parent", parent}}));
  child->destroy(true);
  EXPECT_EQ(parent->children.size(), 1u);
  child->destroy();
  EXPECT_TRUE(parent->children.empty());
}

TEST_F(EntityLifecycle, SecondDestroyRunsTheHooksAgain) {
  auto e = make("e");
  e->add(component("c"));
  e->destroy();
  take();
  e->destroy();
  EXPECT_EQ(take(), (probe::Log{"c.onremoved", "c.ondestroy", "e.ondestroy"}));
}

// Removing a name that is not attached must not stop the real components from running.
TEST_F(EntityLifecycle, RemovingAMissingComponentKeepsTheOthersRunning) {
  auto e = make("e");
  e->add(component("c"));
  e->_init();
  e->_reset();
  EXPECT_FALSE(e->remove("missing"));
  EXPECT_FALSE(e->remove("missing"));
  EXPECT_EQ(e->add(nullptr), nullptr);
  EXPECT_EQ(e->component_count, 1);
  take();
  e->_update(0.1);
  EXPECT_EQ(take(), (probe::Log{"e.update", "c.update"}));
}

TEST_F(EntityFixedRate, OnlyStartedRootsGetATimer) {
  auto root = make("root");
  auto child = make("child", rt::Record::make({{"parent", root}}));
  root->set_fixed_rate(0.5);  // before start: only stored
  child->set_fixed_rate(0.1);
  EXPECT_EQ(root->fixed_rate_timer, nullptr);
  root->_init();
  root->_reset();
  ASSERT_NE(root->fixed_rate_timer, nullptr);
  EXPECT_EQ(child->fixed_rate_timer, nullptr);
  take();
  now = 0.6;
  zerv::api::Timer::update();
  EXPECT_EQ(take(), (probe::Log{"root.onfixedupdate", "child.onfixedupdate"}));

  root->set_fixed_rate(0);
  EXPECT_EQ(root->fixed_rate_timer, nullptr);
  EXPECT_TRUE(zerv::api::Timer::running_timers().empty());
}

TEST_F(EntityOptions, ByNameWritesGoThroughTheSettersAsProperties) {
  auto e = make("e");
  auto c = component("c");
  e->add(c);
  take();
  EXPECT_TRUE(rt::set(*e, "name", rt::Value("renamed")));
  EXPECT_EQ(scene->get("renamed"), e);
  EXPECT_TRUE(rt::set(*e, "name", rt::Value("quiet"), rt::Access::Plain));
  EXPECT_EQ(scene->get("renamed"), e);  // a plain write skips the scene

  EXPECT_TRUE(rt::set(*c, "pos", rt::Value(calvane::Vector::create(4))));
  EXPECT_EQ(e->get_pos()->x, 4);
  EXPECT_EQ(take(), (probe::Log{"c.pos"}));
  EXPECT_EQ(rt::get(*e, "components").object_as<vesk::components::ComponentMap>(),
            e->get_components());
  EXPECT_EQ(rt::get(*c, "entity").object_as<Entity>(), e);
  EXPECT_TRUE(scene->remove(e));  // found by identity, not by the stale name
  EXPECT_EQ(scene->get("renamed"), nullptr);
}

namespace {
// An entity whose handled method can drop the last reference to it mid-call.
struct Dropping : probe::Entity {
  using probe::Entity::Entity;
  std::function<void()> during;
  int* calls = nullptr;
  bool* readable_after_drop = nullptr;
  bool set_active(bool value) override {
    ++*calls;
    if (during) {
      auto run = std::move(during);
      run();
      *readable_after_drop = name == "e";  // the handler still holds this entity
    }
    return probe::Entity::set_active(value);
  }
};
}  // namespace

// The handlers an entity connects elsewhere (its transform's position, scale and parent lists)
// are called through copies by the walks: each copy acts as the handler, and none calls into an
// entity that is gone.
TEST_F(EntityLifecycle, HeldHandlersFollowTheirEntitysLife) {
  struct Case {
    const char* name;
    bool drop_before;  // the last reference is dropped before the call
    bool drop_during;  // the call drops it
    bool via_copy;
    int calls;
  };
  for (const Case& c : {Case{"alive", false, false, false, 1},
                        Case{"alive, through a copy", false, false, true, 1},
                        Case{"freed before", true, false, false, 0},
                        Case{"freed before, through a copy", true, false, true, 0},
                        Case{"dropped during the call", false, true, true, 1}}) {
    auto e = Entity::create<Dropping>(rt::Record::make({{"name", "e"}, {"no_scene", true}}));
    std::weak_ptr<Dropping> watch = e;
    int calls = 0;
    bool readable = false;
    e->calls = &calls;
    e->readable_after_drop = &readable;
    if (c.drop_during) e->during = [&] { e.reset(); };
    auto h = vesk::held<&Entity::set_active, bool>(e.get());
    if (c.drop_before) e.reset();
    if (c.via_copy) {
      auto copy = h;
      copy(false);
    } else {
      h(false);
    }
    EXPECT_EQ(calls, c.calls) << c.name;
    EXPECT_EQ(readable, c.drop_during) << c.name;
    EXPECT_EQ(watch.expired(), c.drop_before || c.drop_during) << c.name;
  }
}

namespace {
// Hands out one block of memory whenever it is free, as a real allocator reuses a freed block:
// an object made after a freed one lands at the freed one's address.
struct Slot {
  alignas(64) unsigned char bytes[16384];
  bool taken = false;
};
Slot& one_slot() {
  static Slot s;
  return s;
}
template <typename T>
struct OneSlot {
  using value_type = T;
  OneSlot() = default;
  template <typename U>
  OneSlot(const OneSlot<U>&) {}
  T* allocate(std::size_t n) {
    Slot& s = one_slot();
    if (s.taken || n * sizeof(T) > sizeof s.bytes) return std::allocator<T>{}.allocate(n);
    s.taken = true;
    return reinterpret_cast<T*>(s.bytes);
  }
  void deallocate(T* p, std::size_t n) {
    Slot& s = one_slot();
    if (reinterpret_cast<unsigned char*>(p) == s.bytes)
      s.taken = false;
    else
      std::allocator<T>{}.deallocate(p, n);
  }
  template <typename U>
  bool operator==(const OneSlot<U>&) const {
    return true;
  }
};

struct Hearer : Entity {
  int heard = 0;
  void hear(const rt::Value&) { ++heard; }
};
}  // namespace

// A freed entity's handler may stay in an emitter's list (nothing takes it out when the entity
// is freed without being destroyed). A new entity made at its address must still connect the
// same method there, hear the event, and find its own handler again; the freed one's stays
// silent.
TEST_F(EntityLifecycle, AnEntityAtAFreedEntitysAddressConnectsItsOwnHandlers) {
  using V = const rt::Value&;
  auto make = [] {
    auto e = std::allocate_shared<Hearer>(OneSlot<Hearer>{});
    e->construct(rt::Record::make({{"no_scene", true}}));
    return e;
  };
  auto first = make();
  const void* at = first.get();
  scene->on(vesk::Ev::mousemove, vesk::held<&Hearer::hear, V>(first.get()));
  first.reset();
  auto second = make();
  ASSERT_EQ(second.get(), at) << "the freed entity's block was not reused";
  scene->on(vesk::Ev::mousemove, vesk::held<&Hearer::hear, V>(second.get()));
  scene->emit(vesk::Ev::mousemove, rt::Value(1));
  EXPECT_EQ(second->heard, 1);
  EXPECT_TRUE(scene->off(vesk::Ev::mousemove, vesk::held<&Hearer::hear, V>(second.get())));
  scene->emit(vesk::Ev::mousemove, rt::Value(2));
  EXPECT_EQ(second->heard, 1);
}

namespace {
// Hears its own moves besides its components, as a camera or a text does.
struct Heard : probe::Entity {
  using probe::Entity::Entity;
  void set_pos_from_transform(const calvane::VectorPtr& v) override {
    note("heard");
    probe::Entity::set_pos_from_transform(v);
  }
};
// Inherits the override without naming it.
struct HeardToo : Heard {
  using Heard::Heard;
};
}  // namespace

// A move of an entity reaches its components and every other listener on its position, in
// order, the same whether the entity was made by `create` (which knows its class) or built by
// hand: components joining or leaving by any route, even during the move, a class hearing its
// own moves, a destroyed or freed entity.
TEST_F(EntityHierarchy, AMoveReachesTheSameListenersHoweverTheEntityWasMade) {
  using EntityRef = std::shared_ptr<probe::Entity>;
  struct Case {
    const char* what;
    std::function<void(SceneTest&, EntityRef&)> before;  // after the other listener is hooked
    std::function<void(SceneTest&, EntityRef&)> during;  // by the other listener, on x only
    probe::Log expected;
    int kind = 0;  // 0 probe entity, 1 hears its moves, 2 inherits that
  };
  auto add = [](SceneTest& t, EntityRef& e) { e->add(t.component("c")); };
  auto remove = [](SceneTest&, EntityRef& e) { e->remove("c"); };
  const Case cases[] = {
      {"no components", nullptr, nullptr, {"other", "other"}},
      {"a component", add, nullptr, {"c.pos", "other", "c.pos", "other"}},
      {"a component added and removed",
       [&](SceneTest& t, EntityRef& e) { add(t, e), remove(t, e); },
       nullptr,
       {"other", "other"}},
      {"a component put into the list directly",
       [](SceneTest& t, EntityRef& e) { e->get_components()->set("c", t.component("c")); },
       nullptr,
       {"c.pos", "other", "c.pos", "other"}},
      {"a component taken out of the list directly",
       [&](SceneTest& t, EntityRef& e) { add(t, e), e->get_components()->remove("c"); },
       nullptr,
       {"other", "other"}},
      {"a component added during the move",
       nullptr,
       add,
       {"other", "c.attach", "c.onadded", "c.pos", "other"}},
      {"a component removed during the move",
       add,
       remove,
       {"c.pos", "other", "c.onremoved", "c.attach", "other"}},
      {"a destroyed entity with a component",
       [&](SceneTest& t, EntityRef& e) { add(t, e), e->destroy(); },
       nullptr,
       {"other", "other"}},
      {"a freed entity", [](SceneTest&, EntityRef& e) { e.reset(); }, nullptr, {"other", "other"}},
      {"a class hearing its moves", nullptr, nullptr, {"e.heard", "other", "e.heard", "other"}, 1},
      {"a class inheriting that", nullptr, nullptr, {"e.heard", "other", "e.heard", "other"}, 2},
      {"a class hearing its moves, a component",
       add,
       nullptr,
       {"e.heard", "c.pos", "other", "e.heard", "c.pos", "other"},
       1},
  };
  for (const Case& c : cases) {
    for (const bool by_create : {true, false}) {
      auto options = rt::Record::make({{"name", "e"}, {"no_scene", true}});
      EntityRef e;
      if (by_create) {
        e = c.kind == 0   ? Entity::create<probe::Entity>(options, &log)
            : c.kind == 1 ? Entity::create<Heard>(options, &log)
                          : Entity::create<HeardToo>(options, &log);
      } else {
        e = c.kind == 0   ? std::make_shared<probe::Entity>(&log)
            : c.kind == 1 ? std::make_shared<Heard>(&log)
                          : std::make_shared<HeardToo>(&log);
        e->construct(options);
      }
      calvane::TransformPtr transform = e->transform;
      calvane::VectorPtr pos = e->get_pos();
      bool moved = false;
      transform->listen_pos(calvane::Transform::VectorHandler([&](const calvane::VectorPtr&) {
        log.push_back("other");
        if (c.during && !moved) c.during(*this, e);
        moved = true;
      }));
      if (c.before) c.before(*this, e);
      take();
      pos->set_xy(3, 4);
      const char* how = by_create ? "made by create" : "built by hand";
      EXPECT_EQ(take(), c.expected) << c.what << ", " << how;
      EXPECT_EQ(transform->get_world()->matrix->elements[12], 3) << c.what << ", " << how;
      if (e) e->destroy();
    }
  }
}

namespace {
// A probe component that does `act` once, the first time its entity moves.
struct Acting : probe::Component {
  Acting(const std::string& n, probe::Log* l, std::function<void()> a)
      : probe::Component(n, l), act(std::move(a)) {}
  std::function<void()> act;
  void entity_pos_change(const calvane::VectorPtr& v) override {
    probe::Component::entity_pos_change(v);
    if (auto once = std::exchange(act, nullptr)) once();
  }
};
}  // namespace

// Entities with nothing to do on a move (no components, no hook of their own) are passed over
// when nobody else is on their transform's position list; the move still moves the world.
// Whatever changes between two moves, or during one through another entity on the same
// transform, the next move reaches exactly who hears it, in list order.
TEST_F(EntityHierarchy, AMoveNobodyHearsLeavesTheNextOneToWhoeverHearsIt) {
  using EntityRef = std::shared_ptr<probe::Entity>;
  using PosList = rt::HandlerList<const calvane::VectorPtr&>;
  struct Two {
    EntityRef a, b;  // b (when made) shares a's transform and is on its list after a
    calvane::TransformPtr t;
  };
  using Step = std::function<void(SceneTest&, Two&)>;
  struct Case {
    const char* what;
    Step before;   // before the first move
    Step between;  // between the two moves
    probe::Log expected;  // "|" between the moves; a move tells x, then y
    bool two = false;
    bool heard = false;  // a's class hears its own moves
  };
  auto add_a = [](SceneTest& s, Two& e) { e.a->add(s.component("ca")); };
  auto add_b = [](SceneTest& s, Two& e) { e.b->add(s.component("cb")); };
  const probe::Log a_moves = {"ca.pos", "ca.pos", "|", "ca.pos", "ca.pos"};
  const Case cases[] = {
      {"alone, no components", nullptr, nullptr, {"|"}},
      {"alone, a component", add_a, nullptr, a_moves},
      {"a component added between moves",
       nullptr,
       add_a,
       {"|", "ca.attach", "ca.onadded", "ca.pos", "ca.pos"}},
      {"a component removed between moves",
       add_a,
       [](SceneTest&, Two& e) { e.a->remove("ca"); },
       {"ca.pos", "ca.pos", "|", "ca.onremoved", "ca.attach"}},
      {"a component put into the list directly between moves",
       nullptr,
       [](SceneTest& s, Two& e) { e.a->get_components()->set("ca", s.component("ca")); },
       {"|", "ca.pos", "ca.pos"}},
      {"a freed entity", [](SceneTest&, Two& e) { e.a.reset(); }, nullptr, {"|"}},
      {"a component, the entity destroyed between moves",
       add_a,
       [](SceneTest&, Two& e) { e.a->destroy(); },
       {"ca.pos", "ca.pos", "|", "ca.onremoved", "ca.ondestroy", "a.ondestroy"}},
      {"a class hearing its moves",
       nullptr,
       nullptr,
       {"a.heard", "a.heard", "|", "a.heard", "a.heard"},
       false,
       true},
      {"a listener added between moves",
       nullptr,
       [](SceneTest& s, Two& e) {
         e.t->listen_pos([&s](const calvane::VectorPtr&) { s.log.push_back("other"); });
       },
       {"|", "other", "other"}},
      {"the list written back by name, then a component",
       nullptr,
       [&](SceneTest& s, Two& e) {
         auto list = rt::get(*e.t, "_pos_handlers", rt::Access::Plain);
         ASSERT_TRUE(rt::set(*e.t, "_pos_handlers", list, rt::Access::Plain));
         add_a(s, e);
       },
       {"|", "ca.attach", "ca.onadded", "ca.pos", "ca.pos"}},
      {"the list copied into a new one, then a component",
       nullptr,
       [&](SceneTest& s, Two& e) {
         e.t->_pos_handlers = std::make_shared<PosList>(*e.t->_pos_handlers);
         add_a(s, e);
       },
       {"|", "ca.attach", "ca.onadded", "ca.pos", "ca.pos"}},
      {"the list dropped, then a component",
       nullptr,
       [&](SceneTest& s, Two& e) {
         e.t->_pos_handlers = nullptr;
         add_a(s, e);
       },
       {"|", "ca.attach", "ca.onadded"}},
      {"the list emptied, then a component",
       nullptr,
       [&](SceneTest& s, Two& e) {
         e.t->_pos_handlers->clear();
         add_a(s, e);
       },
       {"|", "ca.attach", "ca.onadded"}},
      {"the entity's handler replaced by a listener",
       nullptr,
       [&](SceneTest& s, Two& e) {
         e.t->_pos_handlers = std::make_shared<PosList>();
         e.t->listen_pos([&s](const calvane::VectorPtr&) { s.log.push_back("other"); });
         add_a(s, e);
       },
       {"|", "ca.attach", "ca.onadded", "other", "other"}},
      {"a listener added, then taken off again",
       nullptr,
       [&](SceneTest& s, Two& e) {
         const calvane::Transform::VectorHandler other(
             [&s](const calvane::VectorPtr&) { s.log.push_back("other"); });
         e.t->listen_pos(other);
         e.t->unlisten_pos(other);
         add_a(s, e);
       },
       {"|", "ca.attach", "ca.onadded", "ca.pos", "ca.pos"}},
      {"two, neither with components", nullptr, nullptr, {"|"}, true},
      {"two, the second with a component",
       add_b,
       nullptr,
       {"cb.pos", "cb.pos", "|", "cb.pos", "cb.pos"},
       true},
      {"two, the first's component gives the second one during the move",
       [&](SceneTest& s, Two& e) {
         e.a->add(std::make_shared<Acting>("ca", &s.log, [&s, &e, add_b] { add_b(s, e); }));
       },
       nullptr,
       {"ca.pos", "cb.attach", "cb.onadded", "cb.pos", "ca.pos", "cb.pos", "|", "ca.pos",
        "cb.pos", "ca.pos", "cb.pos"},
       true},
      {"two, the second's component takes the first's away during the move",
       [&](SceneTest& s, Two& e) {
         add_a(s, e);
         e.b->add(std::make_shared<Acting>("cb", &s.log, [&e] { e.a->remove("ca"); }));
       },
       nullptr,
       {"ca.pos", "cb.pos", "ca.onremoved", "ca.attach", "cb.pos", "|", "cb.pos", "cb.pos"},
       true},
  };
  for (const Case& c : cases) {
    auto options = [](const char* name) {
      return rt::Record::make({{"name", name}, {"no_scene", true}});
    };
    Two e;
    e.a = c.heard ? Entity::create<Heard>(options("a"), &log)
                  : Entity::create<probe::Entity>(options("a"), &log);
    e.t = e.a->transform;
    if (c.two) {
      auto b_options = options("b");
      b_options->set("transform", rt::Value(e.t));
      e.b = Entity::create<probe::Entity>(b_options, &log);
    }
    calvane::VectorPtr pos = e.t->get_pos();
    if (c.before) c.before(*this, e);
    take();
    pos->set_xy(3, 4);
    EXPECT_EQ(e.t->get_world()->matrix->elements[12], 3) << c.what;
    log.push_back("|");
    if (c.between) c.between(*this, e);
    pos->set_xy(5, 6);
    EXPECT_EQ(take(), c.expected) << c.what;
    EXPECT_EQ(e.t->get_world()->matrix->elements[13], 6) << c.what;
    if (e.a) e.a->destroy();
    if (e.b) e.b->destroy();
  }
}
