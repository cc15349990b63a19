#include <gtest/gtest.h>

#include "engine/core/Emitter.h"

using vesk::EmitHandler;
using vesk::Emitter;

namespace {
struct Recorder {
  std::vector<std::string> log;
  EmitHandler make(const std::string& name, std::function<void()> extra = {}) {
    return EmitHandler([this, name, extra](const rt::Value& v) {
      log.push_back(name + (v.is_number() ? std::to_string(v.as_int()) : ""));
      if (extra) extra();
    });
  }
};
}  // namespace

TEST(Emitter, CallsHandlersInConnectionOrderWithTheData) {
  Emitter e;
  Recorder r;
  for (auto n : {"A", "B", "C"}) e.on(7, r.make(n));
  e.emit(7, rt::Value(5));
  EXPECT_EQ(r.log, (std::vector<std::string>{"A5", "B5", "C5"}));
  e.emit(99);  // an id without handlers does nothing
  EXPECT_EQ(r.log.size(), 3u);
}

TEST(Emitter, RemovalsDuringAnEmissionTakeEffectAfterIt) {
  struct Case {
    const char* name;
    int remover;  // index of the handler whose call removes `victim`
    int victim;
    std::vector<std::string> first, second;
  } cases[] = {
      {"self", 0, 0, {"A", "B", "C"}, {"B", "C"}},
      {"other", 0, 1, {"A", "B", "C"}, {"A", "C"}},
  };
  for (const auto& c : cases) {
    Emitter e;
    Recorder r;
    std::vector<EmitHandler> hs(3);
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
      hs[i] = r.make(names[i], i == c.remover ? std::function<void()>([&, c] {
                       if (r.log.size() == 1) e.off(1, hs[c.victim]);
                     })
                                              : std::function<void()>());
      e.on(1, hs[i]);
    }
    e.emit(1);
    EXPECT_EQ(r.log, c.first) << c.name;
    r.log.clear();
    e.emit(1);
    EXPECT_EQ(r.log, c.second) << c.name;
  }
}

TEST(Emitter, HandlerConnectedDuringEmissionRunsInTheSameEmission) {
  Emitter e;
  Recorder r;
  EmitHandler d = r.make("D");
  e.on(1, r.make("A", [&] { e.on(1, d); }));
  e.on(1, r.make("B"));
  e.emit(1);
  EXPECT_EQ(r.log, (std::vector<std::string>{"A", "B", "D"}));
}

TEST(Emitter, NestedBookkeepingThatShiftsTheListSkipsNobody) {
  // A removes itself, then emits another id on the same emitter: the removal is applied while
  // A's emission still runs, shifting B into A's slot. B must still be called.
  Emitter e;
  Recorder r;
  EmitHandler a;
  a = r.make("A", [&] {
    e.off(1, a);
    e.emit(2);
  });
  e.on(1, a);
  e.on(1, r.make("B"));
  e.on(1, r.make("C"));
  e.emit(1);
  EXPECT_EQ(r.log, (std::vector<std::string>{"A", "B", "C"}));
}

TEST(Emitter, OffAndDuplicateOnFollowTheBookkeepingRules) {
  Emitter e;
  Recorder r;
  EmitHandler a = r.make("A");
  EXPECT_FALSE(e.off(3, a));  // no list for the id
  e.on(3, a);
  e.on(3, a);  // a second connection neither adds nor records
  EXPECT_EQ(e.connections(a).size(), 1u);
  EXPECT_TRUE(e.off(3, r.make("never connected")));
  e.emit(3);
  EXPECT_EQ(r.log, (std::vector<std::string>{"A"}));
  EXPECT_TRUE(e.off(3, a));
  EXPECT_TRUE(e.has_bindings(3));  // applied at the next bookkeeping step
  e.emit(3);
  EXPECT_FALSE(e.has_bindings(3));
  EXPECT_EQ(r.log.size(), 1u);
}

TEST(Emitter, ConnectionsAreListedNewestFirst) {
  Emitter e;
  Recorder r;
  EmitHandler a = r.make("A");
  e.on(4, a);
  e.on(10, a);
  auto list = e.connections(a);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].event, 10);
  EXPECT_EQ(list[1].event, 4);
}
