// The restart onto the huge-page heap, seen from outside: the probe program (an image of how
// ours start, huge_heap_probe.cpp) is started with a given environment and arguments, and its
// report says how often it started, what heap and tunables it ran with and which arguments it
// got. Built without the sanitizers, which replace the C heap (the restart then stays off).
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Only when the kernel gives huge pages on request does glibc's tunable mark the heap (and
// only then does the program restart for it).
bool huge_pages_on_request() {
  std::ifstream f("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string modes;
  std::getline(f, modes);
  return modes.find("[madvise]") != std::string::npos;
}

struct Report {
  int starts = 0;
  bool huge_heap = false;
  int fresh_byte = -1;
  std::string tunables, mark, name;
  std::vector<std::string> args;
  int status = -1;
};

Report run_probe(const std::vector<std::string>& env, const std::vector<std::string>& args) {
  std::vector<std::string> arg_text = {OSTREVEL_HUGE_HEAP_PROBE};
  arg_text.insert(arg_text.end(), args.begin(), args.end());
  std::vector<std::string> env_text = {"PATH=/usr/bin:/bin"};
  env_text.insert(env_text.end(), env.begin(), env.end());
  std::vector<char*> argv, envp;
  for (auto& a : arg_text) argv.push_back(a.data());
  for (auto& e : env_text) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);

  int out[2];
  EXPECT_EQ(pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  pid_t pid = 0;
  EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buf[4096];
  for (ssize_t got; (got = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, got);
  close(out[0]);

  Report r;
  waitpid(pid, &r.status, 0);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::string key = line.substr(0, line.find(' '));
    const std::string value = line.size() > key.size() ? line.substr(key.size() + 1) : "";
    if (key == "start") ++r.starts;
    if (key == "huge_heap") r.huge_heap = value == "1";
    if (key == "fresh_byte") r.fresh_byte = std::atoi(value.c_str());
    if (key == "tunables") r.tunables = value;
    if (key == "mark") r.mark = value;
    if (key == "name") r.name = value;
    if (key == "arg") r.args.push_back(value.substr(1, value.size() - 2));
  }
  std::printf("%s", text.c_str());
  return r;
}

struct Case {
  const char* name;
  std::vector<std::string> env;
  int starts;                // 2: restarted once
  bool huge_heap;
  const char* tunables;      // as the program reads them once running
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class HugeHeapRestart : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    if (!huge_pages_on_request())
      GTEST_SKIP() << "the kernel does not give huge pages on request here";
  }
};

TEST_P(HugeHeapRestart, StartsOnTheHugePageHeapUnlessToldOrAlreadySet) {
  const Case c = GetParam();
  const Report r = run_probe(c.env, {});
  ASSERT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0);
  EXPECT_EQ(r.starts, c.starts);
  EXPECT_EQ(r.huge_heap, c.huge_heap);
  EXPECT_EQ(r.tunables, c.tunables);
  EXPECT_EQ(r.mark, "(unset)");  // nothing of the restart is handed on to programs it starts
}

INSTANTIATE_TEST_SUITE_P(
    Environments, HugeHeapRestart,
    ::testing::Values(
        Case{"Plain", {}, 2, true, "(unset)"},
        Case{"OtherTunablesKept", {"GLIBC_TUNABLES=glibc.malloc.tcache_count=0"}, 2, true,
             "glibc.malloc.tcache_count=0"},
        Case{"SwitchedOff", {"OSTREVEL_HUGE_HEAP=0"}, 1, false, "(unset)"},
        Case{"SwitchOtherThanZeroLeavesItOn", {"OSTREVEL_HUGE_HEAP=1"}, 2, true, "(unset)"},
        Case{"TunableSetOffIsRespected", {"GLIBC_TUNABLES=glibc.malloc.hugetlb=0"}, 1, false,
             "glibc.malloc.hugetlb=0"},
        Case{"TunableSetOnStartsOnce",
             {"GLIBC_TUNABLES=glibc.malloc.check=0:glibc.malloc.hugetlb=1"}, 1, true,
             "glibc.malloc.check=0:glibc.malloc.hugetlb=1"},
        // A mark handed down from another process is not this one's restart.
        Case{"OtherProcessesMarkIgnored", {"OSTREVEL_HUGE_HEAP_RESTART=1:init"}, 2, true,
             "(unset)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The restarted program gets the arguments it was started with, the program's name included,
// empty ones and spaces kept, and keeps the name the system knows it by (not "exe").
TEST_F(HugeHeapRestart, TheRestartKeepsTheArgumentsAndTheName) {
  const std::vector<std::string> args = {"two words", "", "--frames=3", "é"};
  const Report r = run_probe({}, args);
  EXPECT_EQ(r.starts, 2);
  std::vector<std::string> expected = {OSTREVEL_HUGE_HEAP_PROBE};
  expected.insert(expected.end(), args.begin(), args.end());
  EXPECT_EQ(r.args, expected);
  const std::string path = OSTREVEL_HUGE_HEAP_PROBE;
  EXPECT_EQ(r.name, path.substr(path.rfind('/') + 1).substr(0, 15));
}

// The tunables the program had still act on the restarted heap: with a perturbation byte set,
// a new block comes filled with its inverse.
TEST_F(HugeHeapRestart, OtherTunablesStillAct) {
  const Report r = run_probe({"GLIBC_TUNABLES=glibc.malloc.perturb=170"}, {});
  EXPECT_EQ(r.starts, 2);
  EXPECT_TRUE(r.huge_heap);
  EXPECT_EQ(r.fresh_byte, 170 ^ 0xff);
}

// A restarted program that finds the tunable gone (as a secure start drops it) runs on as it
// is rather than restarting again.
TEST_F(HugeHeapRestart, ALostTunableRestartsOnlyOnce) {
  const Report r = run_probe({}, {"lose-tunables"});
  ASSERT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0);
  EXPECT_EQ(r.starts, 2);
  EXPECT_EQ(r.mark, "(unset)");
}

}  // namespace
