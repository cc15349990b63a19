#include "platform/windowing/WindowingTypes.h"

#include "platform/gl/GLObject.h"
#include "platform/gl/GL_FFI.h"
#include "platform/input/Input.h"
#include "platform/input/Keycodes.h"
#include "platform/input/Scancodes.h"
#include "platform/input/SdlInput.h"
#include "platform/native/window/Windowing.h"
#include "platform/windowing/Window.h"
#include "platform/windowing/Windowing.h"
#include "runtime/Reflect.h"

namespace zerv::system::window {

void register_windowing_types() {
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
  for (const rt::TypeInfo* t : gl::handle_type_infos()) r.add(*t);
}

}  // namespace zerv::system::window
