#pragma once
// The game's tuning values. Statics only: the menu overwrites them from the tuning variables
// document, and the calendar and the profile read them whenever they are made.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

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

  // A tuning variables document that cannot be applied; what() names the source and the key.
  class VariablesError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };
  // Overwrites the statics from the record under "variables" of a parsed tuning variables
  // document (`source` names it in errors). A key that is absent or null keeps its value. A
  // decimal value may be a number or a text that starts with one. A value of the wrong kind
  // (a decimal that does not read as a finite number included), or an integer value outside
  // the 32-bit range, throws VariablesError and changes nothing. "ids" that is not a list
  // is stored as an empty list.
  static void applyVariables(const rt::Value& document, const std::string& source);
  // The story ids a new game records: the `id` of every element of IDS that has one, as text
  // (a number as its decimal text); none when IDS is not a list.
  static std::vector<std::string> storyIds();
};
