#include "game/screens/CoffeeState.h"

#include "game/screens/ScreenOptions.h"

namespace screenstates {

CoffeeState::CoffeeState(const rt::RecordPtr& options) : ScreenState(named(options, "CoffeeState")) {}

}  // namespace screenstates
