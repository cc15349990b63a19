/*
 * Forwards controller and text-input requests to native entry points, passing each call's integers
 * as arguments, and publishes a by-name table for scripts. The entry points live in one lazily
 * built Statics shared by every Input instance, and reset rebuilds it.
 */
#include "platform/native/input/Input.h"

#include "platform/native/NativeBridge.h"
#include "runtime/Reflect.h"

namespace zerv::core::native::input {
namespace {
// Looks up each entry point by name with the argument count its caller passes: four for
// text_input_rect, none for the start and stop calls.
Input::Statics bind() {
  using zerv::native::load_entry;
  Input::Statics s;
  s.zerv_input_text_start = load_entry("zerv_input_text_start", 0);
  s.zerv_input_text_stop = load_entry("zerv_input_text_stop", 0);
  s.zerv_input_text_rect = load_entry("zerv_input_text_rect", 4);
  s.zerv_gamepad_open = load_entry("zerv_gamepad_open", 1);
  s.zerv_gamepad_close = load_entry("zerv_gamepad_close", 1);
  return s;
}
zerv::native::BoundEntries<Input::Statics>& storage() {
  // Built from bind on the first storage() call and shared process-wide.
  static zerv::native::BoundEntries<Input::Statics> entries(bind);
  return entries;
}
}  // namespace

Input::Statics& Input::statics() {
  return storage().get();
}
void Input::reset() {
  storage().rebind();
}

void Input::gamepad_add(int id) {
  zerv::native::call_entry(statics().zerv_gamepad_open, {id});
}
void Input::gamepad_remove(int id) {
  zerv::native::call_entry(statics().zerv_gamepad_close, {id});
}
void Input::text_input_start() {
  zerv::native::call_entry(statics().zerv_input_text_start, {});
}
void Input::text_input_stop() {
  zerv::native::call_entry(statics().zerv_input_text_stop, {});
}
void Input::text_input_rect(int x, int y, int width, int height) {
  zerv::native::call_entry(statics().zerv_input_text_rect, {x, y, width, height});
}

// Scripts can reach the two gamepad calls, which convert argument 0 to int, and the two text-input
// toggles; the table is built once.
const rt::TypeInfo& Input::class_info() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Input>("zerv.core.native.input.Input")
          .method("gamepad_add",
                  [](Input& i, const rt::Args& a) {
                    i.gamepad_add(rt::Convert<int>::from(rt::arg(a, 0)));
                  })
          .method("gamepad_remove",
                  [](Input& i, const rt::Args& a) {
                    i.gamepad_remove(rt::Convert<int>::from(rt::arg(a, 0)));
                  })
          .method("text_input_start", [](Input& i, const rt::Args&) { i.text_input_start(); })
          .method("text_input_stop", [](Input& i, const rt::Args&) { i.text_input_stop(); })
          .build();
  return info;
}

}  // namespace zerv::core::native::input
