#pragma once
// The screen of the printing room, where the paper is sent to the districts. For now it only holds its place in the machine under its name.
#include "game/screens/ScreenState.h"

namespace screenstates {

class DistributionState : public ScreenState {
 public:
  // `options` carries the screens' `machine`.
  explicit DistributionState(const rt::RecordPtr& options);
};

}  // namespace screenstates
