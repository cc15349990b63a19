/*
 * Converts between keycodes and scancodes, gives keycodes display names, and publishes these
 * functions and the keycode constants to the script runtime. A keycode with the Scancodes::MASK
 * bit set carries a scancode: from_scan sets the bit, and to_scan and name strip it and defer to
 * the scancode side. Keycodes without the bit are treated as character codes. A fixed set of keys
 * is mapped case by case, digits 1 to 9 and letters by offset, and name turns any other value into
 * its UTF-8 text. type_info builds the runtime type once and returns that same object on every
 * later call.
 */
#include "platform/input/Keycodes.h"

namespace zerv::system::input {

// Sets the MASK bit, which is how to_scan and name recognise a keycode that stands for a scancode.
// A scancode that already has the bit set comes back unchanged.
int32_t Keycodes::from_scan(int32_t scancode) {
  return scancode | Scancodes::MASK;
}

// Returns the scancode for a keycode. Masked keycodes lose the bit, common character keys go
// through the table or an offset, and every other keycode gives Scancodes::unknown.
int32_t Keycodes::to_scan(int32_t keycode) {
  // Round trip: for a scancode s without the MASK bit, from_scan(s) is s | MASK, and stripping the
  // bit here gives s back.
  if (keycode & Scancodes::MASK) return keycode & ~Scancodes::MASK;
  switch (keycode) {
    // Keys outside the two offset ranges below are mapped one by one; note that backquote maps to
    // the scancode named grave.
    case enter:
      return Scancodes::enter;
    case escape:
      return Scancodes::escape;
    case backspace:
      return Scancodes::backspace;
    case tab:
      return Scancodes::tab;
    case space:
      return Scancodes::space;
    case slash:
      return Scancodes::slash;
    // key_0 needs its own case because the digit range below starts at key_1, so 0 is never
    // reached by offset.
    case key_0:
      return Scancodes::key_0;
    case semicolon:
      return Scancodes::semicolon;
    case equals:
      return Scancodes::equals;
    case leftbracket:
      return Scancodes::leftbracket;
    case backslash:
      return Scancodes::backslash;
    case rightbracket:
      return Scancodes::rightbracket;
    case backquote:
      return Scancodes::grave;
    default:
      // Unlisted keycodes leave the switch and fall through to the range checks.
      break;
  }
  // This relies on key_1..key_9 being consecutive in both enumerations. If they are, key_4 - key_1
  // is 3, and key_4 gives Scancodes::key_1 + 3.
  if (keycode >= key_1 && keycode <= key_9) return Scancodes::key_1 + (keycode - key_1);
  // Same offset rule for letters: key_c - key_a is 2, so key_c yields Scancodes::key_a + 2,
  // assuming both letter runs are consecutive.
  if (keycode >= key_a && keycode <= key_z) return Scancodes::key_a + (keycode - key_a);
  // Any other unmasked keycode has no scancode here and yields Scancodes::unknown instead of
  // failing.
  return Scancodes::unknown;
}

namespace {
// Encodes one code point as UTF-8 in 1 to 4 bytes, with the length chosen by range. name uses it
// for keycodes it does not name through a scancode.
std::string utf8_of(int32_t code) {
  // The unsigned cast turns a negative keycode into a huge value. It then fails every range test
  // and reaches the empty result.
  auto cp = static_cast<uint32_t>(code);
  std::string s;
  // Below 0x80 the code point is its own single byte, so ASCII text passes through unchanged.
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp <= 0x10FFFF) {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  // No Unicode scalar value (negative or past U+10FFFF): no text.
  return s;
}
}  // namespace

// Returns a display name. Masked keycodes and a few control keys get the scancode table's name,
// and every other keycode gets the UTF-8 text of its value.
std::string Keycodes::name(int32_t keycode) {
  // An index past the scancode table, or a gap in it, gives an empty string from Scancodes::name.
  if (keycode & Scancodes::MASK) return Scancodes::name(keycode & ~Scancodes::MASK);
  // These keys are named through their scancode, so they get a readable word instead of their
  // character text.
  switch (keycode) {
    case enter:
      return Scancodes::name(Scancodes::enter);
    case escape:
      return Scancodes::name(Scancodes::escape);
    case backspace:
      return Scancodes::name(Scancodes::backspace);
    case tab:
      return Scancodes::name(Scancodes::tab);
    case space:
      return Scancodes::name(Scancodes::space);
    case delete_:
      return Scancodes::name(Scancodes::delete_);
    default:
      // Any other keycode is treated as a character code, so a letter key's name is the
      // one-character UTF-8 string of its value. Negative or too-large values give an empty name.
      return utf8_of(keycode);
  }
}

// The TypeInfo lives in a function-local static. C++ initialises it only once, even with
// concurrent first callers, and every call returns that same object.
const rt::TypeInfo& Keycodes::type_info() {
  static const rt::TypeInfo info = [] {
    // TypeBuilder collects the functions registered below under this script-visible type name.
    rt::TypeBuilder<rt::Object> b("zerv.system.input.Keycodes");
    // Each wrapper reads argument 0, converts it to int, calls the C++ function and wraps the
    // result in an rt::Value.
    b.static_fn("from_scan", [](const rt::Args& a) {
      return rt::Value(from_scan(rt::Convert<int>::from(rt::arg(a, 0))));
    });
    b.static_fn("to_scan", [](const rt::Args& a) {
      return rt::Value(to_scan(rt::Convert<int>::from(rt::arg(a, 0))));
    });
    b.static_fn("name", [](const rt::Args& a) {
      return rt::Value(name(rt::Convert<int>::from(rt::arg(a, 0))));
    });
    // Every keycode constant is exposed as a zero-argument static function that returns its value.
    // The script name delete maps to delete_ because delete is reserved in C++.
    static const std::pair<const char*, int32_t> constants[] = {
        {"unknown", Keycodes::unknown},
        {"enter", Keycodes::enter},
        {"escape", Keycodes::escape},
        {"backspace", Keycodes::backspace},
        {"tab", Keycodes::tab},
        {"space", Keycodes::space},
        {"exclaim", Keycodes::exclaim},
        {"quotedbl", Keycodes::quotedbl},
        {"hash", Keycodes::hash},
        {"percent", Keycodes::percent},
        {"dollar", Keycodes::dollar},
        {"ampersand", Keycodes::ampersand},
        {"quote", Keycodes::quote},
        {"leftparen", Keycodes::leftparen},
        {"rightparen", Keycodes::rightparen},
        {"asterisk", Keycodes::asterisk},
        {"plus", Keycodes::plus},
        {"comma", Keycodes::comma},
        {"minus", Keycodes::minus},
        {"period", Keycodes::period},
        {"slash", Keycodes::slash},
        {"key_0", Keycodes::key_0},
        {"key_1", Keycodes::key_1},
        {"key_2", Keycodes::key_2},
        {"key_3", Keycodes::key_3},
        {"key_4", Keycodes::key_4},
        {"key_5", Keycodes::key_5},
        {"key_6", Keycodes::key_6},
        {"key_7", Keycodes::key_7},
        {"key_8", Keycodes::key_8},
        {"key_9", Keycodes::key_9},
        {"colon", Keycodes::colon},
        {"semicolon", Keycodes::semicolon},
        {"less", Keycodes::less},
        {"equals", Keycodes::equals},
        {"greater", Keycodes::greater},
        {"question", Keycodes::question},
        {"at", Keycodes::at},
        {"leftbracket", Keycodes::leftbracket},
        {"backslash", Keycodes::backslash},
        {"rightbracket", Keycodes::rightbracket},
        {"caret", Keycodes::caret},
        {"underscore", Keycodes::underscore},
        {"backquote", Keycodes::backquote},
        {"key_a", Keycodes::key_a},
        {"key_b", Keycodes::key_b},
        {"key_c", Keycodes::key_c},
        {"key_d", Keycodes::key_d},
        {"key_e", Keycodes::key_e},
        {"key_f", Keycodes::key_f},
        {"key_g", Keycodes::key_g},
        {"key_h", Keycodes::key_h},
        {"key_i", Keycodes::key_i},
        {"key_j", Keycodes::key_j},
        {"key_k", Keycodes::key_k},
        {"key_l", Keycodes::key_l},
        {"key_m", Keycodes::key_m},
        {"key_n", Keycodes::key_n},
        {"key_o", Keycodes::key_o},
        {"key_p", Keycodes::key_p},
        {"key_q", Keycodes::key_q},
        {"key_r", Keycodes::key_r},
        {"key_s", Keycodes::key_s},
        {"key_t", Keycodes::key_t},
        {"key_u", Keycodes::key_u},
        {"key_v", Keycodes::key_v},
        {"key_w", Keycodes::key_w},
        {"key_x", Keycodes::key_x},
        {"key_y", Keycodes::key_y},
        {"key_z", Keycodes::key_z},
        {"capslock", Keycodes::capslock},
        {"f1", Keycodes::f1},
        {"f2", Keycodes::f2},
        {"f3", Keycodes::f3},
        {"f4", Keycodes::f4},
        {"f5", Keycodes::f5},
        {"f6", Keycodes::f6},
        {"f7", Keycodes::f7},
        {"f8", Keycodes::f8},
        {"f9", Keycodes::f9},
        {"f10", Keycodes::f10},
        {"f11", Keycodes::f11},
        {"f12", Keycodes::f12},
        {"printscreen", Keycodes::printscreen},
        {"scrolllock", Keycodes::scrolllock},
        {"pause", Keycodes::pause},
        {"insert", Keycodes::insert},
        {"home", Keycodes::home},
        {"pageup", Keycodes::pageup},
        {"delete", Keycodes::delete_},
        {"end", Keycodes::end},
        {"pagedown", Keycodes::pagedown},
        {"right", Keycodes::right},
        {"left", Keycodes::left},
        {"down", Keycodes::down},
        {"up", Keycodes::up},
        {"numlockclear", Keycodes::numlockclear},
        {"kp_divide", Keycodes::kp_divide},
        {"kp_multiply", Keycodes::kp_multiply},
        {"kp_minus", Keycodes::kp_minus},
        {"kp_plus", Keycodes::kp_plus},
        {"kp_enter", Keycodes::kp_enter},
        {"kp_1", Keycodes::kp_1},
        {"kp_2", Keycodes::kp_2},
        {"kp_3", Keycodes::kp_3},
        {"kp_4", Keycodes::kp_4},
        {"kp_5", Keycodes::kp_5},
        {"kp_6", Keycodes::kp_6},
        {"kp_7", Keycodes::kp_7},
        {"kp_8", Keycodes::kp_8},
        {"kp_9", Keycodes::kp_9},
        {"kp_0", Keycodes::kp_0},
        {"kp_period", Keycodes::kp_period},
        {"application", Keycodes::application},
        {"power", Keycodes::power},
        {"kp_equals", Keycodes::kp_equals},
        {"f13", Keycodes::f13},
        {"f14", Keycodes::f14},
        {"f15", Keycodes::f15},
        {"f16", Keycodes::f16},
        {"f17", Keycodes::f17},
        {"f18", Keycodes::f18},
        {"f19", Keycodes::f19},
        {"f20", Keycodes::f20},
        {"f21", Keycodes::f21},
        {"f22", Keycodes::f22},
        {"f23", Keycodes::f23},
        {"f24", Keycodes::f24},
        {"execute", Keycodes::execute},
        {"help", Keycodes::help},
        {"menu", Keycodes::menu},
        {"select", Keycodes::select},
        {"stop", Keycodes::stop},
        {"again", Keycodes::again},
        {"undo", Keycodes::undo},
        {"cut", Keycodes::cut},
        {"copy", Keycodes::copy},
        {"paste", Keycodes::paste},
        {"find", Keycodes::find},
        {"mute", Keycodes::mute},
        {"volumeup", Keycodes::volumeup},
        {"volumedown", Keycodes::volumedown},
        {"kp_comma", Keycodes::kp_comma},
        {"kp_equalsas400", Keycodes::kp_equalsas400},
        {"alterase", Keycodes::alterase},
        {"sysreq", Keycodes::sysreq},
        {"cancel", Keycodes::cancel},
        {"clear", Keycodes::clear},
        {"prior", Keycodes::prior},
        {"return2", Keycodes::return2},
        {"separator", Keycodes::separator},
        {"out", Keycodes::out},
        {"oper", Keycodes::oper},
        {"clearagain", Keycodes::clearagain},
        {"crsel", Keycodes::crsel},
        {"exsel", Keycodes::exsel},
        {"kp_00", Keycodes::kp_00},
        {"kp_000", Keycodes::kp_000},
        {"thousandsseparator", Keycodes::thousandsseparator},
        {"decimalseparator", Keycodes::decimalseparator},
        {"currencyunit", Keycodes::currencyunit},
        {"currencysubunit", Keycodes::currencysubunit},
        {"kp_leftparen", Keycodes::kp_leftparen},
        {"kp_rightparen", Keycodes::kp_rightparen},
        {"kp_leftbrace", Keycodes::kp_leftbrace},
        {"kp_rightbrace", Keycodes::kp_rightbrace},
        {"kp_tab", Keycodes::kp_tab},
        {"kp_backspace", Keycodes::kp_backspace},
        {"kp_a", Keycodes::kp_a},
        {"kp_b", Keycodes::kp_b},
        {"kp_c", Keycodes::kp_c},
        {"kp_d", Keycodes::kp_d},
        {"kp_e", Keycodes::kp_e},
        {"kp_f", Keycodes::kp_f},
        {"kp_xor", Keycodes::kp_xor},
        {"kp_power", Keycodes::kp_power},
        {"kp_percent", Keycodes::kp_percent},
        {"kp_less", Keycodes::kp_less},
        {"kp_greater", Keycodes::kp_greater},
        {"kp_ampersand", Keycodes::kp_ampersand},
        {"kp_dblampersand", Keycodes::kp_dblampersand},
        {"kp_verticalbar", Keycodes::kp_verticalbar},
        {"kp_dblverticalbar", Keycodes::kp_dblverticalbar},
        {"kp_colon", Keycodes::kp_colon},
        {"kp_hash", Keycodes::kp_hash},
        {"kp_space", Keycodes::kp_space},
        {"kp_at", Keycodes::kp_at},
        {"kp_exclam", Keycodes::kp_exclam},
        {"kp_memstore", Keycodes::kp_memstore},
        {"kp_memrecall", Keycodes::kp_memrecall},
        {"kp_memclear", Keycodes::kp_memclear},
        {"kp_memadd", Keycodes::kp_memadd},
        {"kp_memsubtract", Keycodes::kp_memsubtract},
        {"kp_memmultiply", Keycodes::kp_memmultiply},
        {"kp_memdivide", Keycodes::kp_memdivide},
        {"kp_plusminus", Keycodes::kp_plusminus},
        {"kp_clear", Keycodes::kp_clear},
        {"kp_clearentry", Keycodes::kp_clearentry},
        {"kp_binary", Keycodes::kp_binary},
        {"kp_octal", Keycodes::kp_octal},
        {"kp_decimal", Keycodes::kp_decimal},
        {"kp_hexadecimal", Keycodes::kp_hexadecimal},
        {"lctrl", Keycodes::lctrl},
        {"lshift", Keycodes::lshift},
        {"lalt", Keycodes::lalt},
        {"lmeta", Keycodes::lmeta},
        {"rctrl", Keycodes::rctrl},
        {"rshift", Keycodes::rshift},
        {"ralt", Keycodes::ralt},
        {"rmeta", Keycodes::rmeta},
        {"mode", Keycodes::mode},
        {"audionext", Keycodes::audionext},
        {"audioprev", Keycodes::audioprev},
        {"audiostop", Keycodes::audiostop},
        {"audioplay", Keycodes::audioplay},
        {"audiomute", Keycodes::audiomute},
        {"mediaselect", Keycodes::mediaselect},
        {"www", Keycodes::www},
        {"mail", Keycodes::mail},
        {"calculator", Keycodes::calculator},
        {"computer", Keycodes::computer},
        {"ac_search", Keycodes::ac_search},
        {"ac_home", Keycodes::ac_home},
        {"ac_back", Keycodes::ac_back},
        {"ac_forward", Keycodes::ac_forward},
        {"ac_stop", Keycodes::ac_stop},
        {"ac_refresh", Keycodes::ac_refresh},
        {"ac_bookmarks", Keycodes::ac_bookmarks},
        {"brightnessdown", Keycodes::brightnessdown},
        {"brightnessup", Keycodes::brightnessup},
        {"displayswitch", Keycodes::displayswitch},
        {"kbdillumtoggle", Keycodes::kbdillumtoggle},
        {"kbdillumdown", Keycodes::kbdillumdown},
        {"kbdillumup", Keycodes::kbdillumup},
        {"eject", Keycodes::eject},
        {"sleep", Keycodes::sleep},
    };
    // One function is registered per table entry, in table order.
    for (const auto& [n, v] : constants) {
      // The init-capture copies v into each lambda. A structured binding cannot be captured by
      // name before C++20, and the copy keeps each function's value fixed after the loop moves on.
      b.static_fn(n, [v = v](const rt::Args&) { return rt::Value(v); });
    }
    // build() yields the TypeInfo that the static stores and all later calls return.
    return b.build();
  }();
  return info;
}

}  // namespace zerv::system::input
