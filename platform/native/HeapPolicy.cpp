#include "platform/native/HeapPolicy.h"

// Any C library header names the library (__GLIBC__) before it is asked about.
#include <cstdlib>

#if defined(__GLIBC__)
#include <fcntl.h>
#include <malloc.h>
#include <sys/auxv.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#endif
#endif

namespace zerv::native {

void keep_frame_heap() {
#if defined(__GLIBC__)
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptHeapTop));
  mallopt(M_TOP_PAD, static_cast<int>(kHeapGrowthPad));
#endif
}

#if defined(__GLIBC__)
namespace {

#if defined(__has_feature)
#define OSTREVEL_HAS_FEATURE(x) __has_feature(x)
#else
#define OSTREVEL_HAS_FEATURE(x) 0
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) ||            \
    OSTREVEL_HAS_FEATURE(address_sanitizer) || OSTREVEL_HAS_FEATURE(thread_sanitizer) || \
    OSTREVEL_HAS_FEATURE(memory_sanitizer) || OSTREVEL_HAS_FEATURE(hwaddress_sanitizer)
constexpr bool kHeapReplaced = true;
#else
constexpr bool kHeapReplaced = false;
#endif

constexpr const char* kTunables = "GLIBC_TUNABLES";
constexpr const char* kHugeTlb = "glibc.malloc.hugetlb";
constexpr const char* kHugeTlbOn = "glibc.malloc.hugetlb=1";
// Set to "<process id>:<name>" for the restart: the restarted program (same id) knows itself
// by it, so a tunable lost on the way (a secure start drops it) can never make it restart
// again. The name is the one the process had (its comm): started on /proc/self/exe, the
// restarted program would otherwise be named "exe" to ps, pgrep and killall.
constexpr const char* kRestartMark = "OSTREVEL_HUGE_HEAP_RESTART";

// A small file of /proc or /sys, whole; empty when it cannot be read.
std::string read_small(const char* path) {
  std::string text;
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buf[1024];
  for (ssize_t got; (got = read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(got));
  close(fd);
  return text;
}

// Whether a tunables list ("name=value:name=value") names the heap's huge-page tunable.
bool names_huge_tlb(const char* tunables) {
  const size_t len = std::strlen(kHugeTlb);
  for (const char* item = tunables; item; item = std::strchr(item, ':')) {
    if (*item == ':') ++item;
    if (std::strncmp(item, kHugeTlb, len) == 0 && item[len] == '=') return true;
  }
  return false;
}

// glibc's tunable marks the heap only when the kernel gives huge pages on request; when it
// gives them always (or never), restarting would change nothing.
bool huge_pages_on_request() {
  return read_small("/sys/kernel/mm/transparent_hugepage/enabled").find("[madvise]") !=
         std::string::npos;
}

// A debugger or tracer would see the program it started replaced under it.
bool traced() {
  const std::string status = read_small("/proc/self/status");
  const size_t at = status.find("TracerPid:");
  return at != std::string::npos && std::atol(status.c_str() + at + 10) != 0;
}

// Valgrind's tools run the program inside their own process, whose executable is theirs.
bool under_valgrind() {
#if defined(RUNNING_ON_VALGRIND)
  if (RUNNING_ON_VALGRIND) return true;
#endif
  const char* preload = std::getenv("LD_PRELOAD");
  return preload && std::strstr(preload, "vgpreload");
}

// The restarted program: the tunables read as before the restart again.
void forget_restart(const char* tunables) {
  unsetenv(kRestartMark);
  if (!tunables) return;
  const std::string t = tunables;
  const std::string tail = std::string(":") + kHugeTlbOn;
  if (t == kHugeTlbOn)
    unsetenv(kTunables);
  else if (t.size() > tail.size() && t.compare(t.size() - tail.size(), tail.size(), tail) == 0)
    setenv(kTunables, t.substr(0, t.size() - tail.size()).c_str(), 1);
}

}  // namespace
#endif

void restart_with_huge_page_heap(char** argv) {
#if defined(__GLIBC__)
  if (kHeapReplaced) return;
  const char* tunables = std::getenv(kTunables);
  const std::string own_mark = std::to_string(getpid()) + ":";
  if (const char* mark = std::getenv(kRestartMark)) {
    if (std::strncmp(mark, own_mark.c_str(), own_mark.size()) == 0) {
      if (mark[own_mark.size()] != '\0') prctl(PR_SET_NAME, mark + own_mark.size(), 0, 0, 0);
      return forget_restart(tunables);
    }
    unsetenv(kRestartMark);  // another process's, handed down by mistake
  }
  const char* on = std::getenv(kHugeHeapSwitch);
  if (on && std::strcmp(on, "0") == 0) return;
  if (!argv || !argv[0]) return;
  if (tunables && names_huge_tlb(tunables)) return;
  // Started as an argument of the dynamic loader, the executable is the loader, which would
  // read the program's first argument as the program.
  if (getauxval(AT_BASE) == 0) return;
  if (!huge_pages_on_request() || traced() || under_valgrind()) return;

  const bool had = tunables != nullptr;
  const std::string before = had ? tunables : "";
  const auto undo = [&] {
    unsetenv(kRestartMark);
    had ? setenv(kTunables, before.c_str(), 1) : unsetenv(kTunables);
  };
  const std::string with = before.empty() ? kHugeTlbOn : before + ":" + kHugeTlbOn;
  std::string name = read_small("/proc/self/comm");
  while (!name.empty() && name.back() == '\n') name.pop_back();
  if (setenv(kTunables, with.c_str(), 1) != 0 ||
      setenv(kRestartMark, (own_mark + name).c_str(), 1) != 0)
    return undo();
  std::fflush(nullptr);
  execv("/proc/self/exe", argv);
  undo();  // not restarted: run on as started
#else
  (void)argv;
#endif
}

}  // namespace zerv::native
