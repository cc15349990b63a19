#pragma once
// The screen of the ending of a game. For now it only holds its place in the machine under its name.
#include "game/screens/ScreenState.h"

namespace screenstates {

class EndState : public ScreenState {
 public:
  // `options` carries the screens' `machine`.
  explicit EndState(const rt::RecordPtr& options);
};

}  // namespace screenstates
