#pragma once
// A missing scene entity, component, atlas frame or font is logged the first time it is missed
// and then quietly skipped, so a lookup made every frame or every drag does not flood the log.
#include <string>

namespace utility {

// Logs the message through the engine's trace unless the same message was logged before.
void reportOnce(const std::string& message);
// Forgets what was logged (tests).
void forgetReports();

}  // namespace utility
