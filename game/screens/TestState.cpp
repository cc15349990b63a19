#include "game/screens/TestState.h"

#include "game/screens/ScreenOptions.h"

namespace screenstates {

TestState::TestState(const rt::RecordPtr& options) : ScreenState(named(options, "TestState")) {}

}  // namespace screenstates
