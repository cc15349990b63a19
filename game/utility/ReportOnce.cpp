/*
 * Every message already logged stays in one process-wide set, and a message is traced only when
 * inserting it adds something new.
 */
#include "game/utility/ReportOnce.h"

#include <set>

#include "engine/core/Debug.h"

namespace utility {

namespace {
// A function-local static is built on first use, so reporting works even during static
// initialization elsewhere.
std::set<std::string>& reported() {
  static std::set<std::string> messages;
  return messages;
}
}  // namespace

void reportOnce(const std::string& message) {
  if (!reported().insert(message).second) return;
  vesk::Debug::trace(rt::Value(message));
}

void forgetReports() {
  reported().clear();
}

}  // namespace utility
