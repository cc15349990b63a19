// A generated tone played through OpenAL Soft's wave-writer backend: the recording must hold
// the tone, at its length. OpenAL Soft reads its configuration once per process, so the
// playing side is a program of its own (wave/play_tone.cpp) started with its own environment.
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ScratchDir.h"
#include "wave/ToneSettings.h"

extern char** environ;

namespace {

using wave_test::kRate;
using wave_test::kToneSeconds;

struct Wave {
  int channels = 0, rate = 0, bits = 0, format = 0;
  std::vector<double> samples;  // first channel, -1..1
};

uint32_t u32(const std::string& s, size_t at) {
  return static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8 |
         static_cast<uint8_t>(s[at + 2]) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}

Wave read_wave(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Wave w;
  if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0) return w;
  for (size_t at = 12; at + 8 <= s.size();) {
    std::string id = s.substr(at, 4);
    size_t size = u32(s, at + 4);
    size_t body = at + 8;
    if (id == "fmt ") {
      w.format = static_cast<uint8_t>(s[body]) | static_cast<uint8_t>(s[body + 1]) << 8;
      w.channels = static_cast<uint8_t>(s[body + 2]);
      w.rate = static_cast<int>(u32(s, body + 4));
      w.bits = static_cast<uint8_t>(s[body + 14]);
      if (w.format == 0xFFFE) w.format = static_cast<uint8_t>(s[body + 24]);  // sub-format
    } else if (id == "data") {
      size = std::min(size, s.size() - body);
      size_t frame = static_cast<size_t>(w.channels * w.bits / 8);
      for (size_t f = 0; frame && (f + 1) * frame <= size; ++f) {
        const char* p = s.data() + body + f * frame;
        if (w.format == 3 && w.bits == 32) {
          float v;
          std::memcpy(&v, p, 4);
          w.samples.push_back(v);
        } else if (w.bits == 16) {
          int16_t v;
          std::memcpy(&v, p, 2);
          w.samples.push_back(v / 32768.0);
        }
      }
    }
    at = body + size + (size & 1);
  }
  return w;
}

TEST(OpenALWave, RecordsTheTone) {
  testsupport::ScratchDir dir;
  auto wav = dir.path("out.wav");
  auto conf = dir.path("alsoft.conf");
  {
    std::ofstream out(conf);
    out << "[general]\ndrivers = wave\n\n[wave]\nfile = " << wav << "\n";
  }
  std::string exe = OSTREVEL_PLAY_TONE;
  std::vector<std::string> args = {exe};
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string item = *e;
    if (item.rfind("ALSOFT_", 0) != 0 && item.rfind("GTEST_", 0) != 0) env.push_back(item);
  }
  env.push_back("ALSOFT_CONF=" + conf);
  env.push_back("ALSOFT_DRIVERS=wave");
  auto pointers = [](std::vector<std::string>& v) {
    std::vector<char*> p;
    for (auto& s : v) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
  };
  auto argv = pointers(args);
  auto envp = pointers(env);
  pid_t pid;
  ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the playing side failed";

  Wave w = read_wave(wav);
  ASSERT_GT(w.rate, 0) << "no recording";
  ASSERT_FALSE(w.samples.empty());
  // Loud: the tone's amplitude (0.5) reaches the output, not silence.
  double peak = 0;
  size_t first = w.samples.size(), last = 0;
  for (size_t i = 0; i < w.samples.size(); ++i) {
    double a = std::abs(w.samples[i]);
    peak = std::max(peak, a);
    if (a > 0.05) {
      first = std::min(first, i);
      last = i;
    }
  }
  EXPECT_GT(peak, 0.2);
  ASSERT_LT(first, last);
  // The sounding stretch is the tone's length, to within a few milliseconds (one cycle of a
  // 440 Hz tone is 2.3 ms); the recording as a whole holds at least that much.
  double sounding = static_cast<double>(last - first) / w.rate;
  EXPECT_NEAR(sounding, kToneSeconds, 0.01);
  EXPECT_GE(static_cast<double>(w.samples.size()) / w.rate, kToneSeconds);
}

}  // namespace
