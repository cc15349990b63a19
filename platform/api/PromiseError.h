#pragma once
// The error value raised when a promise rejected through onexception has no rejection
// callback. It carries the promise's text.
#include <string>

#include "platform/api/ErrorValue.h"

namespace zerv::api {

class PromiseError : public ErrorValue {
 public:
  struct Case {
    static constexpr int32_t UnhandledPromiseRejection = 0;
  };

  static PromiseError UnhandledPromiseRejection(std::string promise_text);

 private:
  explicit PromiseError(std::string promise_text);
};

}  // namespace zerv::api
