#pragma once
// Shared fixtures of the platform tests: a fake backend clock, captured SDL log lines, and a
// clean platform state around every test.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Libs.h"
#include "platform/RegisterTypes.h"
#include "platform/Zerv.h"
#include "platform/api/Promises.h"
#include "platform/native/DirectoryWatcher.h"
#include "platform/native/NativeCore.h"
#include "platform/native/NativeEntryPoints.h"
#include "platform/native/NativeSystem.h"
#include "platform/timer/Timer.h"
#include "runtime/Clock.h"

namespace platform_test {

// Every SDL log line written while it lives.
class LogCapture {
 public:
  LogCapture() {
    SDL_LogGetOutputFunction(&_prev_fn, &_prev_data);
    SDL_LogSetOutputFunction(
        [](void* self, int, SDL_LogPriority, const char* message) {
          static_cast<LogCapture*>(self)->lines.emplace_back(message);
        },
        this);
  }
  ~LogCapture() { SDL_LogSetOutputFunction(_prev_fn, _prev_data); }
  bool has(const std::string& line) const {
    for (const auto& l : lines)
      if (l == line) return true;
    return false;
  }
  bool has_prefix(const std::string& prefix) const {
    for (const auto& l : lines)
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }
  std::vector<std::string> lines;

 private:
  SDL_LogOutputFunction _prev_fn = nullptr;
  void* _prev_data = nullptr;
};

// Resets every static of the platform layer before and after each test, and offers the clock
// override.
class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_all(); }
  void TearDown() override { reset_all(); }

  static void reset_all() {
    zerv::register_types();
    zerv::native::NativeEntryPoints::reset();
    zerv::native::NativeCore::reset();
    zerv::native::DirectoryWatcher::reset();
    zerv::native::NativeSystem::reset();
    zerv::api::Libs::reset();
    zerv::api::Timer::reset();
    zerv::Zerv::reset_statics();
    zerv::api::Promises::reset();
    rt::Clock::reset();
  }

  // The process clock reads `now` until the test ends.
  void use_fake_clock(double start = 0) {
    now = start;
    rt::Clock::set_override([this] { return now; });
  }

  double now = 0;
};

// Waits (without asserting on time) until `done` holds or a generous limit passes.
inline bool eventually(const std::function<bool()>& done, double seconds = 10) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace platform_test
