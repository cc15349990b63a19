// The tuning variables document and the application configuration, both JSON: the variables
// apply or fail with VariablesError and change nothing, and the calendar and the profile made
// from what applied stay defined at any value; the configuration step fills a window record
// and the preload lists from any record.
// fuzz-seeds: assets/documents/variables.json
#include <cstdint>
#include <string>

#include "engine/core/Core.h"
#include "engine/core/Vesk.h"
#include "fuzz/support/FuzzSupport.h"
#include "game/model/GlobalVars.h"
#include "game/model/Profile.h"
#include "game/model/WeekManager.h"
#include "runtime/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<rt::Value> parsed = fuzzsupport::json_of(data, size);
  if (!parsed) return 0;
  const rt::Value& document = *parsed;

  GlobalVars::reset();
  try {
    GlobalVars::applyVariables(document, "fuzz.json");
  } catch (const GlobalVars::VariablesError&) {
    // Nothing may have changed.
    if (GlobalVars::STARTING_WEEK != 0 || GlobalVars::STARTING_PAPERS != 80000 ||
        GlobalVars::START_STATE != "menu" || !GlobalVars::IDS.is_null())
      __builtin_trap();
  }
  Profile::Reset(true);
  WeekManager::Reset();
  for (int i = 0; i < 3; ++i) WeekManager::endWeek();
  WeekManager::getWeeksLeft();
  WeekManager::getYearString();
  WeekManager::ResetStatics();
  Profile::Reset(true);
  GlobalVars::reset();

  // The configuration step, with the document as both the wanted and the given configuration.
  rt::RecordPtr record = document.is_record() ? document.as_record() : nullptr;
  auto core = vesk::Core::create(nullptr, record);
  rt::RecordPtr config = core->config(record);
  if (!config || !config->get("window").is_record() || !config->get("preload").is_record())
    __builtin_trap();
  core.reset();
  vesk::Vesk::reset();
  return 0;
}
