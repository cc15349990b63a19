#pragma once
// The screen of the introduction before the first week. For now it only holds its place in the machine under its name.
#include "game/screens/ScreenState.h"

namespace screenstates {

class IntroState : public ScreenState {
 public:
  // `options` carries the screens' `machine`.
  explicit IntroState(const rt::RecordPtr& options);
};

}  // namespace screenstates
