// The engine's renderer drawing N moving 8x8 sprites from one 16x16 texture, alpha blended,
// on a 960x640 window with vsync off: each sprite is a geometry of two triangles in the
// default batcher, moved through its transform every frame. Takes "N FRAMES", runs 60 warm-up
// frames and prints the line the reference programs print:
//   bunnymark N frames wall_ms_per_frame cpu_ms_per_frame
// and "# main_thread_cpu_ms_per_frame X" on stderr.
#include <GL/glew.h>
#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/api/buffers/Uint8Array.h"
#include "platform/gl/GL_FFI.h"
#include "platform/native/GLEntryPoints.h"
#include "platform/RegisterTypes.h"
#include "renderer/core/Batcher.h"
#include "renderer/core/RenderState.h"
#include "renderer/core/Renderer.h"
#include "renderer/core/RendererHooks.h"
#include "renderer/core/Texture.h"
#include "renderer/geometry/Geometry.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/SpatialHooks.h"
#include "renderer/spatial/Transform.h"

namespace {

constexpr int kWidth = 960, kHeight = 640, kSprite = 8, kTex = 16, kWarmup = 60;

struct Sprite {
  float x, y, vx, vy;
};

// The reference programs' sprites: a fixed-seed LCG, speeds up to 3 pixels a frame.
std::vector<Sprite> make_sprites(int n) {
  uint32_t state = 12345;
  auto rnd = [&state] {
    state = state * 1664525u + 1013904223u;
    return float(state >> 8) / 16777216.0f;
  };
  std::vector<Sprite> sprites(n);
  for (Sprite& s : sprites) {
    s.x = rnd() * (kWidth - kSprite);
    s.y = rnd() * (kHeight - kSprite);
    s.vx = (rnd() * 2 - 1) * 3;
    s.vy = (rnd() * 2 - 1) * 3;
  }
  return sprites;
}

void step(std::vector<Sprite>& sprites) {
  const float max_x = kWidth - kSprite, max_y = kHeight - kSprite;
  for (Sprite& s : sprites) {
    s.x += s.vx;
    s.y += s.vy;
    if (s.x < 0) s.x = 0, s.vx = -s.vx;
    if (s.x > max_x) s.x = max_x, s.vx = -s.vx;
    if (s.y < 0) s.y = 0, s.vy = -s.vy;
    if (s.y > max_y) s.y = max_y, s.vy = -s.vy;
  }
}

// The reference texture: a coloured disc with a dark rim on transparency.
zerv::api::buffers::Uint8Array make_texture() {
  zerv::api::buffers::Uint8Array px(kTex * kTex * 4);
  uint8_t* p = px.data();
  for (int y = 0; y < kTex; ++y)
    for (int x = 0; x < kTex; ++x, p += 4) {
      const float dx = x - 7.5f, dy = y - 7.5f, d2 = dx * dx + dy * dy;
      const bool inside = d2 < 7.5f * 7.5f, rim = d2 > 6.0f * 6.0f;
      p[0] = rim ? 40 : uint8_t(120 + x * 8);
      p[1] = rim ? 40 : uint8_t(120 + y * 8);
      p[2] = rim ? 60 : 230;
      p[3] = inside ? 255 : 0;
    }
  return px;
}

double cpu_ms(int who) {
  rusage ru{};
  getrusage(who, &ru);
  return (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 +
         (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
}

// Two triangles covering an 8x8 square at the origin, sampling the whole texture.
calvane::geometry::GeometryPtr make_quad(const calvane::TexturePtr& texture,
                                         const calvane::BatcherPtr& batcher) {
  using calvane::Vector;
  using calvane::geometry::Vertex;
  auto g = calvane::geometry::Geometry::create(rt::Record::make(
      {{"texture", rt::Value(texture)}, {"primitive_type", 4}, {"batcher", rt::Value(batcher)}}));
  const double s = kSprite;
  const double corners[6][4] = {{0, 0, 0, 0}, {s, 0, 1, 0}, {s, s, 1, 1},
                                {0, 0, 0, 0}, {s, s, 1, 1}, {0, s, 0, 1}};
  for (const auto& c : corners) {
    auto v = Vertex::create(Vector::create(c[0], c[1], 0, 1));
    v->uv->uv0->set_uv(c[2], c[3]);
    g->add(v);
  }
  return g;
}

}  // namespace

int main(int argc, char** argv) {
  int n = argc > 1 ? std::atoi(argv[1]) : 10000;
  int frames = argc > 2 ? std::atoi(argv[2]) : 300;
  if (n < 1 || frames < 1) {
    std::fprintf(stderr, "usage: %s [N>=1] [FRAMES>=1]\n", argv[0]);
    return 2;
  }
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError()), 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // as the engine's windows ask by default
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_Window* window =
      SDL_CreateWindow("bunnymark", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return std::fprintf(stderr, "no GL 2.1 context: %s\n", SDL_GetError()), 1;
  SDL_GL_SetSwapInterval(0);
  glewExperimental = GL_TRUE;
  glewInit();
  std::fprintf(stderr, "# GL_RENDERER %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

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

  auto texture = calvane::Texture::create(rt::Record::make(
      {{"id", "bunny"}, {"width", kTex}, {"height", kTex}, {"filter_min", 9728},
       {"filter_mag", 9728}, {"pixels", rt::Value(make_texture().view())}}));

  std::vector<Sprite> sprites = make_sprites(n);
  std::vector<calvane::geometry::GeometryPtr> quads;
  std::vector<calvane::VectorPtr> positions;
  quads.reserve(n);
  for (int i = 0; i < n; ++i) {
    quads.push_back(make_quad(texture, renderer->batcher));
    positions.push_back(quads.back()->transform->get_pos());
  }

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
    step(sprites);
    for (int i = 0; i < n; ++i) positions[i]->set_xy(sprites[i].x, sprites[i].y);
    renderer->process();
    SDL_GL_SwapWindow(window);
  }
  const double wall = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  const double cpu = cpu_ms(RUSAGE_SELF) - cpu0, thread = cpu_ms(RUSAGE_THREAD) - thread0;
  std::printf("bunnymark %d %d %.4f %.4f\n", n, frames, wall / frames, cpu / frames);
  std::fprintf(stderr, "# main_thread_cpu_ms_per_frame %.4f\n", thread / frames);
  std::fflush(stdout);

  quads.clear();
  positions.clear();
  renderer->batchers.clear();
  renderer = nullptr;
  calvane::RendererHooks::reset();
  calvane::SpatialHooks::reset();
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
