// Scenes: membership, late arrivals, walks, lookups and teardown.
#include <stdexcept>

#include "SceneFixture.h"
#include "runtime/Regex.h"

using vesk::Entity;
using vesk::Scene;

using SceneMembers = SceneTest;
using SceneFrames = SceneTest;

TEST_F(SceneMembers, NullEntitiesAreRefusedBeforeAnythingChanges) {
  try {
    scene->add(nullptr);
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "can't put entity in a scene if the entity is null.");
  }
  try {
    scene->remove(nullptr);
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "can't remove entity from a scene if the entity is null.");
  }
  EXPECT_FALSE(scene->_has_changed);
  EXPECT_EQ(scene->entity_count, 0);
}

TEST_F(SceneMembers, UntitledNameAndText) {
  auto s = Scene::create();
  EXPECT_EQ(s->name, "untitled scene");
  EXPECT_EQ(s->toString(), "vesk Scene: untitled scene / 0 entities / id: " + s->id);
}

// Two members with one name: both stay members, removing one never takes the other out.
TEST_F(SceneMembers, DuplicateNamesKeepBothMembers) {
  std::vector<std::string> lines;
  vesk::Debug::trace_hook = [&lines](const rt::Value& v, const rt::RecordPtr&) {
    lines.push_back(v.as_string());
  };
  auto first = make("twin");
  auto second = make("twin");
  EXPECT_EQ(scene->get_length(), 1);
  EXPECT_EQ(scene->entity_count, 2);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"twin\""), std::string::npos);
  EXPECT_EQ(scene->get("twin"), second);

  EXPECT_TRUE(scene->remove(first));
  EXPECT_EQ(scene->get("twin"), second);
  EXPECT_EQ(scene->entity_count, 1);
  EXPECT_EQ(second->get_scene(), scene);

  auto third = make("twin");
  EXPECT_TRUE(scene->remove(third));  // the newer leaves; the name finds the older again
  EXPECT_EQ(scene->get("twin"), second);
}

TEST_F(SceneMembers, RemovingAStrangerFailsButMarksTheChange) {
  auto other = Scene::create("other");
  auto e = Entity::create(rt::Record::make({{"scene", other}}));
  scene->_has_changed = false;
  EXPECT_FALSE(scene->remove(e));
  EXPECT_TRUE(scene->_has_changed);
  EXPECT_EQ(e->get_scene(), other);
  other->empty();
}

TEST_F(SceneMembers, NamedLikeMatchesTheUniqueNameForm) {
  auto unique = Entity::create(rt::Record::make({{"name", "sprite"}, {"name_unique", true}}));
  make("sprite");
  make("sprites.3");
  std::vector<vesk::EntityPtr> found;
  scene->get_named_like("sprite", found);
  EXPECT_EQ(found, (std::vector<vesk::EntityPtr>{unique}));
  std::vector<vesk::EntityPtr> untouched;
  EXPECT_THROW(scene->get_named_like("(", untouched), rt::RegexError);
  EXPECT_TRUE(untouched.empty());
}

TEST_F(SceneFrames, InitPassesRepeatUntilNoEntityIsAdded) {
  struct Spawner : probe::Entity {
    using probe::Entity::Entity;
    SceneTest* test = nullptr;
    void init() override {
      probe::Entity::init();
      if (test) {
        test->make("spawn1");
        test->make("spawn2");
      }
    }
  };
  auto s = Entity::create<Spawner>(rt::Record::make({{"name", "spawner"}}), &log);
  s->test = this;
  scene->init();
  EXPECT_EQ(take(), (probe::Log{"spawner.init", "spawn1.init", "spawn2.init", "spawner.onreset",
                                "spawn1.onreset", "spawn2.onreset"}));
  EXPECT_TRUE(scene->inited);
  EXPECT_TRUE(scene->started);
}

TEST_F(SceneFrames, LateArrivalsStartAtTheNextUpdate) {
  scene->init();
  scene->on(vesk::Ev::update, [this](const rt::Value&) { log.push_back("scene.ev.update"); });
  auto late = make("late");
  auto gone = make("gone");
  auto killed = make("killed");
  scene->remove(gone);  // removed, not destroyed: still started by the next update
  killed->destroy();    // destroyed in the frame it was added: never started
  take();
  scene->update(0.1);
  EXPECT_EQ(take(), (probe::Log{"late.init", "gone.init", "late.onreset", "gone.onreset",
                                "scene.ev.update", "late.update"}));
}

TEST_F(SceneFrames, InactiveEntitiesAreSkipped) {
  auto e = make("e");
  scene->init();
  e->set_active(false);
  scene->on(vesk::Ev::update, [this](const rt::Value&) { log.push_back("scene.ev.update"); });
  take();
  scene->update(0.1);
  EXPECT_EQ(take(), (probe::Log{"scene.ev.update"}));
}

TEST_F(SceneFrames, AChildIsUpdatedOnceThroughItsParent) {
  auto parent = make("parent");
  auto child = make("child");
  scene->init();
  child->set_parent(parent);
  take();
  scene->update(0.1);
  EXPECT_EQ(take(), (probe::Log{"parent.update", "child.update"}));
}

TEST_F(SceneFrames, EmptyDestroysEveryMember) {
  auto a = make("a");
  auto b = make("b");
  scene->init();
  take();
  scene->empty();
  EXPECT_EQ(take(), (probe::Log{"a.ondestroy", "b.ondestroy"}));
  EXPECT_EQ(scene->entity_count, 0);
  EXPECT_EQ(scene->get_length(), 0);
  EXPECT_TRUE(a->destroyed);
}
