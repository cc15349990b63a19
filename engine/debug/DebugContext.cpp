/*
 * Reads what the debug views need from the engine's globals: the screen, debug service, renderer
 * and drawing service. Every getter checks the engine part before reading it and falls back to
 * zero, null or a fresh vector, except `drawing`, which throws.
 */
#include "engine/debug/DebugContext.h"

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/Vesk.h"
#include "engine/debug/ConsoleWindow.h"
#include "engine/visuals/Draw.h"
#include "renderer/core/Renderer.h"
#include "renderer/math/Color.h"
#include "renderer/math/Vector.h"
#include "runtime/Json.h"

namespace vesk::debug {

int screen_w() {
  auto screen = Vesk::get_screen();
  // 0 when the engine has no screen.
  return screen ? screen->get_w() : 0;
}

int screen_h() {
  auto screen = Vesk::get_screen();
  return screen ? screen->get_h() : 0;
}

calvane::VectorPtr console_padding() {
  if (Vesk::debug && Vesk::debug->padding) return Vesk::debug->padding;
  // The fallback is a new zero vector on each call, so writing to it changes nothing in the debug
  // service.
  return calvane::Vector::create();
}

std::shared_ptr<calvane::Batcher> debug_batcher() {
  return Vesk::debug ? Vesk::debug->batcher : nullptr;
}

std::shared_ptr<Inspector> debug_inspector() {
  return Vesk::debug ? Vesk::debug->debug_inspector : nullptr;
}

std::shared_ptr<calvane::BitmapFont> default_font() {
  return Vesk::renderer ? Vesk::renderer->font : nullptr;
}

std::shared_ptr<calvane::Batcher> default_batcher() {
  return Vesk::renderer ? Vesk::renderer->batcher : nullptr;
}

std::string value_text(const rt::Value& v) {
  // When no plain text form exists, "[object]" is returned.
  return rt::plain_text(v).value_or("[object]");
}

Draw& drawing() {
  if (!Vesk::draw) throw std::logic_error("debug drawing needs the engine's drawing service");
  return *Vesk::draw;
}

calvane::ColorPtr rgb(int value, double alpha) {
  // Starts from white with the given alpha. `rgb` then overwrites only the three colour channels.
  auto c = calvane::Color::create(1, 1, 1, alpha);
  c->rgb(value);
  return c;
}

calvane::VectorPtr console_window_pos() {
  auto window = debug_inspector();
  // The window must exist and have a position; otherwise a fresh (0, 0) is returned.
  return window && window->pos ? window->pos : calvane::Vector::create();
}

calvane::VectorPtr console_window_size() {
  auto window = debug_inspector();
  return window && window->size ? window->size : calvane::Vector::create();
}

}  // namespace vesk::debug
