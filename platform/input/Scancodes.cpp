/*
 * Keeps a table of display names indexed by scancode and exposes it to the script runtime,
 * together with the scancode constants and MASK. build_names fills the table by appending names
 * and empty gaps in scancode order, so each entry's position is its scancode and a gap is
 * std::nullopt. scancode_names builds the table once and shares it. name looks up a scancode and
 * returns an empty string when the code is out of range or lands on a gap. Keycodes::name relies
 * on it for masked keycodes and control keys.
 */
#include "platform/input/Scancodes.h"

namespace zerv::system::input {
namespace {

using Names = std::vector<std::optional<std::string>>;

// Appends count empty entries for unnamed scancodes, which keeps every later name at its correct
// index.
void add_none(Names& n, int count) {
  n.insert(n.end(), count, std::nullopt);
}
// Appends each text as one new entry, in order, and the entry's index becomes its scancode.
void add(Names& n, std::initializer_list<const char*> texts) {
  for (const char* t : texts) n.emplace_back(t);
}

// The order of the calls below is the mapping itself, so adding, removing or moving any entry
// shifts the scancode of every name after it. Trace: 4 gaps take 0 to 3, A to Z take 4 to 29, the
// digits 30 to 39, Enter to Space 40 to 44, and so on until Sleep lands at 282.
Names build_names() {
  Names n;
  // 283 is the exact final entry count, with the last index at 282, so the vector never
  // reallocates while it is filled.
  n.reserve(283);
  // Scancodes 0 to 3 have no name, so name(0) through name(3) return an empty string.
  add_none(n, 4);
  // Letters are named in upper case: scancode 4 is "A" and 29 is "Z".
  for (char c = 'A'; c <= 'Z'; ++c) n.emplace_back(std::string(1, c));
  // The digits run 1 to 9 and then 0, so "1" is scancode 30 and "0" is 39.
  add(n, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"});
  add(n, {"Enter", "Escape", "Backspace", "Tab", "Space"});
  // Twelve punctuation names at 45 to 56; "\\" is a single backslash in the stored text.
  add(n, {"-", "=", "[", "]", "\\", "#", ";", "'", "`", ",", ".", "/"});
  add(n, {"CapsLock"});
  // F1 to F12 take 58 to 69, while F13 to F24 come later at 104 to 115.
  for (int i = 1; i <= 12; ++i) n.emplace_back("F" + std::to_string(i));
  add(n, {"PrintScreen", "ScrollLock", "Pause", "Insert", "Home", "PageUp", "Delete", "End",
          "PageDown", "Right", "Left", "Down", "Up"});
  // Numlock to Keypad Enter take 83 to 88, and the keypad digits 1 to 9 follow at 89 to 97.
  add(n, {"Numlock", "Keypad /", "Keypad *", "Keypad -", "Keypad +", "Keypad Enter"});
  for (int i = 1; i <= 9; ++i) n.emplace_back("Keypad " + std::to_string(i));
  add(n, {"Keypad 0", "Keypad ."});
  // Index 100 has no name, so name(100) returns an empty string.
  add_none(n, 1);
  add(n, {"Application", "Power", "Keypad ="});
  for (int i = 13; i <= 24; ++i) n.emplace_back("F" + std::to_string(i));
  add(n, {"Execute", "Help", "Menu", "Select", "Stop", "Again", "Undo", "Cut", "Copy", "Paste",
          "Find", "Mute", "VolumeUp", "VolumeDown"});
  // Gaps at 130 to 132, then the keypad comma and the AS400 equals at 133 and 134.
  add_none(n, 3);
  add(n, {"Keypad ,", "Keypad = (AS400)"});
  // Eighteen unnamed scancodes, 135 to 152.
  add_none(n, 18);
  // "Enter" appears here a second time, at index 158, so two scancodes share the display name
  // Enter.
  add(n, {"AltErase", "SysReq", "Cancel", "Clear", "Prior", "Enter", "Separator", "Out", "Oper",
          "Clear / Again", "CrSel", "ExSel"});
  // Eleven unnamed scancodes, 165 to 175, before Keypad 00 at 176.
  add_none(n, 11);
  add(n, {"Keypad 00", "Keypad 000", "ThousandsSeparator", "DecimalSeparator", "CurrencyUnit",
          "CurrencySubUnit", "Keypad (", "Keypad )", "Keypad {", "Keypad }", "Keypad Tab",
          "Keypad Backspace"});
  // Keypad A to Keypad F take 188 to 193.
  for (char c = 'A'; c <= 'F'; ++c) n.emplace_back(std::string("Keypad ") + c);
  add(n, {"Keypad XOR", "Keypad ^", "Keypad %", "Keypad <", "Keypad >", "Keypad &", "Keypad &&",
          "Keypad |", "Keypad ||", "Keypad :", "Keypad #", "Keypad Space", "Keypad @", "Keypad !"});
  add(n, {"Keypad MemStore", "Keypad MemRecall", "Keypad MemClear", "Keypad MemAdd",
          "Keypad MemSubtract", "Keypad MemMultiply", "Keypad MemDivide", "Keypad +/-",
          "Keypad Clear", "Keypad ClearEntry", "Keypad Binary", "Keypad Octal", "Keypad Decimal",
          "Keypad Hexadecimal"});
  // Gaps at 222 and 223, then the eight modifier keys at 224 to 231.
  add_none(n, 2);
  add(n, {"Left Ctrl", "Left Shift", "Left Alt", "Left Meta", "Right Ctrl", "Right Shift",
          "Right Alt", "Right Meta"});
  // Twenty-five unnamed scancodes, 232 to 256, so ModeSwitch lands at 257.
  add_none(n, 25);
  add(n, {"ModeSwitch",    "AudioNext",      "AudioPrev",    "AudioStop",      "AudioPlay",
          "AudioMute",     "MediaSelect",    "WWW",          "Mail",           "Calculator",
          "Computer",      "AC Search",      "AC Home",      "AC Back",        "AC Forward",
          "AC Stop",       "AC Refresh",     "AC Bookmarks", "BrightnessDown", "BrightnessUp",
          "DisplaySwitch", "KBDIllumToggle", "KBDIllumDown", "KBDIllumUp",     "Eject",
          "Sleep"});
  // The finished table has 283 entries, matching the reserve above.
  return n;
}

}  // namespace

// The table is built on the first call, inside a function-local static that lives until program
// exit, so callers may keep the returned reference.
const std::vector<std::optional<std::string>>& Scancodes::scancode_names() {
  static const Names names = build_names();
  return names;
}

std::string Scancodes::name(int32_t scancode) {
  const auto& names = scancode_names();
  // The negative check runs first, so the cast to size_t never turns a negative code into a large
  // index. For example, name(-1) and name(283) both return an empty string.
  if (scancode < 0 || static_cast<size_t>(scancode) >= names.size()) return "";
  // Gaps hold std::nullopt and also read as an empty string, so a caller cannot tell a gap from an
  // out-of-range code.
  return names[static_cast<size_t>(scancode)].value_or("");
}

// Built once in a function-local static, like the name table, and the same object is returned on
// every call.
const rt::TypeInfo& Scancodes::type_info() {
  static const rt::TypeInfo info = [] {
    rt::TypeBuilder<rt::Object> b("zerv.system.input.Scancodes");
    // The script-visible name converts argument 0 to int and returns the same string as the C++
    // name.
    b.static_fn("name", [](const rt::Args& a) {
      return rt::Value(name(rt::Convert<int>::from(rt::arg(a, 0))));
    });
    // MASK is exposed so scripts can build or test masked keycodes the same way
    // Keycodes::from_scan and to_scan do.
    b.static_fn("MASK", [](const rt::Args&) { return rt::Value(MASK); });
    // Each scancode constant becomes a zero-argument static function that returns its value. The
    // script name delete maps to delete_ because delete is reserved in C++.
    static const std::pair<const char*, int32_t> constants[] = {
        {"unknown", Scancodes::unknown},
        {"key_a", Scancodes::key_a},
        {"key_b", Scancodes::key_b},
        {"key_c", Scancodes::key_c},
        {"key_d", Scancodes::key_d},
        {"key_e", Scancodes::key_e},
        {"key_f", Scancodes::key_f},
        {"key_g", Scancodes::key_g},
        {"key_h", Scancodes::key_h},
        {"key_i", Scancodes::key_i},
        {"key_j", Scancodes::key_j},
        {"key_k", Scancodes::key_k},
        {"key_l", Scancodes::key_l},
        {"key_m", Scancodes::key_m},
        {"key_n", Scancodes::key_n},
        {"key_o", Scancodes::key_o},
        {"key_p", Scancodes::key_p},
        {"key_q", Scancodes::key_q},
        {"key_r", Scancodes::key_r},
        {"key_s", Scancodes::key_s},
        {"key_t", Scancodes::key_t},
        {"key_u", Scancodes::key_u},
        {"key_v", Scancodes::key_v},
        {"key_w", Scancodes::key_w},
        {"key_x", Scancodes::key_x},
        {"key_y", Scancodes::key_y},
        {"key_z", Scancodes::key_z},
        {"key_1", Scancodes::key_1},
        {"key_2", Scancodes::key_2},
        {"key_3", Scancodes::key_3},
        {"key_4", Scancodes::key_4},
        {"key_5", Scancodes::key_5},
        {"key_6", Scancodes::key_6},
        {"key_7", Scancodes::key_7},
        {"key_8", Scancodes::key_8},
        {"key_9", Scancodes::key_9},
        {"key_0", Scancodes::key_0},
        {"enter", Scancodes::enter},
        {"escape", Scancodes::escape},
        {"backspace", Scancodes::backspace},
        {"tab", Scancodes::tab},
        {"space", Scancodes::space},
        {"minus", Scancodes::minus},
        {"equals", Scancodes::equals},
        {"leftbracket", Scancodes::leftbracket},
        {"rightbracket", Scancodes::rightbracket},
        {"backslash", Scancodes::backslash},
        {"nonushash", Scancodes::nonushash},
        {"semicolon", Scancodes::semicolon},
        {"apostrophe", Scancodes::apostrophe},
        {"grave", Scancodes::grave},
        {"comma", Scancodes::comma},
        {"period", Scancodes::period},
        {"slash", Scancodes::slash},
        {"capslock", Scancodes::capslock},
        {"f1", Scancodes::f1},
        {"f2", Scancodes::f2},
        {"f3", Scancodes::f3},
        {"f4", Scancodes::f4},
        {"f5", Scancodes::f5},
        {"f6", Scancodes::f6},
        {"f7", Scancodes::f7},
        {"f8", Scancodes::f8},
        {"f9", Scancodes::f9},
        {"f10", Scancodes::f10},
        {"f11", Scancodes::f11},
        {"f12", Scancodes::f12},
        {"printscreen", Scancodes::printscreen},
        {"scrolllock", Scancodes::scrolllock},
        {"pause", Scancodes::pause},
        {"insert", Scancodes::insert},
        {"home", Scancodes::home},
        {"pageup", Scancodes::pageup},
        {"delete", Scancodes::delete_},
        {"end", Scancodes::end},
        {"pagedown", Scancodes::pagedown},
        {"right", Scancodes::right},
        {"left", Scancodes::left},
        {"down", Scancodes::down},
        {"up", Scancodes::up},
        {"numlockclear", Scancodes::numlockclear},
        {"kp_divide", Scancodes::kp_divide},
        {"kp_multiply", Scancodes::kp_multiply},
        {"kp_minus", Scancodes::kp_minus},
        {"kp_plus", Scancodes::kp_plus},
        {"kp_enter", Scancodes::kp_enter},
        {"kp_1", Scancodes::kp_1},
        {"kp_2", Scancodes::kp_2},
        {"kp_3", Scancodes::kp_3},
        {"kp_4", Scancodes::kp_4},
        {"kp_5", Scancodes::kp_5},
        {"kp_6", Scancodes::kp_6},
        {"kp_7", Scancodes::kp_7},
        {"kp_8", Scancodes::kp_8},
        {"kp_9", Scancodes::kp_9},
        {"kp_0", Scancodes::kp_0},
        {"kp_period", Scancodes::kp_period},
        {"nonusbackslash", Scancodes::nonusbackslash},
        {"application", Scancodes::application},
        {"power", Scancodes::power},
        {"kp_equals", Scancodes::kp_equals},
        {"f13", Scancodes::f13},
        {"f14", Scancodes::f14},
        {"f15", Scancodes::f15},
        {"f16", Scancodes::f16},
        {"f17", Scancodes::f17},
        {"f18", Scancodes::f18},
        {"f19", Scancodes::f19},
        {"f20", Scancodes::f20},
        {"f21", Scancodes::f21},
        {"f22", Scancodes::f22},
        {"f23", Scancodes::f23},
        {"f24", Scancodes::f24},
        {"execute", Scancodes::execute},
        {"help", Scancodes::help},
        {"menu", Scancodes::menu},
        {"select", Scancodes::select},
        {"stop", Scancodes::stop},
        {"again", Scancodes::again},
        {"undo", Scancodes::undo},
        {"cut", Scancodes::cut},
        {"copy", Scancodes::copy},
        {"paste", Scancodes::paste},
        {"find", Scancodes::find},
        {"mute", Scancodes::mute},
        {"volumeup", Scancodes::volumeup},
        {"volumedown", Scancodes::volumedown},
        {"kp_comma", Scancodes::kp_comma},
        {"kp_equalsas400", Scancodes::kp_equalsas400},
        {"international1", Scancodes::international1},
        {"international2", Scancodes::international2},
        {"international3", Scancodes::international3},
        {"international4", Scancodes::international4},
        {"international5", Scancodes::international5},
        {"international6", Scancodes::international6},
        {"international7", Scancodes::international7},
        {"international8", Scancodes::international8},
        {"international9", Scancodes::international9},
        {"lang1", Scancodes::lang1},
        {"lang2", Scancodes::lang2},
        {"lang3", Scancodes::lang3},
        {"lang4", Scancodes::lang4},
        {"lang5", Scancodes::lang5},
        {"lang6", Scancodes::lang6},
        {"lang7", Scancodes::lang7},
        {"lang8", Scancodes::lang8},
        {"lang9", Scancodes::lang9},
        {"alterase", Scancodes::alterase},
        {"sysreq", Scancodes::sysreq},
        {"cancel", Scancodes::cancel},
        {"clear", Scancodes::clear},
        {"prior", Scancodes::prior},
        {"return2", Scancodes::return2},
        {"separator", Scancodes::separator},
        {"out", Scancodes::out},
        {"oper", Scancodes::oper},
        {"clearagain", Scancodes::clearagain},
        {"crsel", Scancodes::crsel},
        {"exsel", Scancodes::exsel},
        {"kp_00", Scancodes::kp_00},
        {"kp_000", Scancodes::kp_000},
        {"thousandsseparator", Scancodes::thousandsseparator},
        {"decimalseparator", Scancodes::decimalseparator},
        {"currencyunit", Scancodes::currencyunit},
        {"currencysubunit", Scancodes::currencysubunit},
        {"kp_leftparen", Scancodes::kp_leftparen},
        {"kp_rightparen", Scancodes::kp_rightparen},
        {"kp_leftbrace", Scancodes::kp_leftbrace},
        {"kp_rightbrace", Scancodes::kp_rightbrace},
        {"kp_tab", Scancodes::kp_tab},
        {"kp_backspace", Scancodes::kp_backspace},
        {"kp_a", Scancodes::kp_a},
        {"kp_b", Scancodes::kp_b},
        {"kp_c", Scancodes::kp_c},
        {"kp_d", Scancodes::kp_d},
        {"kp_e", Scancodes::kp_e},
        {"kp_f", Scancodes::kp_f},
        {"kp_xor", Scancodes::kp_xor},
        {"kp_power", Scancodes::kp_power},
        {"kp_percent", Scancodes::kp_percent},
        {"kp_less", Scancodes::kp_less},
        {"kp_greater", Scancodes::kp_greater},
        {"kp_ampersand", Scancodes::kp_ampersand},
        {"kp_dblampersand", Scancodes::kp_dblampersand},
        {"kp_verticalbar", Scancodes::kp_verticalbar},
        {"kp_dblverticalbar", Scancodes::kp_dblverticalbar},
        {"kp_colon", Scancodes::kp_colon},
        {"kp_hash", Scancodes::kp_hash},
        {"kp_space", Scancodes::kp_space},
        {"kp_at", Scancodes::kp_at},
        {"kp_exclam", Scancodes::kp_exclam},
        {"kp_memstore", Scancodes::kp_memstore},
        {"kp_memrecall", Scancodes::kp_memrecall},
        {"kp_memclear", Scancodes::kp_memclear},
        {"kp_memadd", Scancodes::kp_memadd},
        {"kp_memsubtract", Scancodes::kp_memsubtract},
        {"kp_memmultiply", Scancodes::kp_memmultiply},
        {"kp_memdivide", Scancodes::kp_memdivide},
        {"kp_plusminus", Scancodes::kp_plusminus},
        {"kp_clear", Scancodes::kp_clear},
        {"kp_clearentry", Scancodes::kp_clearentry},
        {"kp_binary", Scancodes::kp_binary},
        {"kp_octal", Scancodes::kp_octal},
        {"kp_decimal", Scancodes::kp_decimal},
        {"kp_hexadecimal", Scancodes::kp_hexadecimal},
        {"lctrl", Scancodes::lctrl},
        {"lshift", Scancodes::lshift},
        {"lalt", Scancodes::lalt},
        {"lmeta", Scancodes::lmeta},
        {"rctrl", Scancodes::rctrl},
        {"rshift", Scancodes::rshift},
        {"ralt", Scancodes::ralt},
        {"rmeta", Scancodes::rmeta},
        {"mode", Scancodes::mode},
        {"audionext", Scancodes::audionext},
        {"audioprev", Scancodes::audioprev},
        {"audiostop", Scancodes::audiostop},
        {"audioplay", Scancodes::audioplay},
        {"audiomute", Scancodes::audiomute},
        {"mediaselect", Scancodes::mediaselect},
        {"www", Scancodes::www},
        {"mail", Scancodes::mail},
        {"calculator", Scancodes::calculator},
        {"computer", Scancodes::computer},
        {"ac_search", Scancodes::ac_search},
        {"ac_home", Scancodes::ac_home},
        {"ac_back", Scancodes::ac_back},
        {"ac_forward", Scancodes::ac_forward},
        {"ac_stop", Scancodes::ac_stop},
        {"ac_refresh", Scancodes::ac_refresh},
        {"ac_bookmarks", Scancodes::ac_bookmarks},
        {"brightnessdown", Scancodes::brightnessdown},
        {"brightnessup", Scancodes::brightnessup},
        {"displayswitch", Scancodes::displayswitch},
        {"kbdillumtoggle", Scancodes::kbdillumtoggle},
        {"kbdillumdown", Scancodes::kbdillumdown},
        {"kbdillumup", Scancodes::kbdillumup},
        {"eject", Scancodes::eject},
        {"sleep", Scancodes::sleep},
        {"app1", Scancodes::app1},
        {"app2", Scancodes::app2},
    };
    // One function is registered per table entry, in table order.
    for (const auto& [n, v] : constants) {
      // The init-capture copies v, because a structured binding cannot be captured by name before
      // C++20; each function then returns its own fixed value.
      b.static_fn(n, [v = v](const rt::Args&) { return rt::Value(v); });
    }
    // build() yields the TypeInfo that the static keeps and all later calls return.
    return b.build();
  }();
  return info;
}

}  // namespace zerv::system::input
