#include "game/screens/MenuState.h"

#include "engine/resources/JSONResource.h"
#include "game/model/GlobalVars.h"
#include "game/model/ParcelManager.h"
#include "game/screens/ScreenOptions.h"
#include "game/utility/GameLog.h"

namespace screenstates {

MenuState::MenuState(const rt::RecordPtr& options) : ScreenState(named(options, "MenuState")) {}

void MenuState::onenter(const rt::Value& payload) { loadVariables(); }

void MenuState::loadVariables() {
  auto document = ParcelManager::findJson(VARIABLES);
  if (!document || !document->asset) {
    GameLog::warn(std::string(VARIABLES) + ": not loaded; the tuning values stay as they were");
    return;
  }
  try {
    GlobalVars::applyVariables(document->asset->json, VARIABLES);
  } catch (const GlobalVars::VariablesError& e) {
    GameLog::warn(std::string(e.what()) + "; the tuning values stay as they were");
    return;
  }
  const std::string& state = GlobalVars::START_STATE;
  if (state != "menu" && state != "intro" && state != "desk" && state != "coffee" &&
      state != "end" && state != "test")
    GameLog::warn(std::string(VARIABLES) + ": unknown start screen \"" + state +
                  "\"; the menu stays");
}

}  // namespace screenstates
