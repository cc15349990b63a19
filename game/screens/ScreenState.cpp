#include "game/screens/ScreenState.h"

#include "engine/core/States.h"

namespace screenstates {

ScreenState::ScreenState(const rt::RecordPtr& options) : vesk::State(options) {
  if (options)
    m_machine = std::dynamic_pointer_cast<vesk::States>(options->get("machine").object_as<rt::Object>());
}

}  // namespace screenstates
