#pragma once
// What the game reads from the asset pack is looked at once right after the pack is unpacked,
// and the start ends there, on one line naming the file, when a file is missing, is no text, is
// cut short, or holds nothing the game can use. Left to the screens, the same fault stopped the
// game where that screen first needed the file (the desk, after the menu and the intro) with a
// message that named no file, or left the menu's "new game" doing nothing.
#include <optional>
#include <string>

class LoadCheck {
 public:
  LoadCheck() = delete;

  // Looks at every file the screens' load lists name and at every document the game reads;
  // throws rt::LoadError for the first one that fails.
  static void run();
  // The two halves of `run`: every file the load lists name is in the pack (pictures, fonts,
  // descriptions, texts) and usable as what it is; the documents the game turns into records
  // (articles, journalists, letters, dialogs, sound events, tuning values) hold what a game
  // needs.
  static void checkListed();
  static void checkDocuments();

  // What is wrong with the text of a line-and-cell document (rows at line feeds, cells at ";"),
  // in words; none when nothing is. Empty, not UTF-8 text or holding a zero byte, or ending
  // part-way through its last row: a last row without its line feed that has fewer cells than
  // every other row.
  static std::optional<std::string> textFault(const std::string& text);
};
