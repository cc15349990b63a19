#pragma once
// The conversions shared by the AL and ALC call layers between C++ values and the untyped
// values their natives take and give back.
#include <string>
#include <vector>

#include "runtime/Value.h"

namespace zerv::modules::openal {

class ALValues {
 public:
  // A number's integer (truncated); a bool as 0 or 1; anything else 0.
  static int to_int(const rt::Value& v);
  // A number; anything else 0.
  static double to_number(const rt::Value& v);
  // True exactly when the value is present and its integer is not 0.
  static bool to_bool(const rt::Value& v);
  // A text; anything else the empty text.
  static std::string to_text(const rt::Value& v);
  // An array (a generic one, or a typed array of the kind) as elements converted one by one,
  // a null element giving 0 or false; anything that is no array gives none.
  static std::vector<int> to_ints(const rt::Value& v);
  static std::vector<double> to_numbers(const rt::Value& v);
  static std::vector<bool> to_bools(const rt::Value& v);
  // A typed array of 32-bit integers (or floats) holding the values, for the natives.
  static rt::Value int_array(const std::vector<int>& values);
  static rt::Value float_array(const std::vector<double>& values);
};

}  // namespace zerv::modules::openal
