// Components and the component list.
#include <functional>
#include <utility>

#include "SceneFixture.h"
#include "engine/scene/Components.h"
#include "renderer/math/Matrix.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Spatial.h"
#include "renderer/spatial/Transform.h"

using vesk::Entity;

using ComponentList = SceneTest;

namespace {
// The components' own log entries of two update passes of `e` (the entity's hooks log with a
// dot), the log emptied first.
std::pair<probe::Log, probe::Log> two_update_passes(SceneTest& t, vesk::Entity& e) {
  auto updates = [&t] {
    probe::Log out;
    for (const auto& entry : t.take())
      if (entry.find('.') == std::string::npos) out.push_back(entry);
    return out;
  };
  t.take();
  e._update(0.1);
  probe::Log first = updates();
  e._update(0.1);
  return {first, updates()};
}
}  // namespace

TEST(Component, NameFromOptionsOrAFreshId) {
  struct Case {
    const char* what;
    rt::RecordPtr options;
  } unnamed[] = {{"no options", nullptr},
                 {"no name field", rt::Record::make({{"other", 1}})},
                 {"empty name", rt::Record::make({{"name", ""}})}};
  std::vector<std::string> names;
  for (const auto& c : unnamed) {
    vesk::Component comp(c.options);
    EXPECT_FALSE(comp.name.empty()) << c.what;
    names.push_back(comp.name);
  }
  EXPECT_NE(names[0], names[1]);
  EXPECT_NE(names[1], names[2]);
  vesk::Component named(rt::Record::make({{"name", "mover"}}));
  EXPECT_EQ(named.name, "mover");
  EXPECT_FALSE(named.id.empty());
  EXPECT_NE(named.id, "mover");
}

TEST_F(ComponentList, AddingRunsTheHooksTheEntityHasPassed) {
  struct Case {
    const char* what;
    bool init, reset;
    probe::Log expected;
  } cases[] = {
      {"fresh", false, false, {"c.attach", "c.onadded"}},
      {"inited", true, false, {"c.attach", "c.onadded", "c.init"}},
      {"started", true, true, {"c.attach", "c.onadded", "c.init", "c.onreset"}},
  };
  for (const auto& c : cases) {
    auto e = make(c.what);
    if (c.init) e->_init();
    if (c.reset) e->_reset();
    take();
    e->add(component("c"));
    EXPECT_EQ(take(), c.expected) << c.what;
  }
}

TEST_F(ComponentList, SameNameReplacesInPlace) {
  auto e = make("e");
  auto b1 = component("b");
  auto a = component("a");
  auto b2 = component("b");
  e->add(b1);
  e->add(a);
  e->add(b2);
  auto map = e->get_components();
  EXPECT_EQ(map->_keys, (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(e->get("b"), b2);
  EXPECT_EQ(b1->get_entity(), e);  // replaced silently: no onremoved, link kept
  EXPECT_EQ(e->component_count, 2);
  take();

  EXPECT_TRUE(e->remove("a"));
  EXPECT_EQ(take(), (probe::Log{"a.onremoved", "a.attach"}));
  EXPECT_EQ(a->get_entity(), nullptr);
  EXPECT_FALSE(e->remove("a"));
  EXPECT_TRUE(take().empty());
}

TEST_F(ComponentList, RemovedHookStillSeesTheEntity) {
  auto e = make("e");
  struct Watch : vesk::Component {
    vesk::EntityPtr seen;
    void onremoved() override { seen = get_entity(); }
  };
  auto w = std::make_shared<Watch>();
  e->add(w);
  e->remove(w->name);
  EXPECT_EQ(w->seen, e);
}

TEST_F(ComponentList, LookupsDescendDepthFirst) {
  auto root = make("root");
  auto first = make("first", rt::Record::make({{"parent", root}}));
  auto grandchild = make("grandchild", rt::Record::make({{"parent", first}}));
  auto second = make("second", rt::Record::make({{"parent", root}}));
  auto deep = component("tag");
  auto shallow = component("tag");
  grandchild->add(deep);
  second->add(shallow);

  EXPECT_EQ(root->get("tag"), nullptr);
  EXPECT_EQ(root->get("tag", true), deep);
  EXPECT_FALSE(root->has("tag"));
  EXPECT_EQ(root->get_any("tag"), (std::vector<vesk::ComponentPtr>{nullptr}));
  EXPECT_EQ(root->get_any("tag", true), (std::vector<vesk::ComponentPtr>{deep}));
  EXPECT_EQ(root->get_any("tag", true, false), (std::vector<vesk::ComponentPtr>{deep, shallow}));
}

TEST_F(ComponentList, ComponentActsOnItsEntity) {
  auto e = make("e");
  auto c = component("c");
  e->add(c);
  auto v = calvane::Vector::create(7, 8);
  c->set_pos(v);
  EXPECT_EQ(e->transform->get_pos(), v);
  EXPECT_EQ(c->get_transform(), e->transform);
  take();
  v->set_x(9);  // the very vector is now the entity's position
  EXPECT_EQ(take(), (probe::Log{"c.pos"}));

  auto other = component("other");
  EXPECT_EQ(c->add(other), other);
  EXPECT_TRUE(c->has("other"));
  EXPECT_EQ(c->get("other"), other);
  take();
  c->set_entity(e);  // the same entity: both hooks run all the same
  EXPECT_EQ(take(), (probe::Log{"c.attach"}));

  auto detached = component("loose");
  EXPECT_EQ(detached->get_pos(), nullptr);
  EXPECT_FALSE(detached->remove("x"));
}

TEST_F(ComponentList, ReAddingToAnotherEntityLeavesTheOldListHoldingIt) {
  auto one = make("one");
  auto two = make("two");
  auto c = component("c");
  one->add(c);
  two->add(c);
  EXPECT_EQ(c->get_entity(), two);
  EXPECT_EQ(one->get("c"), c);
}

// An entity with no component passes its transform's changes over; one that gains, loses and
// regains components tells exactly those it has at each change, in list order.
TEST_F(ComponentList, TransformChangesReachTheComponentsPresentAtEachChange) {
  auto e = make("e");
  auto a = component("a"), b = component("b");
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"none yet", [] {}},
      {"a added", [&] { e->add(a); }},
      {"b added", [&] { e->add(b); }},
      {"a removed", [&] { e->remove("a"); }},
      {"b removed", [&] { e->remove("b"); }},
      {"a back", [&] { e->add(a); }},
  };
  const probe::Log expected[] = {{}, {"a.pos"}, {"a.pos", "b.pos"}, {"b.pos"}, {}, {"a.pos"}};
  double x = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    steps[i].second();
    take();
    e->get_pos()->set_x(++x);
    EXPECT_EQ(take(), expected[i]) << steps[i].first;
    EXPECT_EQ(e->transform->get_world()->matrix->at(12), x) << steps[i].first;
  }
}

// An update pass walks the components by position, re-reading the list's length at each step,
// and a component may change the list while it runs. Each case changes it during b's update
// in a list a, b, c; the pass sees the list as it stands at each step, and the next pass runs
// exactly the components then attached, in their order. Components set again under a name
// log with a prime.
TEST_F(ComponentList, UpdatePassesFollowChangesMadeDuringThem) {
  struct Acting : vesk::Component {
    Acting(const std::string& name, std::string tag, probe::Log* log)
        : vesk::Component(rt::Record::make({{"name", name}})), tag(std::move(tag)), log(log) {}
    std::string tag;
    probe::Log* log;
    std::function<void()> act;
    void update(double) override {
      log->push_back(tag);
      if (auto once = std::exchange(act, nullptr)) once();
    }
  };
  using EntityRef = std::shared_ptr<probe::Entity>;
  auto fresh = [this](const std::string& name, const std::string& tag) {
    return std::make_shared<Acting>(name, tag, &log);
  };
  struct Case {
    const char* what;
    std::function<void(EntityRef&)> during_b;
    probe::Log pass, next;
  } cases[] = {
      {"nothing", [](EntityRef&) {}, {"a", "b", "c"}, {"a", "b", "c"}},
      {"adds d", [&](EntityRef& e) { e->add(fresh("d", "d")); }, {"a", "b", "c", "d"},
       {"a", "b", "c", "d"}},
      {"removes c", [](EntityRef& e) { e->remove("c"); }, {"a", "b"}, {"a", "b"}},
      // the keys after it move up one: c takes b's place and the pass has passed it
      {"removes a", [](EntityRef& e) { e->remove("a"); }, {"a", "b"}, {"b", "c"}},
      {"removes itself", [](EntityRef& e) { e->remove("b"); }, {"a", "b"}, {"a", "c"}},
      {"replaces c by name", [&](EntityRef& e) { e->add(fresh("c", "c'")); }, {"a", "b", "c'"},
       {"a", "b", "c'"}},
      {"replaces itself by name", [&](EntityRef& e) { e->add(fresh("b", "b'")); },
       {"a", "b", "c"}, {"a", "b'", "c"}},
      {"removes c and sets it again", [&](EntityRef& e) {
         e->remove("c");
         e->add(fresh("c", "c'"));
       },
       {"a", "b", "c'"}, {"a", "b", "c'"}},
      {"removes a and sets it again", [&](EntityRef& e) {
         e->remove("a");
         e->add(fresh("a", "a'"));
       },
       {"a", "b", "a'"}, {"b", "c", "a'"}},
      {"sets a null component under c", [](EntityRef& e) { e->get_components()->set("c", nullptr); },
       {"a", "b"}, {"a", "b"}},
      {"destroys the entity", [](EntityRef& e) { e->destroy(); }, {"a", "b"}, {}},
      {"swaps in a plain list holding x", [&](EntityRef& e) {
         auto plain = std::make_shared<vesk::components::ComponentMap>(nullptr);
         plain->set("x", fresh("x", "x"));
         e->_components->components = plain;
       },
       {"a", "b", "c"}, {"x"}},
  };
  for (auto& c : cases) {
    auto e = make(c.what);
    auto b = fresh("b", "b");
    e->add(fresh("a", "a"));
    e->add(b);
    e->add(fresh("c", "c"));
    e->_init();
    e->_reset();
    b->act = [&] { c.during_b(e); };
    auto [pass, next] = two_update_passes(*this, *e);
    EXPECT_EQ(pass, c.pass) << c.what;
    EXPECT_EQ(next, c.next) << c.what << ", the next pass";
  }
}

// The update pass passes over components whose class keeps Component's empty `update` (known
// when `Entity::add` sees the class). Every component with an update of its own still runs,
// whichever way it was added: as its class, as a plain base of its class, as a component
// pointer, through another component, into the list directly, or inherited from a class
// with its own. Plain components around them change nothing of what the pass and the next
// one run, also when the running one removes, replaces or swaps them out meanwhile.
TEST_F(ComponentList, TheUpdatePassRunsEveryComponentWithAnUpdateOfItsOwn) {
  struct Plain : vesk::Component {
    explicit Plain(const std::string& name) : vesk::Component(rt::Record::make({{"name", name}})) {}
  };
  struct Acting : Plain {
    Acting(const std::string& name, probe::Log* log) : Plain(name), log(log) {}
    probe::Log* log;
    std::function<void()> act;
    void update(double) override {
      log->push_back(name);
      if (auto once = std::exchange(act, nullptr)) once();
    }
  };
  struct Inheriting : Acting {
    using Acting::Acting;
  };
  using EntityRef = std::shared_ptr<probe::Entity>;
  auto acting = [this](const std::string& name) { return std::make_shared<Acting>(name, &log); };
  auto plain = [](const std::string& name) { return std::make_shared<Plain>(name); };
  auto as_its_class = [&](EntityRef& e) {
    auto b = acting("b");
    e->add(b);
    return b;
  };
  auto nothing = [](EntityRef&) {};
  struct Case {
    const char* what;
    // Adds the component named "b" (which acts during the first pass) between plain "a" and "c".
    std::function<std::shared_ptr<Acting>(EntityRef&)> add_b;
    std::function<void(EntityRef&)> during_b;
    probe::Log pass, next;
  } cases[] = {
      {"added as its class", as_its_class, nothing, {"b"}, {"b"}},
      {"added as a plain base of its class", [&](EntityRef& e) {
         auto b = acting("b");
         e->add(std::shared_ptr<Plain>(b));
         return b;
       }, nothing, {"b"}, {"b"}},
      {"added as a component", [&](EntityRef& e) {
         auto b = acting("b");
         e->add(vesk::ComponentPtr(b));
         return b;
       }, nothing, {"b"}, {"b"}},
      {"added through another component", [&](EntityRef& e) {
         auto b = acting("b");
         e->get("a")->add(b);
         return b;
       }, nothing, {"b"}, {"b"}},
      {"set into the list", [&](EntityRef& e) {
         auto b = acting("b");
         e->get_components()->set("b", b);
         return b;
       }, nothing, {"b"}, {"b"}},
      {"inheriting its update", [&](EntityRef& e) {
         auto b = std::make_shared<Inheriting>("b", &log);
         e->add(b);
         return std::static_pointer_cast<Acting>(b);
       }, nothing, {"b"}, {"b"}},
      {"replacing plain c by an acting one", as_its_class,
       [&](EntityRef& e) { e->add(acting("c")); }, {"b", "c"}, {"b", "c"}},
      {"removing plain a", as_its_class,
       [](EntityRef& e) { e->remove("a"); }, {"b"}, {"b"}},
      {"adding an acting d", as_its_class,
       [&](EntityRef& e) { e->add(acting("d")); }, {"b", "d"}, {"b", "d"}},
      {"replacing itself by a plain one", as_its_class,
       [&](EntityRef& e) { e->add(plain("b")); }, {"b"}, {}},
      {"swapping in a list holding an acting x", as_its_class, [&](EntityRef& e) {
         auto list = std::make_shared<vesk::components::ComponentMap>(nullptr);
         list->set("x", acting("x"));
         e->_components->components = list;
       }, {"b"}, {"x"}},
      {"destroying the entity", as_its_class,
       [](EntityRef& e) { e->destroy(); }, {"b"}, {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto e = make(c.what);
    e->add(plain("a"));
    auto b = c.add_b(e);
    e->add(plain("c"));
    e->_init();
    e->_reset();
    b->act = [&] { c.during_b(e); };
    auto [pass, next] = two_update_passes(*this, *e);
    EXPECT_EQ(pass, c.pass);
    EXPECT_EQ(next, c.next) << "the next pass";
  }
}
