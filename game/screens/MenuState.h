#pragma once
// The menu screen. For now it holds its place in the machine and reads the tuning variables
// on every entry, so a game started from it plays with the shipped balance.
#include "game/screens/ScreenState.h"

namespace screenstates {

class MenuState : public ScreenState {
 public:
  // The tuning variables document the menu bundle loads.
  static constexpr const char* VARIABLES = "assets/documents/variables.json";

  // `options` carries the screens' `machine`.
  explicit MenuState(const rt::RecordPtr& options);

  void onenter(const rt::Value& payload) override;

  // Overwrites the tuning values from the loaded document. A document that is missing or
  // refused is reported and leaves every value as it was; a start screen the menu does not
  // know is reported (the menu then stays).
  virtual void loadVariables();
};

}  // namespace screenstates
