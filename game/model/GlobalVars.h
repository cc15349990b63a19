#pragma once
// The game's tuning values. Statics only: the menu overwrites them from the tuning variables
// document, and the calendar and the profile read them whenever they are made.
#include <string>

#include "runtime/Object.h"
#include "runtime/Reflect.h"
#include "runtime/Value.h"

class GlobalVars : public rt::Object {
 public:
  // The by-name table of the class.
  static const rt::TypeInfo& classInfo();

  GlobalVars() = delete;

  static double TWEEN_SCALE;
  static double DISTRICT_MULTIPLIER;
  static int STARTING_PAPERS;
  static int STARTING_WEEK;
  static int LOYALIST_SUSPICION;
  static std::string START_STATE;
  static double NORTH_REBEL;
  static double WEST_REBEL;
  static double EAST_REBEL;
  static double SOUTH_REBEL;
  static rt::Value IDS;
  static double LOYALIST_POSITIVE_MULTIPLIER;
  static double LOYALIST_NEGATIVE_MULTIPLIER;

  // Puts every value back to its start-up default (for tests).
  static void reset();
};
