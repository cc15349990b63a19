#pragma once
// The screen of the test bench for the desk's components. For now it only holds its place in the machine under its name.
#include "game/screens/ScreenState.h"

namespace screenstates {

class TestState : public ScreenState {
 public:
  // `options` carries the screens' `machine`.
  explicit TestState(const rt::RecordPtr& options);
};

}  // namespace screenstates
