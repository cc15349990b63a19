#pragma once
// The key-modifier record every key event carries to the key hooks.
#include <cstdint>

namespace zerv::types {

struct ModState {
  // The modifier bits exactly as the key event gave them.
  int32_t raw = 0;
  bool none = true;
  bool lshift = false;
  bool rshift = false;
  bool lctrl = false;
  bool rctrl = false;
  bool lalt = false;
  bool ralt = false;
  bool lmeta = false;
  bool rmeta = false;
  bool num = false;
  bool caps = false;
  bool mode = false;
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  bool meta = false;
};

}  // namespace zerv::types
