#include "game/screens/DistributionState.h"

#include "game/screens/ScreenOptions.h"

namespace screenstates {

DistributionState::DistributionState(const rt::RecordPtr& options) : ScreenState(named(options, "DistributionState")) {}

}  // namespace screenstates
