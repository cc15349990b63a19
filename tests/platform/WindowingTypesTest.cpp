/*
 * Registers the windowing types, then checks through the class registry that each dotted name
 * resolves to a class and that the classes behave when reached by name. It covers construction
 * with arguments, a method call, and static methods of Keycodes and Scancodes. The registry is
 * reset at the end.
 */
#include <gtest/gtest.h>

#include "platform/gl/GLObject.h"
#include "platform/input/Input.h"
#include "platform/windowing/WindowingTypes.h"
#include "runtime/Reflect.h"

TEST(WindowingTypes, ClassesAreFoundByDottedName) {
  zerv::system::window::register_windowing_types();
  auto& r = rt::ClassRegistry::instance();
  for (const char* name :
       {"zerv.system.window.Window", "zerv.system.window.Windowing", "zerv.system.input.Input",
        "zerv.system.input.Keycodes", "zerv.system.input.Scancodes", "zerv.modules.sdl.Input",
        "zerv.modules.opengl.native.GL_FFI", "zerv.modules.opengl.native._GL.GLBuffer_Impl_"}) {
    EXPECT_NE(r.find(name), nullptr) << name;
  }
  // GLTO is built from the single argument 7, which reappears as the number in its toString text.
  auto handle = r.create("zerv.modules.opengl.native.GLTO", {rt::Value(7)});
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(rt::call(*handle, "toString"), rt::Value("GLTexture(7)"));
  auto fromDynamic =
      r.find("zerv.modules.opengl.native._GL.GLProgram_Impl_")->find_static("fromDynamic");
  // fromDynamic turns the double 3.9 into the integer id 3, so the fraction is dropped rather than
  // rounded.
  auto p = fromDynamic->call({rt::Value(3.9)});
  EXPECT_EQ(rt::get(p, "id"), rt::Value(3));
  EXPECT_EQ(r.find("zerv.system.input.Keycodes")->find_static("key_1")->call({}), rt::Value(49));
  EXPECT_EQ(r.find("zerv.system.input.Scancodes")->find_static("name")->call({rt::Value(53)}),
            rt::Value("`"));
  // The reset keeps these registrations out of later tests that use the same singleton registry.
  r.reset();
}
