#pragma once
// What the sprite benchmarks share: the reference programs' sprites and texture, a 960x640
// window with a GL 2.1 context and vsync off, the engine's renderer over it, and the measured
// frame loop that prints the reference programs' result line:
//   <name> N frames wall_ms_per_frame cpu_ms_per_frame
// and "# main_thread_cpu_ms_per_frame X" on stderr.
#include <GL/glew.h>
#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/RegisterTypes.h"
#include "platform/api/buffers/Uint8Array.h"
#include "platform/gl/GL_FFI.h"
#include "platform/native/GLEntryPoints.h"
#include "renderer/core/RenderState.h"
#include "renderer/core/Renderer.h"
#include "renderer/core/RendererHooks.h"
#include "renderer/core/Texture.h"
#include "renderer/spatial/SpatialHooks.h"

namespace bunnies {

constexpr int kWidth = 960, kHeight = 640, kSprite = 8, kTex = 16, kWarmup = 60;

struct Bunny {
  float x, y, vx, vy;
};

// The reference programs' sprites: a fixed-seed LCG, speeds up to 3 pixels a frame.
inline std::vector<Bunny> make_bunnies(int n) {
  uint32_t state = 12345;
  auto rnd = [&state] {
    state = state * 1664525u + 1013904223u;
    return float(state >> 8) / 16777216.0f;
  };
  std::vector<Bunny> bunnies(n);
  for (Bunny& s : bunnies) {
    s.x = rnd() * (kWidth - kSprite);
    s.y = rnd() * (kHeight - kSprite);
    s.vx = (rnd() * 2 - 1) * 3;
    s.vy = (rnd() * 2 - 1) * 3;
  }
  return bunnies;
}

inline void step(std::vector<Bunny>& bunnies) {
  const float max_x = kWidth - kSprite, max_y = kHeight - kSprite;
  for (Bunny& s : bunnies) {
    s.x += s.vx;
    s.y += s.vy;
    if (s.x < 0) s.x = 0, s.vx = -s.vx;
    if (s.x > max_x) s.x = max_x, s.vx = -s.vx;
    if (s.y < 0) s.y = 0, s.vy = -s.vy;
    if (s.y > max_y) s.y = max_y, s.vy = -s.vy;
  }
}

// The reference texture: a coloured disc with a dark rim on transparency.
inline zerv::api::buffers::Uint8Array make_pixels() {
  zerv::api::buffers::Uint8Array px(kTex * kTex * 4);
  uint8_t* p = px.data();
  for (int y = 0; y < kTex; ++y)
    for (int x = 0; x < kTex; ++x, p += 4) {
      const float dx = x - 7.5f, dy = y - 7.5f, d2 = dx * dx + dy * dy;
      const bool inside = d2<7.5f * 7.5f, rim = d2> 6.0f * 6.0f;
      p[0] = rim ? 40 : uint8_t(120 + x * 8);
      p[1] = rim ? 40 : uint8_t(120 + y * 8);
      p[2] = rim ? 60 : 230;
      p[3] = inside ? 255 : 0;
    }
  return px;
}

inline double cpu_ms(int who) {
  rusage ru{};
  getrusage(who, &ru);
  return (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 +
         (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
}

// What a program plugs into the loop: `setup` makes its N sprites from the texture (the
// renderer is running), `frame` moves them to the bunnies' places and does its per-frame work
// before the renderer draws, `teardown` lets them go before the renderer does.
struct Program {
  const char* name;
  std::function<void(const calvane::RendererPtr&, const calvane::TexturePtr&, int n)> setup;
  std::function<void(const std::vector<Bunny>&)> frame;
  std::function<void()> teardown;
};

inline int run(int argc, char** argv, const Program& program) {
  int n = argc > 1 ? std::atoi(argv[1]) : 10000;
  int frames = argc > 2 ? std::atoi(argv[2]) : 300;
  if (n < 1 || frames < 1) {
    std::fprintf(stderr, "usage: %s [N>=1] [FRAMES>=1]\n", argv[0]);
    return 2;
  }
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0)
    return std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError()), 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // as the engine's windows ask by default
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_Window* window = SDL_CreateWindow(program.name, 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return std::fprintf(stderr, "no GL 2.1 context: %s\n", SDL_GetError()), 1;
  SDL_GL_SetSwapInterval(0);
  glewExperimental = GL_TRUE;
  glewInit();
  std::fprintf(stderr, "# GL_RENDERER %s\n",
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

  // The platform's native entry points (GL, clock) over this context.
  zerv::register_types();
  zerv::native::GLState::instance().ready = true;
  zerv::modules::opengl::native::GL_FFI::load_all();

  calvane::RendererPtr renderer;
  calvane::SpatialHooks::screen_size = [] { return calvane::ScreenSize{kWidth, kHeight}; };
  calvane::RendererHooks::renderer = [&renderer] { return renderer; };
  calvane::RendererHooks::state = [&renderer] { return renderer ? renderer->state : nullptr; };
  calvane::SpatialHooks::render_state = [&renderer](int capability, bool enable) {
    if (enable)
      renderer->state->enable(capability);
    else
      renderer->state->disable(capability);
  };
  renderer = calvane::Renderer::create({}, nullptr);
  renderer->init();

  auto texture =
      calvane::Texture::create(rt::Record::make({{"id", "bunny"},
                                                 {"width", kTex},
                                                 {"height", kTex},
                                                 {"filter_min", 9728},
                                                 {"filter_mag", 9728},
                                                 {"pixels", rt::Value(make_pixels().view())}}));

  std::vector<Bunny> bunnies = make_bunnies(n);
  program.setup(renderer, texture, n);

  using Clock = std::chrono::steady_clock;
  Clock::time_point t0;
  double cpu0 = 0, thread0 = 0;
  for (int f = 0; f < kWarmup + frames; ++f) {
    if (f == kWarmup) {
      t0 = Clock::now();
      cpu0 = cpu_ms(RUSAGE_SELF);
      thread0 = cpu_ms(RUSAGE_THREAD);
    }
    for (SDL_Event e; SDL_PollEvent(&e);) {
    }
    step(bunnies);
    program.frame(bunnies);
    renderer->process();
    SDL_GL_SwapWindow(window);
  }
  const double wall = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  const double cpu = cpu_ms(RUSAGE_SELF) - cpu0, thread = cpu_ms(RUSAGE_THREAD) - thread0;
  std::printf("%s %d %d %.4f %.4f\n", program.name, n, frames, wall / frames, cpu / frames);
  std::fprintf(stderr, "# main_thread_cpu_ms_per_frame %.4f\n", thread / frames);
  std::fflush(stdout);

  program.teardown();
  renderer->batchers.clear();
  renderer = nullptr;
  calvane::RendererHooks::reset();
  calvane::SpatialHooks::reset();
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace bunnies
