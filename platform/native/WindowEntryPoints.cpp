/*
 * Builds the list of window, desktop and system entry points, each a name, an argument count and a
 * body. Window bodies find the native window from the handle in argument 0 through on_window, and
 * do nothing for a stale or unknown handle; later arguments are read by I, B and S. Creation
 * allocates the window, which registers itself under a new handle, and destroy frees it, after
 * which that handle finds nothing. Desktop queries turn SDL's failures into zeros, zeroed records
 * or empty names.
 */
#include "platform/native/WindowEntryPoints.h"

#include <SDL.h>

#include "platform/native/WindowSDL2.h"
#include "runtime/Reflect.h"

namespace zerv::native {
namespace {

using A = const rt::Args&;
using zerv::window::WindowSDL2;

int I(A a, size_t i) {
  return arg_int(a, i);
}
bool B(A a, size_t i) {
  return arg_bool(a, i);
}
std::string S(A a, size_t i) {
  return arg_string(a, i);
}

// SDL's query calls return 0 on success, so any other result builds the record from a zeroed mode:
// a result of -1 gives width 0, height 0, refresh_rate 0 and format 0.
rt::Value mode_record(int result, const SDL_DisplayMode& m) {
  SDL_DisplayMode z{};
  const SDL_DisplayMode& d = result == 0 ? m : z;
  return rt::Record::make({{"width", d.w},
                           {"height", d.h},
                           {"refresh_rate", d.refresh_rate},
                           {"format", static_cast<int>(d.format)}});
}

// A body on the window behind the first argument; no window, nothing done.
rt::Function on_window(void (*op)(WindowSDL2&, A)) {
  // The body always answers null; op runs only when the handle maps to a live window.
  return [op](A a) -> rt::Value {
    if (WindowSDL2* w = WindowSDL2::from_handle(rt::arg(a, 0))) op(*w, a);
    return {};
  };
}

}  // namespace

EntryList window_entry_points() {
  EntryList l;
  // The caller learns the outcome only through the callback in argument 2, which create calls with
  // the handle on success or with nulls on failure.
  l.push_back({"zerv_window_create", 3, [](A a) -> rt::Value {
                 auto* w = new WindowSDL2();
                 w->create(zerv::window::NativeRenderConfig::from(rt::arg(a, 0)),
                           zerv::window::NativeWindowConfig::from(rt::arg(a, 1)), rt::arg(a, 2));
                 // A failed window got no handle, so nothing could ever destroy it: free it now.
                 if (!w->created) WindowSDL2::free(w);
                 return {};
               }});
  l.push_back({"zerv_window_close", 1, on_window([](WindowSDL2& w, A) { w.close(); })});
  l.push_back({"zerv_window_show", 1, on_window([](WindowSDL2& w, A) { w.show(); })});
  // destroy hides nothing but ends the SDL window and emits the destroy event while the object
  // still exists; free then deletes it, so w must not be touched after that call.
  l.push_back({"zerv_window_destroy_window", 1, on_window([](WindowSDL2& w, A) {
                 w.destroy();
                 WindowSDL2::free(&w);
               })});
  l.push_back({"zerv_window_update", 1, on_window([](WindowSDL2& w, A) { w.update(); })});
  l.push_back({"zerv_window_render", 1, on_window([](WindowSDL2& w, A) { w.render(); })});
  l.push_back({"zerv_window_swap", 1, on_window([](WindowSDL2& w, A) { w.swap(); })});
  l.push_back({"zerv_window_simple_message", 3,
               on_window([](WindowSDL2& w, A a) { w.simple_message(S(a, 1), S(a, 2)); })});
  l.push_back({"zerv_window_set_size", 3,
               on_window([](WindowSDL2& w, A a) { w.set_size(I(a, 1), I(a, 2)); })});
  l.push_back({"zerv_window_set_position", 3,
               on_window([](WindowSDL2& w, A a) { w.set_position(I(a, 1), I(a, 2)); })});
  l.push_back(
      {"zerv_window_set_title", 2, on_window([](WindowSDL2& w, A a) { w.set_title(S(a, 1)); })});
  l.push_back({"zerv_window_set_max_size", 3,
               on_window([](WindowSDL2& w, A a) { w.set_max_size(I(a, 1), I(a, 2)); })});
  l.push_back({"zerv_window_set_min_size", 3,
               on_window([](WindowSDL2& w, A a) { w.set_min_size(I(a, 1), I(a, 2)); })});
  // Mode 1 asks for exclusive fullscreen; any other mode with enable true gives desktop
  // fullscreen, and enable false leaves fullscreen.
  l.push_back({"zerv_window_fullscreen", 3,
               on_window([](WindowSDL2& w, A a) { w.fullscreen(B(a, 1), I(a, 2)); })});
  l.push_back(
      {"zerv_window_bordered", 2, on_window([](WindowSDL2& w, A a) { w.bordered(B(a, 1)); })});
  l.push_back({"zerv_window_grab", 2, on_window([](WindowSDL2& w, A a) { w.grab(B(a, 1)); })});
  l.push_back({"zerv_window_set_cursor_position", 3,
               on_window([](WindowSDL2& w, A a) { w.set_cursor_position(I(a, 1), I(a, 2)); })});

  l.push_back({"zerv_system_show_cursor", 1, [](A a) -> rt::Value {
                 // The boolean is mapped to 1 or 0 because SDL treats -1 as a query of the current
                 // state.
                 SDL_ShowCursor(B(a, 0) ? 1 : 0);
                 return {};
               }});
  l.push_back({"zerv_system_lock_cursor", 1, [](A a) -> rt::Value {
                 SDL_SetRelativeMouseMode(B(a, 0) ? SDL_TRUE : SDL_FALSE);
                 return {};
               }});
  // Answers SDL's own result: 0 when the interval was set, negative when the context refuses it.
  l.push_back({"zerv_system_enable_vsync", 1,
               [](A a) -> rt::Value { return SDL_GL_SetSwapInterval(B(a, 0) ? 1 : 0); }});

  // SDL's failures become defined answers: no displays, zeroed records, an empty name.
  l.push_back({"zerv_desktop_get_display_count", 0, [](A) -> rt::Value {
                 int n = SDL_GetNumVideoDisplays();
                 // A negative count means SDL failed, so callers looping over displays run zero
                 // times.
                 return n < 0 ? 0 : n;
               }});
  l.push_back({"zerv_desktop_get_display_mode_count", 1, [](A a) -> rt::Value {
                 int n = SDL_GetNumDisplayModes(I(a, 0));
                 return n < 0 ? 0 : n;
               }});
  l.push_back({"zerv_desktop_get_display_native_mode", 1, [](A a) -> rt::Value {
                 SDL_DisplayMode m{};
                 return mode_record(SDL_GetDesktopDisplayMode(I(a, 0), &m), m);
               }});
  l.push_back({"zerv_desktop_get_display_current_mode", 1, [](A a) -> rt::Value {
                 SDL_DisplayMode m{};
                 return mode_record(SDL_GetCurrentDisplayMode(I(a, 0), &m), m);
               }});
  l.push_back({"zerv_desktop_get_display_mode", 2, [](A a) -> rt::Value {
                 SDL_DisplayMode m{};
                 return mode_record(SDL_GetDisplayMode(I(a, 0), I(a, 1), &m), m);
               }});
  l.push_back({"zerv_desktop_get_display_bounds", 1, [](A a) -> rt::Value {
                 SDL_Rect r{};
                 // On failure the rectangle is reset so every field reads 0.
                 if (SDL_GetDisplayBounds(I(a, 0), &r) != 0) r = SDL_Rect{};
                 return rt::Record::make({{"x", r.x}, {"y", r.y}, {"width", r.w}, {"height", r.h}});
               }});
  l.push_back({"zerv_desktop_get_display_name", 1, [](A a) -> rt::Value {
                 const char* name = SDL_GetDisplayName(I(a, 0));
                 // SDL answers null for an index with no display, which becomes the empty string.
                 return std::string(name ? name : "");
               }});
  return l;
}

}  // namespace zerv::native
