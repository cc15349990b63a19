#pragma once
// The tone both sides of the wave-writer test agree on.
namespace wave_test {
constexpr double kToneSeconds = 0.5;
constexpr int kRate = 44100;
}  // namespace wave_test
