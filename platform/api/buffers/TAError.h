#pragma once
// The error value of the typed arrays' range checks. Its one case, RangeError, is thrown as
// the value itself; the optional detail only feeds what(), never the text form
// "TAError.RangeError".
#include <string>

#include "platform/api/ErrorValue.h"

namespace zerv::api::buffers {

class TAError : public ErrorValue {
 public:
  struct Case {
    static constexpr int32_t RangeError = 0;
  };

  static TAError RangeError(std::string detail = {});

 private:
  explicit TAError(std::string detail);
};

}  // namespace zerv::api::buffers
