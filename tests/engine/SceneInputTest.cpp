// Input forwarding from scenes to entities, and callbacks that destroy what runs them.
#include "SceneFixture.h"
#include "engine/core/Events.h"
#include "engine/core/InputEvents.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"

using vesk::EmitHandler;
using vesk::Entity;
using vesk::Ev;

using EntityInput = SceneTest;
using DestructionPolicy = SceneTest;

namespace {
rt::Value mouse() {
  return rt::Value(std::make_shared<vesk::MouseEvent>());
}
}  // namespace

TEST_F(EntityInput, HooksRunOnlyAfterListen) {
  auto e = make("e");
  scene->init();
  take();
  scene->mousedown(mouse());
  EXPECT_TRUE(take().empty());

  EmitHandler h = [this](const rt::Value&) { log.push_back("h"); };
  e->_listen(Ev::mousedown, h);
  e->_listen(Ev::mousedown, h);
  scene->mousedown(mouse());
  EXPECT_EQ(take(), (probe::Log{"e.onmousedown", "h"}));

  e->_unlisten(Ev::mousedown, [](const rt::Value&) {});  // the forwarder goes all the same
  scene->mousedown(mouse());
  EXPECT_TRUE(take().empty());
}

TEST_F(EntityInput, ForwardersIgnoreEntitiesThatAreNotRunning) {
  struct Case {
    const char* what;
    bool active, start, destroy;
  } cases[] = {{"inactive", false, true, false},
               {"not started", true, false, false},
               {"destroyed", true, true, true}};
  for (const auto& c : cases) {
    auto e = make(c.what);
    e->_listen(Ev::mousedown, [this](const rt::Value&) { log.push_back("h"); });
    auto source = e->_find_emit_source();
    if (c.start) {
      e->_init();
      e->_reset();
    }
    e->set_active(c.active);
    if (c.destroy) e->destroy();
    take();
    source->mousedown(mouse());
    EXPECT_TRUE(take().empty()) << c.what;
  }
}

TEST_F(EntityInput, GrandchildFollowsTheNearestAncestorsScene) {
  auto root = make("root");
  auto middle = make("middle", rt::Record::make({{"parent", root}}));
  auto leaf = make("leaf", rt::Record::make({{"parent", middle}}));
  EXPECT_EQ(leaf->_find_emit_source(), scene);
  scene->init();
  leaf->_listen(Ev::mousemove, nullptr, true);  // forwarder only: the override still runs
  take();
  scene->mousemove(mouse());
  EXPECT_EQ(take(), (probe::Log{"leaf.onmousemove"}));

  auto orphan = make("orphan", rt::Record::make({{"no_scene", true}}));
  orphan->_listen(Ev::mousemove, [this](const rt::Value&) { log.push_back("orphan.h"); });
  EXPECT_EQ(orphan->_find_emit_source(), nullptr);
  EXPECT_EQ(orphan->handlers_of(Ev::mousemove)->size(), 1u);
  orphan->destroy();
}

TEST_F(EntityInput, LifecycleAndWindowIdsAreNotForwarded) {
  auto e = make("e");
  e->_listen(Ev::init, [this](const rt::Value&) { log.push_back("h.init"); });
  e->_listen(Ev::window, [this](const rt::Value&) { log.push_back("h.window"); });
  EXPECT_FALSE(scene->has_bindings(Ev::window));
  take();
  scene->init();
  EXPECT_EQ(take(), (probe::Log{"e.init", "h.init", "e.onreset"}));
}

TEST_F(EntityInput, NamedInputPassesNameAndEvent) {
  auto e = make("e");
  scene->init();
  e->_listen(Ev::inputdown, nullptr, true);
  auto record = std::make_shared<vesk::InputEvent>();
  record->name = "jump";
  take();
  scene->inputdown(rt::Value(record));
  EXPECT_EQ(take(), (probe::Log{"e.oninputdown jump"}));
}

// A press handler that destroys its own entity: delivery goes on to the others, and the
// entity lives until its own call returns.
TEST_F(DestructionPolicy, HandlerDestroysItsOwnEntity) {
  auto doomed = make("doomed");
  auto other = make("other");
  scene->init();
  std::weak_ptr<Entity> watch = doomed;
  doomed->_listen(Ev::mousedown, [this, raw = doomed.get()](const rt::Value&) {
    raw->destroy();
    log.push_back(raw->name + ".after destroy");  // still alive here
  });
  other->_listen(Ev::mousedown, [this](const rt::Value&) { log.push_back("other.h"); });
  doomed = nullptr;
  take();
  scene->mousedown(mouse());
  EXPECT_EQ(take(), (probe::Log{"doomed.onmousedown", "doomed.ondestroy", "doomed.after destroy",
                                "other.onmousedown", "other.h"}));
  EXPECT_TRUE(watch.expired());
  scene->update(0.1);
  EXPECT_EQ(take(), (probe::Log{"other.update"}));
}

// A button whose press empties the scene: nobody is called after being destroyed and nothing
// freed is touched.
TEST_F(DestructionPolicy, HandlerEmptiesTheSceneMidDelivery) {
  auto button = make("button");
  auto a = make("a");
  auto b = make("b");
  scene->init();
  button->_listen(Ev::mousedown, [this](const rt::Value&) { scene->empty(); });
  a->_listen(Ev::mousedown, [this](const rt::Value&) { log.push_back("a.h"); });
  b->_listen(Ev::mousedown, [this](const rt::Value&) { log.push_back("b.h"); });
  std::weak_ptr<Entity> wa = a, wb = b, wbutton = button;
  a = b = button = nullptr;
  take();
  scene->mousedown(mouse());
  EXPECT_EQ(take(),
            (probe::Log{"button.onmousedown", "button.ondestroy", "a.ondestroy", "b.ondestroy"}));
  EXPECT_TRUE(wa.expired() && wb.expired() && wbutton.expired());
  EXPECT_EQ(scene->entity_count, 0);
  scene->mousedown(mouse());
  scene->update(0.1);
  EXPECT_TRUE(take().empty());
}

// A queued named event whose listener destroys the entity mid-update stops that entity's pass.
TEST_F(DestructionPolicy, DestroyDuringUpdateStopsTheRestOfThePass) {
  auto e = make("e");
  e->add(component("c"));
  auto child = make("child", rt::Record::make({{"parent", e}}));
  scene->init();
  auto* raw = e.get();
  e->events->listen("close", [raw](const rt::Value&) { raw->destroy(); });
  e->events->queue("close");
  e = nullptr;
  take();
  scene->update(0.1);
  EXPECT_EQ(take(), (probe::Log{"e.update", "child.ondestroy", "c.onremoved", "c.ondestroy",
                                "e.ondestroy"}));
}

// Listeners an entity left on a shared transform or a scene never call into it once freed.
TEST_F(DestructionPolicy, FreedEntitiesAreNeverCalled) {
  auto shared = calvane::Transform::create();
  auto e = make("e", rt::Record::make({{"transform", shared}, {"no_scene", true}}));
  e->add(component("c"));
  auto parent_scene = vesk::Scene::create("held");
  e->set_scene(parent_scene);  // joined by hand, so the scene does not own it
  parent_scene->init();
  e = nullptr;
  take();
  shared->set_pos(calvane::Vector::create(1));
  parent_scene->reset();
  parent_scene->destroy();
  EXPECT_TRUE(take().empty());
}
