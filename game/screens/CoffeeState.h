#pragma once
// The screen of the coffee break between two weeks. For now it only holds its place in the machine under its name.
#include "game/screens/ScreenState.h"

namespace screenstates {

class CoffeeState : public ScreenState {
 public:
  // `options` carries the screens' `machine`.
  explicit CoffeeState(const rt::RecordPtr& options);
};

}  // namespace screenstates
