#pragma once
// The real program played by a script, for the display tests that look at whole screens: the
// engine started as the program starts it, with the real game, window, asset pack, screens and
// loading screen, on Xvfb with Mesa. Time is the game's own: the engine's clock moves one fixed
// step every frame, so captions, slides and waits end at known frames however slowly the
// software renderer draws. Every gesture goes in where the platform's input goes in (the core's
// mouse hooks), so the game's own pointer handling does the rest.
//
// A script is a row of steps, each asked once a frame until it says it is done; pictures are
// read back from the frame just drawn.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/States.h"
#include "engine/core/Vesk.h"
#include "engine/visuals/Visual.h"
#include "game/Main.h"
#include "engine/scene/Scene.h"
#include "game/utility/BoundsReport.h"
#include "platform/Zerv.h"
#include "platform/windowing/Window.h"
#include "runtime/Clock.h"
#include "tests/support/Picture.h"

namespace testsupport {

// What a script saw; the tests read it once the program has ended.
struct ScriptSeen {
  std::string failure;  // the step the script was stuck at, or an error raised in it
  std::vector<std::string> done;
  std::map<std::string, Picture> pictures;  // every picture taken, by name
};

class ScriptedGame : public Main {
 public:
  // Game seconds per engine frame.
  static constexpr double STEP = 1.0 / 20;
  // Game seconds the script may take from `countsFrom` before the test gives up on the step
  // it is at.
  static constexpr double PATIENCE = 90;
  // Real time the whole run may take, loading included, before the test gives up.
  static constexpr std::chrono::seconds REAL_PATIENCE{400};

  // A window of `width` by `height` (0: the configuration's own).
  ScriptedGame(ScriptSeen& seen, int width = 0, int height = 0)
      : _seenBase(seen), _width(width), _height(height) {}

  // Shared with the clock override, which may be read after the game is gone.
  const std::shared_ptr<double> gameTime = std::make_shared<double>(0);

  rt::RecordPtr config(rt::RecordPtr config) override {
    config = Main::config(config);
    if (_width > 0) {
      auto window = config->get("window").as_record();
      window->set("width", _width);
      window->set("height", _height);
    }
    return config;
  }

  void ready() override {
    Main::ready();
    // From here on every clock of the engine (frame steps, tweens, timers) reads game time,
    // which moves one step a frame.
    rt::Clock::set_override([time = gameTime] { return *time; });
    *gameTime = rt::Clock::now();
    vesk::Vesk::set_fixed_delta(STEP);
    _started = std::chrono::steady_clock::now();
    buildScript();
  }

  void update(double dt) override {
    *gameTime += STEP;
    Main::update(dt);
    if (_step >= _steps.size()) return;
    // Loading takes what real time it takes; the patience counts from the script's start.
    if (countsFrom()) _clock += dt;
    try {
      const bool outOfTime = std::chrono::steady_clock::now() - _started > REAL_PATIENCE;
      if (_clock > PATIENCE || outOfTime) {
        _seenBase.failure = "stuck at: " + _steps[_step].what;
        _step = _steps.size();
      } else if (_steps[_step].done()) {
        _seenBase.done.push_back(_steps[_step].what);
        ++_step;
        _since = 0;
      } else {
        _since += dt;
      }
    } catch (const std::exception& e) {
      _seenBase.failure = _steps[_step].what + ": " + e.what();
      _step = _steps.size();
    }
    if (_step >= _steps.size()) vesk::Vesk::shutdown();
  }

  void onpostrender() override {
    if (!_capture) return;
    auto& window = *vesk::Vesk::core->app->window;
    *_capture = Picture::readFrame(window.width, window.height);
    _capture = nullptr;
  }

 protected:
  struct Step {
    std::string what;
    std::function<bool()> done;
  };

  virtual void buildScript() = 0;
  // Whether the patience clock runs yet (the script's first screen is up).
  virtual bool countsFrom() const { return true; }

  template <class State>
  std::shared_ptr<State> current() const {
    if (!m_screenStates || !m_screenStates->current_state) return nullptr;
    return std::dynamic_pointer_cast<State>(m_screenStates->current_state);
  }
  // The scene's entity of that name, or given that name and made unique.
  static std::shared_ptr<vesk::Entity> entityNamed(const std::string& name) {
    auto scene = vesk::Vesk::scene;
    if (!scene) return nullptr;
    if (auto found = scene->get(name)) return found;
    for (const auto& entity : scene->_members)
      if (entity && !entity->destroyed && utility::BoundsReport::givenName(*entity) == name)
        return entity;
    return nullptr;
  }
  static utility::Bounds boundsOf(const std::string& name) {
    auto found = utility::BoundsReport::of(entityNamed(name));
    if (!found) throw std::runtime_error("no bounds for \"" + name + "\"");
    return *found;
  }
  static bool visible(const std::string& name) {
    auto visual = std::dynamic_pointer_cast<vesk::Visual>(entityNamed(name));
    return visual && visual->visible;
  }

  // The pointer, as the platform reports it.
  void pointTo(double x, double y) {
    const int nx = static_cast<int>(std::lround(x)), ny = static_cast<int>(std::lround(y));
    vesk::Vesk::core->onmousemove(nx, ny, nx - _pointer[0], ny - _pointer[1], 0, 1);
    _pointer = {nx, ny};
  }
  void press() { vesk::Vesk::core->onmousedown(_pointer[0], _pointer[1], 1, 0, 1); }
  void release() { vesk::Vesk::core->onmouseup(_pointer[0], _pointer[1], 1, 0, 1); }

  void add(std::string what, std::function<bool()> done) {
    _steps.push_back({std::move(what), std::move(done)});
  }
  // A step done at once.
  void act(std::string what, std::function<void()> action) {
    add(std::move(what), [action = std::move(action)] {
      action();
      return true;
    });
  }
  void wait(double seconds) {
    add("wait " + std::to_string(seconds) + " s", [this, seconds] { return _since >= seconds; });
  }
  void capture(const std::string& name, std::function<void()> record = [] {}) {
    add("the picture " + name, [this, name, record, asked = false]() mutable {
      if (!asked) {
        asked = true;
        _capture = &_seenBase.pictures[name];
        return false;
      }
      if (_capture) return false;  // not drawn yet
      record();
      return true;
    });
  }
  void pointAt(const std::string& what, std::function<std::array<double, 2>()> at) {
    act(what, [this, at] {
      const auto p = at();
      pointTo(p[0], p[1]);
    });
  }
  // Presses at `from`, moves to `to` over a few frames (a drag) and releases there; the ends
  // are read when the gesture reaches them.
  void drag(const std::string& what, std::function<std::array<double, 2>()> from,
            std::function<std::array<double, 2>()> to) {
    auto start = std::make_shared<std::array<double, 2>>();
    // The pointer comes first: the game sees what lies under it once a frame.
    act(what + ": point", [this, from, start] {
      *start = from();
      pointTo((*start)[0], (*start)[1]);
    });
    act(what + ": press", [this] { press(); });
    add(what + ": move", [this, to, start, frames = 0]() mutable {
      const auto end = to();
      const double t = std::min(1.0, ++frames / 8.0);
      pointTo((*start)[0] + t * (end[0] - (*start)[0]), (*start)[1] + t * (end[1] - (*start)[1]));
      return t >= 1;
    });
    act(what + ": release", [this] { release(); });
  }
  // A press and a release on the spot, a frame apart, once the pointer is there.
  void click(const std::string& what, std::function<std::array<double, 2>()> at) {
    pointAt(what + ": point", std::move(at));
    act(what + ": press", [this] { press(); });
    act(what + ": release", [this] { release(); });
  }
  // The middle of a named entity's bounds.
  static std::function<std::array<double, 2>()> middleOf(const std::string& name) {
    return [name] {
      const auto b = boundsOf(name);
      return std::array<double, 2>{b.x + b.w / 2, b.y + b.h / 2};
    };
  }

 private:
  ScriptSeen& _seenBase;
  int _width, _height;
  std::vector<Step> _steps;
  size_t _step = 0;
  double _clock = 0, _since = 0;
  std::chrono::steady_clock::time_point _started;
  Picture* _capture = nullptr;
  std::array<int, 2> _pointer = {0, 0};
};

}  // namespace testsupport
