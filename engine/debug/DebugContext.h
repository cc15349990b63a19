#pragma once
// What every debug view reads of the engine: the screen size, the debug service's margins,
// batcher and inspector, the renderer's default font and batcher, and the console's colours.
// Each answers null (or zero) when the engine part is missing, so a view built outside a
// running console draws nowhere instead of failing.
#include <memory>
#include <string>

#include "renderer/math/Forward.h"
#include "runtime/Value.h"

namespace calvane {
class Batcher;
class BitmapFont;
}  // namespace calvane

namespace vesk {
class Draw;
}

namespace vesk::debug {

class Inspector;

int screen_w();
int screen_h();
// The console margins; (0, 0) while the console has none.
calvane::VectorPtr console_padding();
std::shared_ptr<calvane::Batcher> debug_batcher();
std::shared_ptr<Inspector> debug_inspector();
// The console window's position and size; (0, 0) without one.
calvane::VectorPtr console_window_pos();
calvane::VectorPtr console_window_size();
std::shared_ptr<calvane::BitmapFont> default_font();
std::shared_ptr<calvane::Batcher> default_batcher();
// The engine's drawing service; throws std::logic_error when the engine has none.
Draw& drawing();

// The text form of a logged value: strings as they are, numbers as "%.15g", containers as
// JSON, null as "null", other objects as "[object]".
std::string value_text(const rt::Value& v);

// A colour of alpha `alpha` whose red, green and blue come from a 24-bit value.
calvane::ColorPtr rgb(int value, double alpha = 1);

}  // namespace vesk::debug
