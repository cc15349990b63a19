/*
 * Holds the defaults of the tuning statics, puts them back on reset, and overwrites them from a
 * parsed variables document. applyVariables checks every key first and queues each write as a
 * closure. The queue runs only if no key failed, so a document changes all of its keys or none.
 * storyIds turns the IDS list into text ids.
 */
#include "game/model/GlobalVars.h"

#include <cmath>
#include <cstdint>

#include "game/model/ByName.h"
#include "runtime/Number.h"

double GlobalVars::TWEEN_SCALE = 1.0;
double GlobalVars::DISTRICT_MULTIPLIER = 1.0;
int GlobalVars::STARTING_PAPERS = 80000;
int GlobalVars::STARTING_WEEK = 0;
int GlobalVars::LOYALIST_SUSPICION = 0;
std::string GlobalVars::START_STATE = "menu";
double GlobalVars::NORTH_REBEL = 0.0;
double GlobalVars::WEST_REBEL = 0.0;
double GlobalVars::EAST_REBEL = 0.0;
double GlobalVars::SOUTH_REBEL = 0.0;
rt::Value GlobalVars::IDS;
double GlobalVars::LOYALIST_POSITIVE_MULTIPLIER = 0.0;
double GlobalVars::LOYALIST_NEGATIVE_MULTIPLIER = 0.0;

// The defaults here repeat the initialisers above one by one, so a new static needs a value in
// both places.
void GlobalVars::reset() {
  TWEEN_SCALE = 1.0;
  DISTRICT_MULTIPLIER = 1.0;
  STARTING_PAPERS = 80000;
  STARTING_WEEK = 0;
  LOYALIST_SUSPICION = 0;
  START_STATE = "menu";
  NORTH_REBEL = WEST_REBEL = EAST_REBEL = SOUTH_REBEL = 0.0;
  IDS = rt::Value();
  LOYALIST_POSITIVE_MULTIPLIER = 0.0;
  LOYALIST_NEGATIVE_MULTIPLIER = 0.0;
}

void GlobalVars::applyVariables(const rt::Value& document, const std::string& source) {
  // fail always throws, so the code after a failed check never runs.
  auto fail = [&source](const std::string& what) { throw VariablesError(source + ": " + what); };
  const rt::RecordPtr root = rt::Convert<rt::RecordPtr>::from(document);
  const rt::RecordPtr vars =
      root ? rt::Convert<rt::RecordPtr>::from(root->get("variables")) : nullptr;
  if (!vars) fail("no \"variables\" record");

  // Every value is checked before any static changes, so a bad document leaves them all.
  std::vector<std::function<void()>> writes;
  // A number, or a text that starts with one ("0.9" reads 0.9): never NaN.
  auto number = [&](const char* key, double& target) {
    const rt::Value v = vars->get(key);
    // An absent or null key queues nothing and keeps the current value.
    if (v.is_null()) return;
    const double n = v.is_number()   ? v.as_number()
                     : v.is_string() ? rt::parse_leading_float(v.as_string())
                                     : NAN;
    // Text that does not start with a number reads as NaN and fails here, and so do infinite
    // numbers.
    if (!std::isfinite(n)) fail(std::string("tuning value \"") + key + "\" must be a number");
    // The closure holds a reference to the static and a copy of the value, so nothing is written
    // until the final loop.
    writes.push_back([&target, n] { target = n; });
  };
  auto integer = [&](const char* key, int& target) {
    const rt::Value v = vars->get(key);
    if (v.is_null()) return;
    // Integers must be real numbers and are cut toward zero, so 3.9 writes 3 and -2.5 writes -2. A
    // text such as "5" fails even though it holds a number.
    const double n = v.is_number() ? std::trunc(v.as_number()) : 0;
    if (!v.is_number() || n < INT32_MIN || n > INT32_MAX)
      fail(std::string("tuning value \"") + key + "\" must be a 32-bit integer");
    writes.push_back([&target, n] { target = static_cast<int>(n); });
  };
  number("district_multiplier", DISTRICT_MULTIPLIER);
  integer("starting_papers", STARTING_PAPERS);
  integer("starting_week", STARTING_WEEK);
  integer("loyalist_suspicion", LOYALIST_SUSPICION);
  if (const rt::Value state = vars->get("state"); !state.is_null()) {
    if (!state.is_string()) fail("tuning value \"state\" must be a text");
    // The text is copied into the closure because state goes out of scope before the writes run.
    writes.push_back([s = state.as_string()] { START_STATE = s; });
  }
  number("north_rebel", NORTH_REBEL);
  number("west_rebel", WEST_REBEL);
  number("east_rebel", EAST_REBEL);
  number("south_rebel", SOUTH_REBEL);
  if (const rt::Value ids = vars->get("ids"); !ids.is_null())
    writes.push_back([ids] { IDS = ids.is_array() ? ids : rt::Value::array(); });
  number("loyalist_positive_multiplier", LOYALIST_POSITIVE_MULTIPLIER);
  number("loyalist_negative_multiplier", LOYALIST_NEGATIVE_MULTIPLIER);
  for (const auto& write : writes) write();
}

std::vector<std::string> GlobalVars::storyIds() {
  std::vector<std::string> ids;
  if (!IDS.is_array()) return ids;
  for (const rt::Value& element : *IDS.as_array()) {
    // Elements that are not records, or whose id is neither text nor number, add nothing. A number
    // id is turned into text by the runtime's number formatting.
    const rt::Value id = element.is_record() ? element.as_record()->get("id") : rt::Value();
    if (id.is_string())
      ids.push_back(id.as_string());
    else if (id.is_number())
      ids.push_back(rt::number_to_string(id.as_number()));
  }
  return ids;
}

const rt::TypeInfo& GlobalVars::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<GlobalVars>("GlobalVars")
          .static_fn("TWEEN_SCALE", byname::staticValue(TWEEN_SCALE))
          .static_fn("DISTRICT_MULTIPLIER", byname::staticValue(DISTRICT_MULTIPLIER))
          .static_fn("STARTING_PAPERS", byname::staticValue(STARTING_PAPERS))
          .static_fn("STARTING_WEEK", byname::staticValue(STARTING_WEEK))
          .static_fn("LOYALIST_SUSPICION", byname::staticValue(LOYALIST_SUSPICION))
          .static_fn("START_STATE", byname::staticValue(START_STATE))
          .static_fn("NORTH_REBEL", byname::staticValue(NORTH_REBEL))
          .static_fn("WEST_REBEL", byname::staticValue(WEST_REBEL))
          .static_fn("EAST_REBEL", byname::staticValue(EAST_REBEL))
          .static_fn("SOUTH_REBEL", byname::staticValue(SOUTH_REBEL))
          .static_fn("IDS", byname::staticValue(IDS))
          .static_fn("LOYALIST_POSITIVE_MULTIPLIER",
                     byname::staticValue(LOYALIST_POSITIVE_MULTIPLIER))
          .static_fn("LOYALIST_NEGATIVE_MULTIPLIER",
                     byname::staticValue(LOYALIST_NEGATIVE_MULTIPLIER))
          .build();
  return info;
}
