/*
 * Builds both error types' messages as the case's name followed by the text in parentheses. The
 * case and the text are also kept apart for index() and text().
 */
#include "engine/core/DebugError.h"

namespace vesk {

namespace {
std::string form(const char* case_name, const std::string& text) {
  return std::string(case_name) + "(" + text + ")";
}
}  // namespace

DebugError::DebugError(Case c, const std::string& text)
    : std::runtime_error(form(c == assertion ? "assertion" : "null_assertion", text)),
      _case(c),
      _text(text) {}

LogError::LogError(Case c, const std::string& text)
    : std::runtime_error(form("RequireString", text)), _case(c), _text(text) {}

}  // namespace vesk
