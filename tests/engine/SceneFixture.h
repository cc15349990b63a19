#pragma once
// Entities and components that write their hooks into one shared log, and a fixture whose
// default scene is a plain scene (no engine core) that the test drives by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Ev.h"
#include "engine/core/Vesk.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "platform/RegisterTypes.h"
#include "platform/timer/Timer.h"
#include "runtime/Clock.h"

namespace probe {

using Log = std::vector<std::string>;

class Entity : public vesk::Entity {
 public:
  explicit Entity(Log* l = nullptr) : log(l) {}
  Log* log;
  void init() override { note("init"); }
  void onreset() override { note("onreset"); }
  void update(double) override { note("update"); }
  void onfixedupdate(double) override { note("onfixedupdate"); }
  void ondestroy() override { note("ondestroy"); }
  void onmousedown(const std::shared_ptr<vesk::MouseEvent>&) override { note("onmousedown"); }
  void onmousemove(const std::shared_ptr<vesk::MouseEvent>&) override { note("onmousemove"); }
  void oninputdown(const std::string& n, const std::shared_ptr<vesk::NamedInputEvent>&) override {
    note("oninputdown " + n);
  }
  void note(const std::string& what) {
    if (log) log->push_back(name + "." + what);
  }
};

class Component : public vesk::Component {
 public:
  Component(const std::string& n, Log* l)
      : vesk::Component(rt::Record::make({{"name", n}})), log(l) {}
  Log* log;
  void init() override { note("init"); }
  void onreset() override { note("onreset"); }
  void update(double) override { note("update"); }
  void onfixedupdate(double) override { note("onfixedupdate"); }
  void onadded() override { note("onadded"); }
  void onremoved() override { note("onremoved"); }
  void ondestroy() override { note("ondestroy"); }
  void _attach_entity() override { note("attach"); }
  void entity_pos_change(const calvane::VectorPtr&) override { note("pos"); }
  void entity_parent_change(const calvane::TransformPtr&) override { note("parent"); }
  void note(const std::string& what) { log->push_back(name + "." + what); }
};

}  // namespace probe

class SceneTest : public ::testing::Test {
 public:
  probe::Log log;
  double now = 0;
  std::shared_ptr<vesk::Scene> scene;

  void SetUp() override {
    zerv::register_types();
    rt::Clock::set_override([this] { return now; });
    zerv::api::Timer::reset();
    scene = vesk::Scene::create("test scene");
    vesk::Vesk::scene = scene;
  }

  // Entities made with a `parent` or `scene` option keep that record, which ties them to it
  // until they are destroyed; emptying the scene destroys every member and its children.
  void TearDown() override {
    scene->empty();
    scene = nullptr;
    vesk::Vesk::reset();
    vesk::Debug::reset();
    zerv::api::Timer::reset();
    rt::Clock::reset();
  }

  // A probe entity named `name` (unique names keep the log readable), made with `extra`
  // options besides the name.
  std::shared_ptr<probe::Entity> make(const std::string& name, rt::RecordPtr extra = nullptr) {
    auto options = extra ? extra : rt::Record::make();
    options->set("name", name);
    return vesk::Entity::create<probe::Entity>(options, &log);
  }

  std::shared_ptr<probe::Component> component(const std::string& name) {
    return std::make_shared<probe::Component>(name, &log);
  }

  // The log since the last call.
  probe::Log take() {
    probe::Log out;
    out.swap(log);
    return out;
  }
};
