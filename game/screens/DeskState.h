#pragma once
// The screen of the desk, where the player reads, censors and files the week's articles. For now it only holds its place in the machine under its name.
#include "game/screens/ScreenState.h"

namespace screenstates {

class DeskState : public ScreenState {
 public:
  // `options` carries the screens' `machine`.
  explicit DeskState(const rt::RecordPtr& options);
};

}  // namespace screenstates
