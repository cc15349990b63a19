#pragma once
// The error the maths and spatial classes raise: its text is the whole message, as callers and
// by-name users compare it.
#include <stdexcept>
#include <string>

namespace calvane {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace calvane
