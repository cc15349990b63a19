#include "game/screens/EndState.h"

#include "game/screens/ScreenOptions.h"

namespace screenstates {

EndState::EndState(const rt::RecordPtr& options) : ScreenState(named(options, "EndState")) {}

}  // namespace screenstates
