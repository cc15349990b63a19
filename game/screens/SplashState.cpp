#include "game/screens/SplashState.h"

#include "game/screens/ScreenOptions.h"

namespace screenstates {

SplashState::SplashState(const rt::RecordPtr& options) : ScreenState(named(options, "SplashState")) {}

}  // namespace screenstates
