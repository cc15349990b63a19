#pragma once
// A seedable, repeatable generator: the multiplicative congruential sequence with multiplier
// 16807 and modulus 2147483647, computed on doubles. Every draw operation advances it once.
#include <optional>

#include "runtime/Object.h"

namespace vesk::utils {

class Random : public rt::Object {
 public:
  double initial;

  explicit Random(double initial) : initial(initial), _seed(initial) {}

  double seed() const { return _seed; }

  virtual double get();
  // Without max the range is 0 to min. (These three are "float", "int" and "bool" by name.)
  virtual double float_(double min, std::optional<double> max = {});
  virtual int int_(double min, std::optional<double> max = {});
  virtual bool bool_(double chance = 0.5);
  virtual int sign(double chance = 0.5);
  virtual int bit(double chance = 0.5);
  // Makes the current state the starting value; it does not rewind.
  virtual void reset();
  virtual double set_initial(double value);

  const rt::TypeInfo& type_info() const override;

 private:
  double _seed;
};

}  // namespace vesk::utils
