#pragma once
// The platform clock entry point ("zerv_timestamp") over the runtime clock, for tests that make
// geometry (its sort key is stamped with the platform's time) without starting the platform.
#include "platform/native/NativeEntryPoints.h"
#include "runtime/Clock.h"

namespace testsupport {

inline void install_platform_clock() {
  zerv::native::NativeEntryPoints::add("zerv_timestamp", 0,
                                       [](const rt::Args&) { return rt::Value(rt::Clock::now()); });
}

}  // namespace testsupport
