/*
 * Checks the scancode and keycode tables. Scancodes::name maps codes to display names, with empty
 * text for codes that have no entry or fall outside the table. Keycode constants follow two rules:
 * printable keys carry their character code, and the other keys are their scancode with the MASK
 * bit set. from_scan and to_scan convert between the two kinds, and Keycodes::name turns key codes
 * into text.
 */
#include <gtest/gtest.h>

#include "platform/input/Keycodes.h"
#include "platform/input/Scancodes.h"

using zerv::system::input::Keycodes;
using zerv::system::input::Scancodes;

TEST(InputCodes, ScanCodeNames) {
  const std::pair<int, const char*> cases[] = {
      {Scancodes::unknown, ""},
      {1, ""},
      {3, ""},
      {Scancodes::key_a, "A"},
      {Scancodes::key_0, "0"},
      {Scancodes::enter, "Enter"},
      {Scancodes::return2, "Enter"},
      {Scancodes::lmeta, "Left Meta"},
      {Scancodes::rmeta, "Right Meta"},
      {Scancodes::nonusbackslash, ""},
      {Scancodes::international1, ""},
      {Scancodes::lang9, ""},
      {Scancodes::sleep, "Sleep"},
      {Scancodes::app1, ""},
      {Scancodes::app2, ""},
      {512, ""},
      {-1, ""},
      {Scancodes::MASK, ""},
      {Scancodes::backslash, "\\"},
      {Scancodes::kp_hexadecimal, "Keypad Hexadecimal"},
      {Scancodes::kp_comma, "Keypad ,"},
      {Scancodes::exsel, "ExSel"},
      {Scancodes::kp_f, "Keypad F"},
      {Scancodes::f24, "F24"},
  };
  // A code with no entry, or any code outside the table such as 512, -1 or MASK, names as empty
  // text.
  for (const auto& [code, name] : cases) EXPECT_EQ(Scancodes::name(code), name) << code;
  EXPECT_EQ(Scancodes::sleep, 282);
  // The table is indexed by scancode from 0 through 282, so sleep is its last entry.
  EXPECT_EQ(Scancodes::scancode_names().size(), 283u);
  int with_text = 0;
  for (const auto& n : Scancodes::scancode_names()) {
    if (n) {
      ++with_text;
      EXPECT_FALSE(n->empty());
    }
  }
  // 219 of the 283 entries have a name and none of those names is empty, so empty text in the
  // table cannot be confused with a missing entry.
  EXPECT_EQ(with_text, 219);
}

TEST(InputCodes, KeyCodeValues) {
  EXPECT_EQ(Keycodes::capslock, 0x40000039);
  EXPECT_EQ(Keycodes::delete_, 127);
  EXPECT_EQ(Keycodes::percent, 37);
  EXPECT_EQ(Keycodes::dollar, 36);
  // Keys without a character are their scancode with the MASK bit set, while characters keep their
  // own code, as delete_ 127 and key_1 49 show.
  EXPECT_EQ(Keycodes::left, Scancodes::left | Scancodes::MASK);
  EXPECT_EQ(Keycodes::sleep, 0x40000000 | 282);
  EXPECT_EQ(Keycodes::key_1, 49);
}

TEST(InputCodes, ScanAndKeyConversions) {
  EXPECT_EQ(Keycodes::from_scan(0), Scancodes::MASK);
  // The cases fit from_scan setting the mask bit on the scancode: 0 gives MASK alone, and key_a,
  // scancode 4, gives 0x40000004.
  EXPECT_EQ(Keycodes::from_scan(Scancodes::key_a), 0x40000004);
  // The round trip holds beyond the 283-entry table, up to 299.
  for (int s = 0; s < 300; ++s) EXPECT_EQ(Keycodes::to_scan(Keycodes::from_scan(s)), s);
  // Letters, digits, backquote, enter and f1 map back to scancodes, and other characters give 0.
  // -1 has the mask bit set and comes back with that bit cleared: 0xFFFFFFFF without 0x40000000 is
  // 0xBFFFFFFF, or -1073741825 as an int.
  const std::pair<int, int> to_scan[] = {
      {Keycodes::key_a, 4},  {Keycodes::key_z, 29},  {Keycodes::key_0, 39},
      {Keycodes::key_1, 30}, {Keycodes::key_9, 38},  {Keycodes::backquote, 53},
      {Keycodes::minus, 0},  {Keycodes::comma, 0},   {Keycodes::period, 0},
      {Keycodes::quote, 0},  {Keycodes::delete_, 0}, {Keycodes::f1, 58},
      {-1, -1073741825},     {Keycodes::enter, 40},  {Keycodes::exclaim, 0},
  };
  for (const auto& [key, scan] : to_scan) EXPECT_EQ(Keycodes::to_scan(key), scan) << key;
}

TEST(InputCodes, KeyCodeNames) {
  // Letters name in lowercase where scancode names are uppercase, and other code points come back
  // as UTF-8 of two, three and four bytes. Unknown yields one NUL character rather than empty
  // text, and masked codes with no scancode name, 283 included, give empty text.
  const std::pair<int, std::string> cases[] = {
      {Keycodes::key_a, "a"},
      {Keycodes::enter, "Enter"},
      {Keycodes::return2, "Enter"},
      {Keycodes::delete_, "Delete"},
      {Keycodes::lmeta, "Left Meta"},
      {Keycodes::kp_1, "Keypad 1"},
      {Keycodes::f12, "F12"},
      {Keycodes::exclaim, "!"},
      {233, "\xC3\xA9"},
      {0x20AC, "\xE2\x82\xAC"},
      {0x1F600, "\xF0\x9F\x98\x80"},
      {Keycodes::unknown, std::string(1, '\0')},
      {Scancodes::MASK, ""},
      {Scancodes::MASK | 283, ""},
  };
  for (const auto& [key, name] : cases) EXPECT_EQ(Keycodes::name(key), name) << key;
}
