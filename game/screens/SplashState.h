#pragma once
// The screen of the opening pictures. For now it only holds its place in the machine under its name.
#include "game/screens/ScreenState.h"

namespace screenstates {

class SplashState : public ScreenState {
 public:
  // `options` carries the screens' `machine`.
  explicit SplashState(const rt::RecordPtr& options);
};

}  // namespace screenstates
