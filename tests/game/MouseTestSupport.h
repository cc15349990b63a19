#pragma once
// A headless engine core with a screen whose cursor the test moves, a default scene, and a log
// of the pointer events that reach the entities made through the fixture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/Cursor.h"
#include "engine/core/Debug.h"
#include "engine/core/Events.h"
#include "engine/core/InputEvents.h"
#include "engine/core/InputTypes.h"
#include "engine/core/Screen.h"
#include "engine/core/Vesk.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "game/utility/MouseEventHandler.h"
#include "game/utility/ReportOnce.h"
#include "platform/RegisterTypes.h"
#include "platform/timer/Timer.h"
#include "renderer/math/Vector.h"
#include "runtime/Clock.h"
#include "tests/support/PlatformClock.h"

class MouseTest : public ::testing::Test {
 public:
  // "event:entity" for every pointer event, in order.
  std::vector<std::string> log;
  // The payload of each logged event, and its {from, to} as they were when it was fired (the
  // dispatcher rewrites its package in place).
  std::vector<rt::Value> payloads;
  std::vector<std::pair<std::shared_ptr<vesk::Entity>, std::shared_ptr<vesk::Entity>>> fromTo;
  std::shared_ptr<vesk::Core> core;
  std::shared_ptr<vesk::Scene> scene;
  std::vector<std::string> traces;
  double now = 0;

  static constexpr const char* EVENTS[] = {"mouse.on_press", "mouse.on_release", "mouse.on_drag",
                                           "mouse.on_drop",  "mouse.on_enter",   "mouse.on_exit"};

  void SetUp() override {
    zerv::register_types();
    rt::Clock::set_override([this] { return now; });
    testsupport::install_platform_clock();
    core = vesk::Core::create(nullptr, nullptr);
    core->screen = vesk::Screen::create(core.get(), 960, 640);
    scene = vesk::Scene::create("mouse test scene");
    vesk::Vesk::scene = scene;
    vesk::Debug::trace_hook = [this](const rt::Value& v, const rt::RecordPtr&) {
      traces.push_back(v.is_string() ? v.as_string() : "?");
    };
    utility::forgetReports();
    MouseEventHandler::Drop();
  }

  void TearDown() override {
    MouseEventHandler::Drop();
    scene->empty();
    scene = nullptr;
    core->ondestroy();
    core = nullptr;
    vesk::Vesk::reset();
    vesk::Debug::reset();
    utility::forgetReports();
    zerv::api::Timer::reset();
    rt::Clock::reset();
  }

  // A plain entity in the scene whose pointer events go to the log.
  std::shared_ptr<vesk::Entity> entity(const std::string& name) {
    auto e = vesk::Entity::create(rt::Record::make({{"name", name}}));
    watch(e);
    return e;
  }

  void watch(const std::shared_ptr<vesk::Entity>& e) {
    for (const char* event : EVENTS) {
      std::string entry = std::string(event).substr(6) + ":" + e->name;
      e->events->listen(event, [this, entry](const rt::Value& data) {
        log.push_back(entry);
        payloads.push_back(data);
        fromTo.emplace_back(MouseEventHandler::PackageFrom(data),
                            MouseEventHandler::PackageTo(data));
      });
    }
  }

  // Moves the pointer and runs one dispatcher frame.
  void moveTo(double x, double y) {
    core->screen->cursor->set_internal(calvane::Vector::create(x, y));
    MouseEventHandler::OnUpdate(1.0 / 60);
  }

  static std::shared_ptr<vesk::MouseEvent> button(int which, double x, double y) {
    auto e = std::make_shared<vesk::MouseEvent>();
    e->button = which;
    e->x = static_cast<int>(x);
    e->y = static_cast<int>(y);
    e->pos = calvane::Vector::create(x, y);
    return e;
  }
  void press(double x, double y, int which = vesk::MouseButton::left) {
    MouseEventHandler::OnMouseDown(button(which, x, y));
  }
  void release(double x, double y, int which = vesk::MouseButton::left) {
    MouseEventHandler::OnMouseUp(button(which, x, y));
  }

  // The log since the last call.
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(log);
    payloads.clear();
    fromTo.clear();
    return out;
  }
};
