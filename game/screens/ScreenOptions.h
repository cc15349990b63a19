#pragma once
// A screen's options with its state name added: each screen registers under its class name.
#include <string>

#include "runtime/Value.h"

namespace screenstates {

// A copy of `options` (or a new record) with `name` set; the caller's record is left alone.
rt::RecordPtr named(const rt::RecordPtr& options, const std::string& name);

}  // namespace screenstates
