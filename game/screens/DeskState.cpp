#include "game/screens/DeskState.h"

#include "game/screens/ScreenOptions.h"

namespace screenstates {

DeskState::DeskState(const rt::RecordPtr& options) : ScreenState(named(options, "DeskState")) {}

}  // namespace screenstates
