/*
 * Shared fixture for the core tests. HeadlessCore::SetUp resets the platform statics, installs spy
 * service factories and a clock driven by hand, and creates the core with a logging game. start()
 * replays the platform's configure-then-ready sequence, and pass() replays one frame. Every spy
 * appends to the single `log`, so a test can assert the exact interleaving of service calls,
 * emitted events and game hooks. `watch` adds core emissions to that log and `only` filters it.
 * TearDown destroys the core and restores the statics, so no test sees another's state.
 */
#pragma once
// A headless engine core (a platform object without a window) whose services are spies that
// record their calls in one shared log, and a game that records its hooks there too. Time is
// the runtime clock's override, moved by hand.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Audio.h"
#include "engine/core/Core.h"
#include "engine/core/Debug.h"
#include "engine/core/Events.h"
#include "engine/core/Game.h"
#include "engine/core/IO.h"
#include "engine/core/Input.h"
#include "engine/core/Physics.h"
#include "engine/core/Timer.h"
#include "engine/core/Vesk.h"
#include "engine/core/VeskApp.h"
#include "engine/resources/ResourceHooks.h"
#include "platform/RegisterTypes.h"
#include "platform/Zerv.h"
#include "platform/input/ModState.h"
#include "platform/api/Promises.h"
#include "platform/timer/Timer.h"
#include "runtime/Clock.h"

// A single default modifier state shared by every key event the tests send.
inline const zerv::types::ModState& no_mods() {
  static const zerv::types::ModState none{};
  return none;
}

namespace spy {

using Log = std::vector<std::string>;

// One spy per service: init, process and destroy are logged under the service's name.
template <typename Base>
class Service : public Base {
 public:
  // The log is only pointed to, not owned. The fixture's `log` member is declared before `core`,
  // so it outlives every spy.
  Service(vesk::Core* core, std::string name, Log* log) : Base(core), _name(std::move(name)), _log(log) {}
  void init() override {
    // The entry is written before Base::init runs, so it comes ahead of anything the base does
    // during init.
    _log->push_back(_name + ".init");
    Base::init();
  }
  // IO has neither; for it these are unused.
  void process() {
    _log->push_back(_name + ".process");
    // The call is forwarded only when Base has process(); for any other base only the log entry is
    // made.
    if constexpr (requires(Base& b) { b.process(); }) Base::process();
  }
  void destroy() {
    _log->push_back(_name + ".destroy");
    if constexpr (requires(Base& b) { b.destroy(); }) Base::destroy();
  }

 private:
  std::string _name;
  Log* _log;
};

class EventsSpy : public vesk::Events {
 public:
  // Unlike Service, this spy is built from the log alone and is given no core.
  explicit EventsSpy(Log* log) : _log(log) {}
  void process() override {
    _log->push_back("events.process");
    Events::process();
  }
  void destroy() override {
    _log->push_back("events.destroy");
    Events::destroy();
  }

 private:
  Log* _log;
};

class Game : public vesk::Game {
 public:
  // Every hook appends "game.<hook>" to the shared log. Named-input hooks append the input name as
  // well, for example "game.oninputdown jump".
  explicit Game(Log* log) : _log(log) {}
  // Runs inside ready() after its log entry, so a test can act while the game is getting ready,
  // for example by requesting a shutdown.
  std::function<void()> on_ready;
  rt::RecordPtr config(rt::RecordPtr c) override {
    _log->push_back("game.config");
    // Returns the record it was given unchanged, so the engine's own defaults decide the
    // configuration.
    return c;
  }
  void ready() override {
    _log->push_back("game.ready");
    if (on_ready) on_ready();
  }
  void update(double dt) override { _log->push_back("game.update"); }
  void ondestroy() override { _log->push_back("game.ondestroy"); }
  void onevent(const rt::RecordPtr&) override { _log->push_back("game.onevent"); }
  void oninputdown(const std::string& name, const std::shared_ptr<vesk::NamedInputEvent>&) override {
    _log->push_back("game.oninputdown " + name);
  }
  void oninputup(const std::string& name, const std::shared_ptr<vesk::NamedInputEvent>&) override {
    _log->push_back("game.oninputup " + name);
  }
  void onkeydown(const std::shared_ptr<vesk::KeyEvent>&) override { _log->push_back("game.onkeydown"); }
  void onkeyup(const std::shared_ptr<vesk::KeyEvent>&) override { _log->push_back("game.onkeyup"); }
  void ontextinput(const std::shared_ptr<vesk::TextEvent>&) override {
    _log->push_back("game.ontextinput");
  }
  void onmousedown(const std::shared_ptr<vesk::MouseEvent>&) override {
    _log->push_back("game.onmousedown");
  }
  void onmouseup(const std::shared_ptr<vesk::MouseEvent>&) override { _log->push_back("game.onmouseup"); }
  void onmousemove(const std::shared_ptr<vesk::MouseEvent>&) override {
    _log->push_back("game.onmousemove");
  }
  void onmousewheel(const std::shared_ptr<vesk::MouseEvent>&) override {
    _log->push_back("game.onmousewheel");
  }
  void ontouchdown(const std::shared_ptr<vesk::TouchEvent>&) override {
    _log->push_back("game.ontouchdown");
  }
  void ontouchup(const std::shared_ptr<vesk::TouchEvent>&) override { _log->push_back("game.ontouchup"); }
  void ontouchmove(const std::shared_ptr<vesk::TouchEvent>&) override {
    _log->push_back("game.ontouchmove");
  }
  void ongamepadaxis(const std::shared_ptr<vesk::GamepadEvent>&) override {
    _log->push_back("game.ongamepadaxis");
  }
  void ongamepaddown(const std::shared_ptr<vesk::GamepadEvent>&) override {
    _log->push_back("game.ongamepaddown");
  }
  void ongamepadup(const std::shared_ptr<vesk::GamepadEvent>&) override {
    _log->push_back("game.ongamepadup");
  }
  void ongamepaddevice(const std::shared_ptr<vesk::GamepadEvent>&) override {
    _log->push_back("game.ongamepaddevice");
  }
  void onwindowmoved(const rt::RecordPtr&) override { _log->push_back("game.onwindowmoved"); }
  void onwindowresized(const rt::RecordPtr&) override { _log->push_back("game.onwindowresized"); }
  void onwindowsized(const rt::RecordPtr&) override { _log->push_back("game.onwindowsized"); }
  void onwindowminimized(const rt::RecordPtr&) override {
    _log->push_back("game.onwindowminimized");
  }
  void onwindowrestored(const rt::RecordPtr&) override { _log->push_back("game.onwindowrestored"); }

 private:
  Log* _log;
};

inline vesk::CoreServices spies(Log* log) {
  // Starts from the defaults, so any service not replaced below keeps its normal factory. Each
  // lambda captures the log pointer, not the log itself.
  vesk::CoreServices s = vesk::CoreServices::defaults();
  s.debug = [log](vesk::Core& c) { return std::make_shared<Service<vesk::Debug>>(&c, "debug", log); };
  s.io = [log](vesk::Core& c) { return std::make_shared<Service<vesk::IO>>(&c, "io", log); };
  s.timer = [log](vesk::Core& c) { return std::make_shared<Service<vesk::Timer>>(&c, "timer", log); };
  s.events = [log](vesk::Core&) { return std::make_shared<EventsSpy>(log); };
  s.audio = [log](vesk::Core& c) { return std::make_shared<Service<vesk::Audio>>(&c, "audio", log); };
  s.input = [log](vesk::Core& c) { return std::make_shared<Service<vesk::Input>>(&c, "input", log); };
  s.physics = [log](vesk::Core& c) {
    return std::make_shared<Service<vesk::Physics>>(&c, "physics", log);
  };
  return s;
}

}  // namespace spy

// The platform object as the tests need it: its shutdown ends the host without native calls.
class TestZerv : public zerv::Zerv {
 public:
  // Counts shutdown calls, so tests can check that repeated requests end the program once.
  int shutdowns = 0;
  void shutdown() override {
    ++shutdowns;
    // Without a host there is nothing to end. TearDown clears `host` so that later shutdowns skip
    // this call.
    if (host) host->ondestroy();
  }
};

// Owns the platform object, the game and the core for one test; every static is reset after.
class HeadlessCore : public ::testing::Test {
 protected:
  spy::Log log;
  double now = 0;
  std::shared_ptr<TestZerv> zerv;
  std::shared_ptr<spy::Game> game;
  std::shared_ptr<vesk::Core> core;

  void SetUp() override {
    // Types are registered and the statics, promises and timers are reset before anything is
    // created, so state left by an earlier test cannot leak in.
    zerv::register_types();
    zerv::Zerv::reset_statics();
    zerv::api::Promises::reset();
    zerv::api::Timer::reset();
    // The clock returns `now`, so time moves only when pass() advances it.
    rt::Clock::set_override([this] { return now; });
    // Installed before the core is created, so the core's services come from the spies and write
    // to this test's log.
    vesk::Core::services = spy::spies(&log);
    zerv = std::make_shared<TestZerv>();
    game = std::make_shared<spy::Game>(&log);
    core = vesk::Core::create(game, vesk::VeskApp::engine_config());
  }

  // What the platform does at start-up without a window: configuration, then ready.
  void start(bool has_loop = true) {
    // `has_loop` false makes the core shut down on the first pass after ready.
    zerv->zerv_config = rt::Record::make({{"has_loop", has_loop}});
    core->app = zerv.get();
    // The link runs both ways: the core reaches the platform through `app`, and TestZerv::shutdown
    // ends the core through `host`.
    zerv->host = core;
    // An empty record goes through configuration, which logs "game.config" before ready brings up
    // the services.
    core->config(rt::Record::make());
    core->ready();
  }

  // One platform pass: due timers, deferred calls, then the core's update.
  void pass(double dt = 1.0 / 60.0) {
    // The clock moves before timers are updated, so timers due at the new time fire in this pass.
    now += dt;
    zerv::api::Timer::update();
    zerv->cycle_next_queue();
    core->update(dt);
  }

  void TearDown() override {
    // Destruction runs while the core is still linked to the platform. A second call does nothing
    // (CoreTest checks this), so a test that already destroyed the core is unaffected.
    if (core) core->ondestroy();
    if (zerv) zerv->host = nullptr;
    core = nullptr;
    game = nullptr;
    zerv = nullptr;
    // The facade and debug statics are reset only after the core is gone, because its destroy path
    // still uses them.
    vesk::Vesk::reset();
    vesk::Debug::reset();
    vesk::Core::services = vesk::CoreServices::defaults();
    vesk::ResourceHooks::reset();
    zerv::api::Timer::reset();
    zerv::Zerv::reset_statics();
    zerv::api::Promises::reset();
    rt::Clock::reset();
  }

  // Records the core's emissions of an id in the log as "ev.<name>".
  void watch(int id, const std::string& name) {
    // The name is captured by value, because the handler can outlive this call.
    core->on(id, [this, name](const rt::Value&) { log.push_back("ev." + name); });
  }

  // The entries of the log that start with one of the prefixes, in order.
  spy::Log only(std::initializer_list<const char*> prefixes) const {
    spy::Log out;
    for (const auto& entry : log)
      for (const char* p : prefixes)
        if (entry.rfind(p, 0) == 0) out.push_back(entry);
    return out;
  }
};
