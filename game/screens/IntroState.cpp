#include "game/screens/IntroState.h"

#include "game/screens/ScreenOptions.h"

namespace screenstates {

IntroState::IntroState(const rt::RecordPtr& options) : ScreenState(named(options, "IntroState")) {}

}  // namespace screenstates
