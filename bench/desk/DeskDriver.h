// Shared by the desk programs: the real game (Main, started through Program::run exactly as
// the program starts it) driven to the desk of week 1 in play, and pointer input fed in as
// SDL events, so it takes the platform's own path (event conversion, the engine's cursor,
// the game's mouse dispatcher) as a real pointer would.
//
// The splash is skipped with the space key as a player would; at the menu the start screen is
// set to the desk (the tuning variable "state" "desk") and "new game" is pressed; the desk's
// logo and week captions play out until play begins, and the handbook the first week opens on
// the mat is dragged off it. Then a program's `inPlay` runs once, and its `frame` after every
// rendered frame from then on.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <sys/resource.h>

#include "engine/core/Core.h"
#include "engine/core/States.h"
#include "engine/core/Vesk.h"
#include "engine/scene/Entity.h"
#include "game/Main.h"
#include "game/Program.h"
#include "game/components/Lookup.h"
#include "game/model/GlobalVars.h"
#include "game/screens/DeskState.h"
#include "game/screens/MenuState.h"
#include "game/screens/SplashState.h"
#include "game/utility/BoundsReport.h"
#include "renderer/core/Renderer.h"
#include "renderer/core/RendererStats.h"
#include "renderer/geometry/Geometry.h"
#include "renderer/geometry/Vertex.h"
#include "renderer/math/Matrix.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Spatial.h"
#include "renderer/spatial/Transform.h"

namespace deskbench {

using Clock = std::chrono::steady_clock;

inline double seconds_since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

// As the anchors count it (bench-anchors/common.h): user + system, milliseconds.
inline double cpu_ms(int who) {
  rusage ru{};
  getrusage(who, &ru);
  return (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 +
         (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
}

// This thread's CPU clock, for splitting one frame into its parts (finer than getrusage).
inline double thread_clock_ms() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

inline long rss_kib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

struct Point {
  double x = 0, y = 0;
};

// The centre of an entity's window rectangle; none when it has no drawn quad.
inline std::optional<Point> centre_of(const std::shared_ptr<vesk::Entity>& entity) {
  auto b = utility::BoundsReport::of(entity);
  if (!b || b->w <= 0 || b->h <= 0) return std::nullopt;
  return Point{b->x + b->w / 2, b->y + b->h / 2};
}
inline std::optional<Point> centre_of(const std::string& name) {
  return centre_of(components::sceneEntity(name));
}

// The centre of a geometry's vertices in window pixels (its transform and parents applied).
inline std::optional<Point> centre_of(const calvane::geometry::Geometry& geometry) {
  auto& transform = geometry.transform;
  if (!transform || geometry.vertices.empty()) return std::nullopt;
  const auto& world = transform->get_world();
  if (!world || !world->get_matrix()) return std::nullopt;
  double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
  for (const auto& v : geometry.vertices) {
    auto p = calvane::Vector::create(v->pos->x, v->pos->y);
    p->transform(*world->get_matrix());
    minX = std::min(minX, p->x.get());
    minY = std::min(minY, p->y.get());
    maxX = std::max(maxX, p->x.get());
    maxY = std::max(maxY, p->y.get());
  }
  return Point{(minX + maxX) / 2, (minY + maxY) / 2};
}

// Pointer and key input as SDL events on the game's window, taken by the next pass of the
// platform loop. Steps run one after another, each after its wait in real seconds (the game's
// tweens run on the real clock); a move is spread over a few frames as a hand's would be.
class Input {
 public:
  using Target = std::function<std::optional<Point>()>;

  void wait(double seconds) {
    _steps.push_back({seconds, [] { return true; }});
  }
  // Moves the pointer to `target` (looked up when the move starts) in `frames` motion events.
  void move(Target target, int frames = 6) {
    auto state = std::make_shared<MoveState>();
    state->frames = frames;
    _steps.push_back({0, [this, target = std::move(target), state] {
                        if (!state->started) {
                          state->started = true;
                          auto to = target();
                          if (!to) {
                            ++missed;
                            return true;
                          }
                          state->from = _pos;
                          state->to = *to;
                        }
                        ++state->done;
                        const double t = double(state->done) / state->frames;
                        motion({state->from.x + (state->to.x - state->from.x) * t,
                                state->from.y + (state->to.y - state->from.y) * t});
                        return state->done >= state->frames;
                      }});
  }
  void press() {
    _steps.push_back({0, [this] {
                        button(SDL_MOUSEBUTTONDOWN);
                        return true;
                      }});
  }
  void release() {
    _steps.push_back({0, [this] {
                        button(SDL_MOUSEBUTTONUP);
                        return true;
                      }});
  }
  // Presses where the pointer is, moves to `to` in `frames` motion events, waits `hold` and
  // releases there.
  void drag(Target to, int frames = 10, double hold = 0.2) {
    press();
    wait(0.1);
    move(std::move(to), frames);
    wait(hold);
    release();
  }
  void click(double hold = 0.1) {
    press();
    wait(hold);
    release();
  }
  void key(SDL_Keycode sym, SDL_Scancode code) {
    _steps.push_back({0, [this, sym, code] {
                        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
                          SDL_Event e{};
                          e.type = type;
                          e.key.timestamp = SDL_GetTicks();
                          e.key.windowID = window_id();
                          e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
                          e.key.keysym.sym = sym;
                          e.key.keysym.scancode = code;
                          SDL_PushEvent(&e);
                        }
                        return true;
                      }});
  }
  // Runs a step that is only a call (between input steps, in order).
  void then(std::function<void()> call) {
    _steps.push_back({0, [call = std::move(call)] {
                        call();
                        return true;
                      }});
  }

  bool idle() const { return _steps.empty(); }
  size_t pending() const { return _steps.size(); }
  Point pointer() const { return _pos; }

  // Once a frame: runs the steps that are due.
  void frame() {
    while (!_steps.empty()) {
      Step& step = _steps.front();
      if (!step.started) {
        step.started = true;
        step.due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(step.wait));
      }
      if (Clock::now() < step.due) return;
      if (!step.run()) return;  // a move goes on next frame
      _steps.pop_front();
    }
  }

  int missed = 0;  // moves whose target was not on screen

 private:
  struct Step {
    double wait;
    std::function<bool()> run;
    bool started = false;
    Clock::time_point due{};
  };
  struct MoveState {
    bool started = false;
    int frames = 1, done = 0;
    Point from, to;
  };

  static Uint32 window_id() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    return window ? SDL_GetWindowID(window) : 0;
  }
  void motion(Point to) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.timestamp = SDL_GetTicks();
    e.motion.windowID = window_id();
    e.motion.state = _down ? SDL_BUTTON_LMASK : 0;
    e.motion.x = int(to.x);
    e.motion.y = int(to.y);
    e.motion.xrel = int(to.x) - int(_pos.x);
    e.motion.yrel = int(to.y) - int(_pos.y);
    SDL_PushEvent(&e);
    _pos = to;
  }
  void button(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.button.timestamp = SDL_GetTicks();
    e.button.windowID = window_id();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = int(_pos.x);
    e.button.y = int(_pos.y);
    SDL_PushEvent(&e);
    _down = type == SDL_MOUSEBUTTONDOWN;
  }

  std::deque<Step> _steps;
  Point _pos{480, 320};
  bool _down = false;
};

// The desk objects a pointer aims at.
inline Input::Target entity(const std::string& name) {
  return [name] { return centre_of(name); };
}
inline Input::Target at(double x, double y) {
  return [x, y] { return std::optional<Point>(Point{x, y}); };
}

// The game, driven to the desk. Programs override `inPlay` and `frame`.
class DeskDriver : public Main {
 public:
  // Every pass of the platform loop renders (no 60 Hz pacing), as the anchors' programs do.
  bool renderEveryPass = false;
  Input input;
  int frames = 0;         // rendered frames since start-up
  int passes = 0;         // update passes since start-up
  double startedPlay = 0; // seconds since start-up when play began
  // Seconds at the menu before "new game".
  double menuDwell = 0.5;

  void ready() override {
    _start = Clock::now();
    Main::ready();
    if (renderEveryPass) vesk::Vesk::core->render_rate = 1e-9;
  }

  void update(double dt) override {
    Main::update(dt);
    ++passes;
    input.frame();
    if (_inPlay) return;
    auto current = m_screenStates ? m_screenStates->current_state : nullptr;
    if (std::dynamic_pointer_cast<screenstates::SplashState>(current)) {
      // A key during the closing fade starts it again: keys come slower than the fade.
      if (input.idle()) {
        input.wait(2.5);
        input.key(SDLK_SPACE, SDL_SCANCODE_SPACE);
      }
    } else if (auto menu = std::dynamic_pointer_cast<screenstates::MenuState>(current)) {
      if (!_menuSeen) {
        _menuSeen = true;
        input.wait(menuDwell);
        input.then([this, menu] {
          atMenu();
          GlobalVars::START_STATE = "desk";
          menu->onNewGame();
        });
      }
    } else if (auto desk = std::dynamic_pointer_cast<screenstates::DeskState>(current)) {
      if (desk->m_options.logoDone && desk->m_options.allowPlay && !_clearing) {
        // Play begins with the handbook open on the mat: it is dragged off onto the desk, which
        // puts it back in its place, and the desk is clear.
        _clearing = true;
        input.wait(0.5);
        input.move(entity("handbook_picked_up"));
        input.drag(at(870, 420));
        input.wait(1.0);
        input.move(at(480, 120));
        input.wait(0.5);
        input.then([this] {
          _inPlay = true;
          startedPlay = seconds_since(_start);
          inPlay();
        });
      }
    }
    if (seconds_since(_start) > 180 && !_inPlay) {
      std::fprintf(stderr, "desk bench: the desk was not in play after 180 s\n");
      std::exit(3);
    }
  }

  void onpostrender() override {
    Main::onpostrender();
    ++frames;
    if (_inPlay) frame();
  }

  double sinceStart() const { return seconds_since(_start); }

 protected:
  // Once, at the menu, just before "new game" is pressed.
  virtual void atMenu() {}
  virtual void inPlay() {}
  virtual void frame() {}

 private:
  Clock::time_point _start;
  bool _menuSeen = false;
  bool _inPlay = false;
  bool _clearing = false;
};

// Runs the game `make` makes as the program runs it: 0 when it ends, 1 (the error printed
// under the program's `name`) when an error ends it.
inline int run(const char* name, const Program::MakeGame& make) {
  try {
    Program::run(make);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: fatal: %s\n", name, e.what());
    return 1;
  }
  return 0;
}

}  // namespace deskbench
