#pragma once
// A string of code units that can be read by code point.

namespace vesk::utils::unifill {

class Utf {
 public:
  virtual ~Utf() = default;
  virtual int codeUnitAt(int index) const = 0;
  virtual int codePointAt(int index) const = 0;
  virtual int codePointWidthAt(int index) const = 0;
  virtual int codePointWidthBefore(int index) const = 0;
  virtual void validate() const = 0;
};

}  // namespace vesk::utils::unifill
