// Call stacks as the debugging facility reports them: frames of our own code carry the file,
// the line and the function split into its scope and name.
#include <gtest/gtest.h>

#include "runtime/CallStack.h"

namespace {

TEST(CallStack, SplitsDemangledNamesIntoScopeAndName) {
  struct Case {
    const char* demangled;
    const char* scope;
    const char* name;
  } cases[] = {
      {"vesk::Core::update(double)", "vesk::Core", "update"},
      {"vesk::utils::Utils::stacktrace(int) const", "vesk::utils::Utils", "stacktrace"},
      {"main", "", "main"},
      {"free_function(int, char const*)", "", "free_function"},
      {"std::vector<a::B, std::allocator<a::B> >::push_back(a::B&&)",
       "std::vector<a::B, std::allocator<a::B> >", "push_back"},
      {"ns::f(std::function<void (int)>)", "ns", "f"},
      {"ns::K::operator()() const &", "ns::K", "operator()"},
  };
  for (const auto& c : cases) {
    auto [scope, name] = rt::CallStack::split_name(c.demangled);
    EXPECT_EQ(scope, c.scope) << c.demangled;
    EXPECT_EQ(name, c.name) << c.demangled;
  }
}

namespace probe {
struct Caller {
  [[gnu::noinline]] static std::vector<rt::StackFrame> capture() {
    return rt::CallStack::capture();
  }
};
}  // namespace probe

TEST(CallStack, CapturesTheCallersFramesWithTheirPositions) {
  auto frames = probe::Caller::capture();
  ASSERT_FALSE(frames.empty());
  const rt::StackFrame& caller = frames.front();
  EXPECT_TRUE(caller.file.ends_with("CallStackTest.cpp")) << caller.file;
  EXPECT_GT(caller.line, 0);
  EXPECT_EQ(caller.function, "capture");
  // Its unnamed namespace is part of its scope, whatever the debug information names.
  EXPECT_EQ(caller.scope, "(anonymous namespace)::probe::Caller");
}

}  // namespace
