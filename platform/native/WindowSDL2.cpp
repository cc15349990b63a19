#include <GL/glew.h>

#include "platform/native/WindowSDL2.h"

#include <algorithm>

#include <dlfcn.h>
#include <link.h>

#include <map>
#include <string>
#include <vector>

#include "platform/native/EventConversion.h"
#include "platform/native/GLEntryPoints.h"
#include "platform/native/NativeBridge.h"
#include "runtime/Reflect.h"

namespace zerv::window {
namespace {

using zerv::native::format;
using zerv::native::write_log;

struct Module {
  bool video_initialised = false;
  SDL_GLContext context = nullptr;
  WindowSDL2* current = nullptr;
  // Handles are small numbers mapped to live windows, so a stale handle finds nothing.
  std::map<long long, WindowSDL2*> windows;
  long long next_handle = 1;
};
Module& module() {
  static Module m;
  return m;
}

// Every library mapped once a context exists (the OpenGL driver, and the X11 extension
// libraries SDL opens for its video) stays mapped until the process ends, even after SDL
// unloads them: what they keep allocated at exit is then still attributed to them (and not to
// an unknown module) by the leak checker, and a later context does not reload them.
void pin_gl_driver() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        const std::string name = info->dlpi_name ? info->dlpi_name : "";
        if (name.find(".so") != std::string::npos)
          static_cast<std::vector<std::string>*>(out)->push_back(name);
        return 0;
      },
      &names);
  for (const auto& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// SDL falls back to a video driver with no screen (offscreen, dummy) when it cannot reach the
// display: a window made there is never seen, and the program would play on unseen and never
// end. One the user named (SDL_VIDEODRIVER) is theirs to have.
bool unseen_driver_not_asked_for() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  const std::string name = driver;
  if (name != "offscreen" && name != "dummy") return false;
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return !asked || std::string(asked).find(name) == std::string::npos;
}

// Starts SDL's video on a display a person can see. A display that could not be reached is
// tried again twice, a quarter of a second apart: on a loaded machine a connection to a display
// server that has just started has been seen to fail once.
bool init_video() {
  for (int attempt = 1; attempt <= 3; ++attempt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      write_log(1, format("/ zerv / could not initialize Video for SDL : %s\n", SDL_GetError()));
      return false;
    }
    if (!unseen_driver_not_asked_for()) return true;
    write_log(1, format("/ zerv / SDL fell back to its '%s' video driver (attempt %d of 3)\n",
                        SDL_GetCurrentVideoDriver(), attempt));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (attempt < 3) SDL_Delay(250);
  }
  const char* display = SDL_getenv("DISPLAY");
  write_log(1, format("/ zerv / no display to open a window on (DISPLAY=%s): SDL reached none\n",
                      display ? display : ""));
  return false;
}

void read_flag(const rt::RecordPtr& r, const char* name, bool& out) {
  if (r && r->has(name)) out = r->get(name).to_flag();
}
void read_int(const rt::RecordPtr& r, const char* name, int& out) {
  if (r && r->has(name)) out = rt::Convert<int>::from(r->get(name));
}
rt::RecordPtr record_of(const rt::Value& v) {
  return v.is_record() ? v.as_record() : nullptr;
}

}  // namespace

NativeWindowConfig NativeWindowConfig::from(const rt::Value& record) {
  NativeWindowConfig c;
  auto r = record_of(record);
  if (r && r->get("title").is_string()) c.title = r->get("title").as_string();
  read_flag(r, "fullscreen", c.fullscreen);
  read_flag(r, "fullscreen_desktop", c.fullscreen_desktop);
  read_flag(r, "resizable", c.resizable);
  read_flag(r, "borderless", c.borderless);
  read_int(r, "x", c.x);
  read_int(r, "y", c.y);
  read_int(r, "width", c.width);
  read_int(r, "height", c.height);
  return c;
}

rt::RecordPtr NativeWindowConfig::to_record() const {
  return rt::Record::make({{"title", title},
                           {"fullscreen", fullscreen},
                           {"fullscreen_desktop", fullscreen_desktop},
                           {"resizable", resizable},
                           {"borderless", borderless},
                           {"x", x},
                           {"y", y},
                           {"width", width},
                           {"height", height}});
}

NativeRenderConfig NativeRenderConfig::from(const rt::Value& record) {
  NativeRenderConfig c;
  auto r = record_of(record);
  read_flag(r, "depth", c.depth);
  read_flag(r, "stencil", c.stencil);
  read_int(r, "red_bits", c.red_bits);
  read_int(r, "green_bits", c.green_bits);
  read_int(r, "blue_bits", c.blue_bits);
  read_int(r, "alpha_bits", c.alpha_bits);
  read_int(r, "depth_bits", c.depth_bits);
  read_int(r, "stencil_bits", c.stencil_bits);
  read_int(r, "antialiasing", c.antialiasing);
  auto gl = r ? record_of(r->get("opengl")) : nullptr;
  read_int(gl, "major", c.major);
  read_int(gl, "minor", c.minor);
  read_int(gl, "profile", c.profile);
  return c;
}

rt::RecordPtr NativeRenderConfig::to_record() const {
  return rt::Record::make(
      {{"depth", depth},
       {"stencil", stencil},
       {"red_bits", red_bits},
       {"green_bits", green_bits},
       {"blue_bits", blue_bits},
       {"alpha_bits", alpha_bits},
       {"depth_bits", depth_bits},
       {"stencil_bits", stencil_bits},
       {"antialiasing", antialiasing},
       {"opengl", rt::Record::make({{"major", major}, {"minor", minor}, {"profile", profile}})}});
}

WindowSDL2::~WindowSDL2() {
  if (sdl_window) SDL_DestroyWindow(sdl_window);
  if (module().current == this) module().current = nullptr;
}

void WindowSDL2::fail() {
  created = false;
  closed = true;
  rt::Value callback = on_created;
  if (callback.is_function()) callback.call({rt::Value(), id, rt::Value()});
}

void WindowSDL2::create(const NativeRenderConfig& rc, const NativeWindowConfig& wc,
                        rt::Value callback) {
  Module& m = module();
  on_created = std::move(callback);
  config = wc;
  render_config = rc;
  if (handle == 0) {
    handle = static_cast<double>(m.next_handle++);
    m.windows[static_cast<long long>(handle)] = this;
  }

  if (!m.video_initialised) {
    if (!init_video()) return fail();
    m.video_initialised = true;
  }

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (config.borderless) flags |= SDL_WINDOW_BORDERLESS;
  if (config.fullscreen) {
    flags |= config.fullscreen_desktop ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_FULLSCREEN;
  }

  const NativeRenderConfig& r = render_config;
  write_log(
      3, format("x:%d y:%d width:%d height:%d", config.x, config.y, config.width, config.height));
  write_log(3, format("red:%d green:%d blue:%d alpha:%d depth:%d stencil:%d major:%d minor:%d "
                      "profile:%d aa:%d",
                      r.red_bits, r.green_bits, r.blue_bits, r.alpha_bits, r.depth_bits,
                      r.stencil_bits, r.major, r.minor, r.profile, r.antialiasing));

  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, r.red_bits);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, r.green_bits);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, r.blue_bits);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, r.alpha_bits);
  // Sizes of 0 are asked for too: SDL's own default is a 16-bit depth buffer, which nothing
  // here uses unless configured and which keeps software rasterisers off their fast paths.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, std::max(r.depth_bits, 0));
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, std::max(r.stencil_bits, 0));
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  if (r.major != 0) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, r.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, r.minor);
  }
  if (r.profile == 0) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  } else if (r.profile == 1) {
    SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  }
  if (r.antialiasing > 0) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, r.antialiasing);
  }

  sdl_window = SDL_CreateWindow(config.title.c_str(), config.x, config.y, config.width,
                                config.height, flags);
  if (!sdl_window) {
    write_log(1, format("/ zerv / window failed to create for platform, cannot recover : %s\n",
                        SDL_GetError()));
    return fail();
  }
  SDL_GetWindowPosition(sdl_window, &config.x, &config.y);
  SDL_GetWindowSize(sdl_window, &config.width, &config.height);
  id = static_cast<int>(SDL_GetWindowID(sdl_window));

  if (!m.context) {
    write_log(2, "/ zerv / attempting to create a GL context...");
    m.context = SDL_GL_CreateContext(sdl_window);
    if (!m.context) {
      write_log(1, format("/ zerv / failed to create GL context for windowing (window id %d): %s\n",
                          id, SDL_GetError()));
      write_log(1, "/ zerv / trying again in a safer mode (no AA)");
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
      render_config.antialiasing = 0;
      m.context = SDL_GL_CreateContext(sdl_window);
      if (!m.context) {
        write_log(1, format("/ zerv / failed to create GL context without AA (window id  %d): %s\n",
                            id, SDL_GetError()));
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        m.context = SDL_GL_CreateContext(sdl_window);
        if (m.context) {
          write_log(1,
                    format("/ zerv / diagnostic test with no stencil/depth passed, meaning your "
                           "stencil/depth bit combo is invalid (requested stencil:%d, depth:%d)\n",
                           render_config.stencil_bits, render_config.depth_bits));
        } else {
          write_log(1, format("/ zerv / diagnostic test with no stencil/depth failed as well %s\n",
                              SDL_GetError()));
        }
        return fail();
      }
    }
    m.current = this;
    auto read = [](SDL_GLattr attr, int& out) {
      int v = 0;
      if (SDL_GL_GetAttribute(attr, &v) == 0) out = v;
    };
    NativeRenderConfig& got = render_config;
    read(SDL_GL_MULTISAMPLESAMPLES, got.antialiasing);
    read(SDL_GL_RED_SIZE, got.red_bits);
    read(SDL_GL_GREEN_SIZE, got.green_bits);
    read(SDL_GL_BLUE_SIZE, got.blue_bits);
    read(SDL_GL_ALPHA_SIZE, got.alpha_bits);
    read(SDL_GL_DEPTH_SIZE, got.depth_bits);
    read(SDL_GL_STENCIL_SIZE, got.stencil_bits);
    read(SDL_GL_CONTEXT_MAJOR_VERSION, got.major);
    read(SDL_GL_CONTEXT_MINOR_VERSION, got.minor);
    int mask = 0;
    if (SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &mask) == 0) {
      if (mask == SDL_GL_CONTEXT_PROFILE_CORE) got.profile = 1;
      if (mask == SDL_GL_CONTEXT_PROFILE_COMPATIBILITY) got.profile = 0;
    }
    zerv::native::GLState::instance().context_attributes =
        rt::Record::make({{"alpha", got.alpha_bits != 0},
                          {"depth", got.depth_bits != 0},
                          {"stencil", got.stencil_bits != 0},
                          {"antialias", got.antialiasing != 0},
                          {"premultipliedAlpha", false},
                          {"preserveDrawingBuffer", false}});
    write_log(2, format("/ zerv / success in creating GL context for window %d\n", id));

    glewExperimental = GL_TRUE;
    GLenum err = glewInit();
    if (err != GLEW_OK) {
      // The loader reads the entry points through the current context; on a loaded machine a
      // new context has been seen not yet current here. Make it current and ask once more.
      write_log(2, format("/ zerv / glew init without a current context (%s), retrying\n",
                          reinterpret_cast<const char*>(glewGetErrorString(err))));
      SDL_GL_MakeCurrent(sdl_window, m.context);
      err = glewInit();
    }
    if (err == GLEW_ERROR_NO_GLX_DISPLAY || err == GLEW_ERROR_GLX_VERSION_11_ONLY) {
      // The loader checks the window system's own layer after it has loaded every GL entry
      // point: a context SDL made without GLX (over EGL, which it falls back to) fails only
      // there, and draws as well. Nothing here uses GLX's own calls.
      write_log(2, format("/ zerv / GL entry points loaded; no GLX on this context (%s)\n",
                          reinterpret_cast<const char*>(glewGetErrorString(err))));
      err = GLEW_OK;
    }
    if (err != GLEW_OK) {
      write_log(1, format("/ zerv / failed to init glew?! %s\n",
                          reinterpret_cast<const char*>(glewGetErrorString(err))));
      return fail();
    }
    write_log(2, "/ zerv / GLEW init ok");
    pin_gl_driver();
    zerv::native::GLState::instance().ready = true;
  }
  // No program icon resource on this platform: the desktop's default icon stays.

  created = true;
  closed = false;
  rt::Value reply_to = on_created;
  if (reply_to.is_function()) {
    auto reply = rt::Record::make(
        {{"render_config", render_config.to_record()}, {"config", config.to_record()}});
    reply_to.call({handle, id, reply});
  }
}

void WindowSDL2::simple_message(const std::string& message, const std::string& title) {
  if (closed) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), sdl_window);
}

void WindowSDL2::render() {
  Module& m = module();
  if (closed || m.current == this || !sdl_window) return;
  m.current = this;
  SDL_GL_MakeCurrent(sdl_window, m.context);
}

void WindowSDL2::swap() {
  if (closed || !sdl_window) return;
  SDL_GL_SwapWindow(sdl_window);
}

void WindowSDL2::close() {
  closed = true;
  if (sdl_window) SDL_HideWindow(sdl_window);
}

void WindowSDL2::show() {
  closed = false;
  if (sdl_window) SDL_ShowWindow(sdl_window);
}

void WindowSDL2::destroy() {
  closed = true;
  if (sdl_window) SDL_DestroyWindow(sdl_window);
  sdl_window = nullptr;
  if (module().current == this) module().current = nullptr;
  zerv::native::emit_event(zerv::native::destroy_event_record(id, zerv::native::clock_seconds()));
}

#define ZERV_UNLESS_CLOSED \
  if (closed || !sdl_window) return

void WindowSDL2::set_size(int width, int height) {
  ZERV_UNLESS_CLOSED;
  SDL_SetWindowSize(sdl_window, width, height);
}
void WindowSDL2::set_position(int x, int y) {
  ZERV_UNLESS_CLOSED;
  SDL_SetWindowPosition(sdl_window, x, y);
}
void WindowSDL2::set_title(const std::string& title) {
  ZERV_UNLESS_CLOSED;
  SDL_SetWindowTitle(sdl_window, title.c_str());
}
void WindowSDL2::set_max_size(int width, int height) {
  ZERV_UNLESS_CLOSED;
  SDL_SetWindowMaximumSize(sdl_window, width, height);
}
void WindowSDL2::set_min_size(int width, int height) {
  ZERV_UNLESS_CLOSED;
  SDL_SetWindowMinimumSize(sdl_window, width, height);
}
void WindowSDL2::fullscreen(bool enable, int mode) {
  ZERV_UNLESS_CLOSED;
  Uint32 flags = 0;
  if (enable) flags = mode == 1 ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(sdl_window, flags);
}
void WindowSDL2::bordered(bool value) {
  ZERV_UNLESS_CLOSED;
  SDL_SetWindowBordered(sdl_window, value ? SDL_TRUE : SDL_FALSE);
}
void WindowSDL2::grab(bool value) {
  ZERV_UNLESS_CLOSED;
  SDL_SetWindowGrab(sdl_window, value ? SDL_TRUE : SDL_FALSE);
}
void WindowSDL2::set_cursor_position(int x, int y) {
  ZERV_UNLESS_CLOSED;
  SDL_WarpMouseInWindow(sdl_window, x, y);
}
#undef ZERV_UNLESS_CLOSED

WindowSDL2* WindowSDL2::from_handle(const rt::Value& handle) {
  if (!handle.is_number()) return nullptr;
  const double h = handle.as_number();
  if (!(h >= 1 && h < 9e15)) return nullptr;
  auto& windows = module().windows;
  auto it = windows.find(static_cast<long long>(h));
  return it == windows.end() ? nullptr : it->second;
}

void WindowSDL2::free(WindowSDL2* window) {
  if (!window) return;
  module().windows.erase(static_cast<long long>(window->handle));
  delete window;
}

void WindowSDL2::shutdown_module() {
  Module& m = module();
  // Everything drawn is finished before the context and the display go: the software driver's
  // rasterizer threads, woken for a frame still queued, have been seen to wait forever at their
  // barrier for a thread that took the display's closing as its cue to end (about one exit in
  // thirty, the program then never ends).
  if (m.context && SDL_GL_GetCurrentContext() == m.context) glFinish();
  // The driver opens some of its libraries only when it first draws or compiles: pin those too
  // before SDL lets go of the driver.
  if (m.context) pin_gl_driver();
  auto windows = m.windows;
  for (auto& [h, w] : windows) free(w);
  if (m.context) SDL_GL_DeleteContext(m.context);
  m.context = nullptr;
  m.current = nullptr;
  if (m.video_initialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  m.video_initialised = false;
  zerv::native::GLState::instance().ready = false;
  zerv::native::GLState::instance().context_attributes = rt::Value();
}

}  // namespace zerv::window
