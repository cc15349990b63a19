/*
 * Wires the windowing, input and GL parts into the platform at start-up. Native entry points are
 * handed over as an installer function, and the event conversions and device start and reset go
 * into the native core's hook table. Every window, input and GL class table is then added to the
 * class registry by name.
 */
#include "platform/windowing/WindowingTypes.h"

#include "platform/gl/GLObject.h"
#include "platform/gl/GL_FFI.h"
#include "platform/input/Input.h"
#include "platform/input/Keycodes.h"
#include "platform/input/Scancodes.h"
#include "platform/input/SdlInput.h"
#include "platform/native/EventConversion.h"
#include "platform/native/GLEntryPoints.h"
#include "platform/native/NativeCore.h"
#include "platform/native/NativeEntryPoints.h"
#include "platform/native/WindowEntryPoints.h"
#include "platform/native/WindowSDL2.h"
#include "platform/native/window/Windowing.h"
#include "platform/windowing/Window.h"
#include "platform/windowing/Windowing.h"
#include "runtime/Reflect.h"

namespace zerv::system::window {

namespace {
// Each list is taken by value, so moving its bodies out leaves the lists the calls returned
// untouched. Each entry is added under its name and argument count.
void register_entry_points() {
  using zerv::native::NativeEntryPoints;
  for (auto list : {zerv::native::window_entry_points(), zerv::native::input_entry_points(),
                    zerv::native::gl_entry_points()}) {
    for (auto& e : list) NativeEntryPoints::add(e.name, e.argc, std::move(e.body));
  }
}
}  // namespace

void register_windowing_types() {
  // The function itself is passed, not called here, so NativeEntryPoints decides when it runs.
  zerv::native::NativeEntryPoints::install(register_entry_points);
  // The hooks are assigned rather than added, so a second call replaces the earlier ones.
  auto& hooks = zerv::native::NativeCore::hooks();
  hooks.input_conversion = zerv::native::convert_input_event;
  hooks.window_conversion = zerv::native::convert_window_event;
  hooks.devices_start = zerv::native::controller_start;
  // Before SDL quits: controllers closed, windows freed, the shared context deleted.
  hooks.devices_reset = [] {
    zerv::native::controller_reset();
    zerv::native::gamepad_close_all();
    zerv::window::WindowSDL2::shutdown_module();
  };
  namespace gl = zerv::modules::opengl::native;
  auto& r = rt::ClassRegistry::instance();
  r.add(Window::class_info());
  r.add(Windowing::class_info());
  r.add(core::native::window::Windowing::class_info());
  r.add(core::native::input::Input::class_info());
  r.add(modules::sdl::Input::class_info());
  r.add(input::Input::class_info());
  r.add(input::Scancodes::type_info());
  r.add(input::Keycodes::type_info());
  r.add(gl::GL_FFI::class_info());
  r.add(gl::GLObject::class_info());
  r.add(gl::GLBO::class_info());
  r.add(gl::GLTO::class_info());
  r.add(gl::GLPO::class_info());
  r.add(gl::GLSO::class_info());
  r.add(gl::GLFBO::class_info());
  r.add(gl::GLRBO::class_info());
  // The GL handle types come as a list of pointers and are added after the named GL classes.
  for (const rt::TypeInfo* t : gl::handle_type_infos()) r.add(*t);
}

}  // namespace zerv::system::window
