#pragma once
// The engine's log settings. Printing and the trace listeners belong to the debug service;
// these settings are part of the public vocabulary and nothing in the engine reads them.
#include <optional>
#include <string>
#include <vector>

#include "runtime/Object.h"

namespace vesk {

class Log : public rt::Object {
 public:
  static int _level;
  static std::optional<std::vector<std::string>> _filter;
  static std::optional<std::vector<std::string>> _exclude;
  static int _log_width;

  // Spaces that pad a source-file name to the log's file column (empty when it is full).
  static std::string _get_spacing(const std::string& file);
  // Back to the start-up values (tests).
  static void reset();

  const rt::TypeInfo& type_info() const override;
};

}  // namespace vesk
