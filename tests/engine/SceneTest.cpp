// Scenes: membership, late arrivals, walks, lookups and teardown.
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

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

// Which member a name finds as members are renamed and leave: always the newest that took it.
TEST_F(SceneMembers, ANameFindsItsNewestHolderThroughRenamesAndRemovals) {
  vesk::Debug::trace_hook = [](const rt::Value&, const rt::RecordPtr&) {};
  struct Step {
    char op;  // 'a' add a member named `name`, 'r' rename member `who` to `name`, 'x' remove `who`
    int who;
    std::string name;
  };
  struct Case {
    const char* title;
    std::vector<Step> steps;
    std::vector<std::pair<std::string, int>> finds;  // name, member (-1: nobody)
  } cases[] = {
      {"newest leaves", {{'a', 0, "x"}, {'a', 1, "x"}, {'x', 1, ""}}, {{"x", 0}}},
      {"both leave", {{'a', 0, "x"}, {'a', 1, "x"}, {'x', 1, ""}, {'x', 0, ""}}, {{"x", -1}}},
      {"oldest leaves", {{'a', 0, "x"}, {'a', 1, "x"}, {'a', 2, "x"}, {'x', 0, ""}}, {{"x", 2}}},
      {"middle of three", {{'a', 0, "x"}, {'a', 1, "x"}, {'a', 2, "x"}, {'x', 2, ""}},
       {{"x", 1}}},
      {"newest renamed away",
       {{'a', 0, "x"}, {'a', 1, "x"}, {'r', 1, "y"}},
       {{"x", 0}, {"y", 1}}},
      {"renamed away, then its old name's holder leaves",
       {{'a', 0, "x"}, {'r', 0, "y"}, {'a', 1, "x"}, {'x', 1, ""}},
       {{"x", -1}, {"y", 0}}},
      {"renamed onto a taken name, then leaves",
       {{'a', 0, "x"}, {'a', 1, "y"}, {'r', 1, "x"}, {'x', 1, ""}},
       {{"x", 0}, {"y", -1}}},
      {"renamed back and forth",
       {{'a', 0, "x"}, {'a', 1, "x"}, {'r', 1, "y"}, {'r', 1, "x"}, {'x', 0, ""}},
       {{"x", 1}, {"y", -1}}},
  };
  for (const auto& c : cases) {
    auto s = Scene::create("names");
    std::vector<std::shared_ptr<Entity>> members(3);
    for (const auto& step : c.steps) {
      if (step.op == 'a') {
        members[step.who] = Entity::create(rt::Record::make({{"scene", s}, {"name", step.name}}));
      } else if (step.op == 'r') {
        members[step.who]->set_name(step.name);
      } else {
        EXPECT_TRUE(s->remove(members[step.who])) << c.title;
      }
    }
    for (const auto& [name, who] : c.finds)
      EXPECT_EQ(s->get(name), who < 0 ? nullptr : members[who]) << c.title << ": " << name;
    s->empty();
  }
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

namespace {
// Runs what it is given once, in its next update.
struct Acting : probe::Entity {
  using probe::Entity::Entity;
  std::function<void()> act;
  void update(double dt) override {
    probe::Entity::update(dt);
    if (auto run = std::move(act)) {
      act = nullptr;
      run();
    }
  }
};
}  // namespace

// An update walks the members the scene had when it began, in join order, passing over those
// that left meanwhile; members changed during it (by its own entities, or by an update of the
// scene run from inside it) never end a walk early, repeat an entity or reach a freed one. Only
// the scene holds the entities here.
TEST_F(SceneFrames, AnUpdateWalksTheMembersItBeganWith) {
  using Members = std::vector<std::weak_ptr<Acting>>;
  auto strong = [](const Members& m, size_t i) { return std::static_pointer_cast<Entity>(m[i].lock()); };
  struct Case {
    const char* what;
    size_t actor;
    std::function<void(SceneTest&, const Members&)> act;
    probe::Log expected;
  };
  const Case cases[] = {
      {"nothing changes", 0, nullptr, {"a.update", "b.update", "c.update"}},
      {"a removes b", 0, [&](SceneTest& t, const Members& m) { t.scene->remove(strong(m, 1)); },
       {"a.update", "c.update"}},
      {"a destroys b", 0, [&](SceneTest&, const Members& m) { strong(m, 1)->destroy(); },
       {"a.update", "b.ondestroy", "c.update"}},
      {"a destroys itself", 0, [&](SceneTest&, const Members& m) { strong(m, 0)->destroy(); },
       {"a.update", "a.ondestroy", "b.update", "c.update"}},
      {"a adds d", 0, [](SceneTest& t, const Members&) { t.make("d"); },
       {"a.update", "b.update", "c.update"}},
      {"a removes b and adds it again", 0,
       [&](SceneTest& t, const Members& m) {
         auto b = strong(m, 1);
         t.scene->remove(b);
         t.scene->add(b);
       },
       {"a.update", "b.update", "c.update"}},
      {"c removes a and b", 2,
       [&](SceneTest& t, const Members& m) {
         t.scene->remove(strong(m, 0));
         t.scene->remove(strong(m, 1));
       },
       {"a.update", "b.update", "c.update"}},
      {"a empties the scene", 0, [](SceneTest& t, const Members&) { t.scene->empty(); },
       {"a.update", "a.ondestroy", "b.ondestroy", "c.ondestroy"}},
      {"b updates the scene, where a destroys c", 1,
       [&](SceneTest& t, const Members& m) {
         m[0].lock()->act = [&t, c = m[2]] { c.lock()->destroy(); };
         t.scene->update(0.1);
       },
       {"a.update", "b.update", "a.update", "c.ondestroy", "b.update"}},
  };
  for (const Case& c : cases) {
    scene = Scene::create(c.what);
    vesk::Vesk::scene = scene;
    Members members;
    for (const char* name : {"a", "b", "c"})
      members.push_back(Entity::create<Acting>(rt::Record::make({{"name", name}}), &log));
    scene->init();
    if (c.act) members[c.actor].lock()->act = [this, &c, &members] { c.act(*this, members); };
    take();
    scene->update(0.1);
    EXPECT_EQ(take(), c.expected) << c.what;
    scene->empty();
    scene->update(0.1);  // entities added during the case start and are let go
    scene->empty();
    take();
  }
}

namespace {
// An entity with an update pass of its own around Entity's.
struct OwnPass : Acting {
  using Acting::Acting;
  void _update(double dt) override {
    note("pass");
    Acting::_update(dt);
  }
};
}  // namespace

// The scene's walk holds its members and a parent's walk its children, so an entity may drop
// the last other hold on itself (or its parent) in its own update and still finish it; a class
// with an update pass of its own is updated through it from either walk. Here only the scene
// holds p, and only p holds its children a and b.
TEST_F(SceneFrames, AnEntityMayLetGoOfItselfInItsUpdate) {
  struct Case {
    const char* what;
    std::function<void(Entity& p, Entity& a)> act;  // in a's update
    probe::Log expected;
    bool own_pass = false;  // p and b have an update pass of their own
  };
  const Case cases[] = {
      {"nothing", nullptr, {"p.update", "a.update", "b.update"}},
      {"own passes", nullptr, {"p.pass", "p.update", "a.update", "b.pass", "b.update"}, true},
      {"a leaves its parent", [](Entity&, Entity& a) { a.set_parent(nullptr); },
       {"p.update", "a.update"}},
      {"a destroys itself", [](Entity&, Entity& a) { a.destroy(); },
       {"p.update", "a.update", "a.ondestroy"}},
      {"a destroys its parent", [](Entity& p, Entity&) { p.destroy(); },
       {"p.update", "a.update", "a.ondestroy", "b.ondestroy", "p.ondestroy"}},
      {"a empties the scene", [this](Entity&, Entity&) { scene->empty(); },
       {"p.update", "a.update", "a.ondestroy", "b.ondestroy", "p.ondestroy"}},
  };
  for (const Case& c : cases) {
    auto make_one = [&](const char* name, const rt::RecordPtr& options) -> std::weak_ptr<Acting> {
      options->set("name", name);
      if (c.own_pass) return Entity::create<OwnPass>(options, &log);
      return Entity::create<Acting>(options, &log);
    };
    std::weak_ptr<Acting> p = make_one("p", rt::Record::make());
    std::weak_ptr<Acting> a = Entity::create<Acting>(
        rt::Record::make({{"name", "a"}, {"parent", rt::Value(p.lock())}}), &log);
    std::weak_ptr<Acting> b = make_one("b", rt::Record::make({{"parent", rt::Value(p.lock())}}));
    scene->init();
    scene->update(0.1);  // entities joining a started scene start in its next update
    // by address: a reference taken here would hold them through the act
    if (c.act) a.lock()->act = [&c, pp = p.lock().get(), pa = a.lock().get()] { c.act(*pp, *pa); };
    take();
    scene->update(0.1);
    EXPECT_EQ(take(), c.expected) << c.what;
    scene->empty();
    take();
  }
}

namespace {
// Its activity is its own answer, whatever the flag says.
class OwnActivity : public probe::Entity {
 public:
  using probe::Entity::Entity;
  bool answer = true;
  bool get_active() const override {
    return answer;
  }
};
// The update hook comes from the class between it and Entity.
class InheritedHook : public probe::Entity {
 public:
  using probe::Entity::Entity;
};
// No hook of its own: an update that reaches it shows through its child.
class NoHook : public vesk::Entity {};
}  // namespace

// Whether an entity's class has an update hook or an activity of its own is settled when it is
// made; every way of making it and every source of the answer is heard by both walks (the
// scene's over its members, a parent's over its children).
TEST_F(SceneFrames, TheWalksHearEachClassesOwnHookAndActivity) {
  struct Case {
    const char* what;
    // makes "x" (with `extra` options) and leaves it as the walk should find it
    std::function<std::shared_ptr<Entity>(const rt::RecordPtr& extra)> make_x;
    probe::Log expected;
  };
  auto named = [](const rt::RecordPtr& extra) {
    auto options = extra ? extra : rt::Record::make();
    options->set("name", "x");
    return options;
  };
  const Case cases[] = {
      {"hook from the class between",
       [&](const rt::RecordPtr& extra) { return Entity::create<InheritedHook>(named(extra), &log); },
       {"x.update"}},
      {"own activity says no while the flag says yes",
       [&](const rt::RecordPtr& extra) {
         auto x = Entity::create<OwnActivity>(named(extra), &log);
         x->answer = false;
         return x;
       },
       {}},
      {"own activity says yes while the flag says no",
       [&](const rt::RecordPtr& extra) {
         auto x = Entity::create<OwnActivity>(named(extra), &log);
         x->set_active(false);
         return x;
       },
       {"x.update"}},
      {"no hook, a child with one",
       [&](const rt::RecordPtr& extra) {
         auto x = Entity::create<NoHook>(named(extra));
         Entity::create<probe::Entity>(rt::Record::make({{"name", "c"}, {"parent", rt::Value(x)}}),
                                       &log);
         return x;
       },
       {"c.update"}},
      {"made without create",
       [&](const rt::RecordPtr& extra) {
         auto x = std::make_shared<probe::Entity>(&log);
         x->construct(named(extra));
         return x;
       },
       {"x.update"}},
  };
  for (const Case& c : cases) {
    for (bool as_child : {false, true}) {
      auto parent = as_child ? Entity::create<NoHook>(rt::Record::make({{"name", "p"}})) : nullptr;
      auto x = c.make_x(as_child ? rt::Record::make({{"parent", rt::Value(parent)}}) : nullptr);
      scene->init();
      scene->update(0.1);  // entities joining a started scene start in its next update
      take();
      scene->update(0.1);
      EXPECT_EQ(take(), c.expected) << c.what << (as_child ? ", as a child" : ", as a member");
      scene->empty();
      take();
    }
  }
}
