#pragma once
// The program's entry: builds the engine's window configuration and the platform's
// application configuration, creates the platform object, the game and the engine core in that
// order, and hands control to the platform object, whose loop drives everything from then on.
#include <functional>
#include <memory>

#include "runtime/Value.h"

namespace zerv {
class Zerv;
}

namespace vesk {

class Core;
class Game;

class VeskApp {
 public:
  static std::shared_ptr<Game> _game;
  static std::shared_ptr<Core> _core;
  static std::shared_ptr<zerv::Zerv> _zerv;
  static rt::RecordPtr _conf;

  // Makes the game object; the program installs its game's class here before `main`.
  static std::function<std::shared_ptr<Game>()> make_game;
  // The application identifier handed to the platform.
  static constexpr const char* app_package = "org.dunmarra.ostrevel";

  // Returns when the platform's loop has ended.
  static void main();
  // The engine configuration record: the window the program opens.
  static rt::RecordPtr engine_config();
  // The platform's application configuration record.
  static rt::RecordPtr app_config();
  // Forgets the statics (tests).
  static void reset();
};

namespace macros {
// Kept for building the version resources; nothing in the running program calls it.
class BuildVersion {
 public:
  static bool _save;
  static std::string try_git(const std::string& command) { return ""; }
};
}  // namespace macros

}  // namespace vesk
