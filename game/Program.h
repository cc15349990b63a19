#pragma once
// What the program does around the engine's application entry, shared by `main` and the test
// that starts the engine the same way: register every layer's by-name tables, run the entry
// with the game until the platform's loop ends, then release the run's objects while the
// platform's own statics still exist.
#include <functional>
#include <memory>

namespace vesk {
class Game;
}

class Program {
 public:
  using MakeGame = std::function<std::shared_ptr<vesk::Game>()>;

  Program() = delete;

  // Runs the program with the game `make_game` makes (the engine's base game when empty). An
  // error that ends the run is passed on, after the release.
  static void run(const MakeGame& make_game = {});
  static void register_types();
};
