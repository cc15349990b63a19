#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Emitter.h"

using vesk::EmitHandler;
using vesk::Emitter;

namespace {
// Emitters with many connections keep an index beside their lists; every rule below is checked
// on a bare emitter and on one that already holds kPadding handlers on an id never emitted.
constexpr int kPaddingId = 1000;
class EmitterAtSize : public ::testing::TestWithParam<int> {
 protected:
  void pad(Emitter& e) {
    for (int i = 0; i < GetParam(); ++i) e.on(kPaddingId, EmitHandler([](const rt::Value&) {}));
  }
};
INSTANTIATE_TEST_SUITE_P(Sizes, EmitterAtSize, ::testing::Values(0, 40),
                         [](const auto& info) { return "padding" + std::to_string(info.param); });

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

TEST_P(EmitterAtSize, CallsHandlersInConnectionOrderWithTheData) {
  Emitter e;
  pad(e);
  Recorder r;
  for (auto n : {"A", "B", "C"}) e.on(7, r.make(n));
  e.emit(7, rt::Value(5));
  EXPECT_EQ(r.log, (std::vector<std::string>{"A5", "B5", "C5"}));
  e.emit(99);  // an id without handlers does nothing
  EXPECT_EQ(r.log.size(), 3u);
}

TEST_P(EmitterAtSize, RemovalsDuringAnEmissionTakeEffectAfterIt) {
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
  pad(e);
    pad(e);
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

TEST_P(EmitterAtSize, HandlerConnectedDuringEmissionRunsInTheSameEmission) {
  Emitter e;
  pad(e);
  Recorder r;
  EmitHandler d = r.make("D");
  e.on(1, r.make("A", [&] { e.on(1, d); }));
  e.on(1, r.make("B"));
  e.emit(1);
  EXPECT_EQ(r.log, (std::vector<std::string>{"A", "B", "D"}));
}

TEST_P(EmitterAtSize, NestedBookkeepingThatShiftsTheListSkipsNobody) {
  // A removes itself, then emits another id on the same emitter: the removal is applied while
  // A's emission still runs, shifting B into A's slot. B must still be called.
  Emitter e;
  pad(e);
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

TEST_P(EmitterAtSize, OffAndDuplicateOnFollowTheBookkeepingRules) {
  Emitter e;
  pad(e);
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

TEST_P(EmitterAtSize, ConnectionsAreListedNewestFirst) {
  Emitter e;
  pad(e);
  Recorder r;
  EmitHandler a = r.make("A");
  e.on(4, a);
  e.on(10, a);
  auto list = e.connections(a);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].event, 10);
  EXPECT_EQ(list[1].event, 4);
}

// Connection order is kept through removals anywhere in a long list and connections again.
TEST_P(EmitterAtSize, ALongListKeepsItsOrderThroughRemovalsAndReconnections) {
  Emitter e;
  pad(e);
  Recorder r;
  std::vector<EmitHandler> hs;
  for (int i = 0; i < 50; ++i) {
    hs.push_back(r.make(std::to_string(i) + " "));
    e.on(1, hs.back());
  }
  for (int i : {0, 49, 17, 18, 30}) EXPECT_TRUE(e.off(1, hs[i]));
  e.on(1, hs[17]);  // back at the end
  e.on(1, hs[5]);   // already there: nothing changes
  e.emit(1);
  std::vector<std::string> expected;
  for (int i = 1; i < 49; ++i)
    if (i != 17 && i != 18 && i != 30) expected.push_back(std::to_string(i) + " ");
  expected.push_back("17 ");
  EXPECT_EQ(r.log, expected);
  EXPECT_EQ(e.connections(hs[17]).size(), 1u);
  EXPECT_EQ(e.connections(hs[18]).size(), 0u);
  EXPECT_EQ(e.connections(hs[5]).size(), 1u);
  for (const auto& h : hs) e.off(1, h);
  e.emit(1);
  EXPECT_FALSE(e.has_bindings(1));
}

// A handler let go by the bookkeeping may remove another on the way out: that removal is applied
// at the next step, not dropped with the ones being applied.
TEST_P(EmitterAtSize, ARemovalAskedForWhileRemovalsAreAppliedIsKept) {
  Emitter e;
  pad(e);
  Recorder r;
  EmitHandler b = r.make("B");
  struct OffOnDeath {
    Emitter* e;
    EmitHandler victim;
    ~OffOnDeath() { e->off(2, victim); }
  };
  {
    auto guard = std::make_shared<OffOnDeath>(&e, b);
    EmitHandler a([guard](const rt::Value&) {});
    e.on(1, a);
    e.on(2, b);
    e.off(1, a);
  }
  e.emit(2);  // lets go of A, whose guard asks for B's removal: B's turn in this emission stays
  e.emit(2);
  EXPECT_EQ(r.log, (std::vector<std::string>{"B"}));
  EXPECT_FALSE(e.has_bindings(2));
  EXPECT_EQ(e.connections(b).size(), 0u);
}

// Handlers removed one at a time in any order, each removal applied before the next, as a scene
// emptied of its members does: the rest keep their order, and later connections follow them.
TEST_P(EmitterAtSize, RemovalsOneAtATimeInAnyOrderKeepTheRestInOrder) {
  constexpr int kCount = 60;
  struct Case {
    const char* name;
    std::vector<int> removed;  // in the order they are removed
  };
  std::vector<Case> cases = {{"join order", {}}, {"newest first", {}}, {"both ends", {}},
                             {"every other", {}}};
  for (int i = 0; i < 45; ++i) cases[0].removed.push_back(i);
  for (int i = kCount - 1; i >= 15; --i) cases[1].removed.push_back(i);
  for (int i = 0; i < 20; ++i) {
    cases[2].removed.push_back(i);
    cases[2].removed.push_back(kCount - 1 - i);
  }
  for (int i = 0; i < kCount; i += 2) cases[3].removed.push_back(i);
  for (const auto& c : cases) {
    Emitter e;
    pad(e);
    Recorder r;
    std::vector<EmitHandler> hs;
    for (int i = 0; i < kCount; ++i) {
      hs.push_back(r.make(std::to_string(i) + " "));
      e.on(1, hs.back());
    }
    for (int i : c.removed) {
      e.off(1, hs[i]);
      e.emit(2);  // applies the removal
    }
    for (int i = 0; i < 3; ++i) e.on(1, r.make("new" + std::to_string(i) + " "));
    e.emit(1);
    std::vector<std::string> expected;
    for (int i = 0; i < kCount; ++i)
      if (std::find(c.removed.begin(), c.removed.end(), i) == c.removed.end())
        expected.push_back(std::to_string(i) + " ");
    for (int i = 0; i < 3; ++i) expected.push_back("new" + std::to_string(i) + " ");
    EXPECT_EQ(r.log, expected) << c.name;
    ASSERT_NE(e.handlers_of(1), nullptr) << c.name;
    EXPECT_EQ(e.handlers_of(1)->size(), expected.size()) << c.name;
  }
}
