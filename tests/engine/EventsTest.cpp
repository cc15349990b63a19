/*
 * Tests for the vesk::Events bus: how filter names match, the order and return value of fire, the
 * tags it can add, removal of listeners during a fire, refusal of bad filters, the queue, clear,
 * and calls by name through rt::call. Most tests attach listeners built by Log, which records each
 * tag in the order of the calls, so the assertions compare that list.
 */
#include <gtest/gtest.h>

#include "engine/core/Events.h"
#include "runtime/Reflect.h"

using vesk::Events;

namespace {
// Records, in order, the tag of each listener that was called.
struct Log {
  std::vector<std::string> calls;
  // The listener captures this, so the Log must outlive the bus that holds it; extra runs after
  // the tag is recorded, which lets a test unlisten from inside a call.
  vesk::EventListener make(const std::string& tag, std::function<void()> extra = {}) {
    return [this, tag, extra](const rt::Value&) {
      calls.push_back(tag);
      if (extra) extra();
    };
  }
};
}  // namespace

// "xcursorAhide" is expected to match "cursor.*", so a filter may match anywhere in the name and
// its "." matched the 'A'; "curso" is too short to match.
TEST(Events, FiltersMatchBySearchIgnoringCase) {
  struct Case {
    const char* filter;
    const char* fired;
    bool match;
  } cases[] = {
      {"cursor.*", "cursor.paper", true},  {"cursor.*", "CURSOR.PAPER", true},
      {"cursor.*", "xcursorAhide", true},  {"cursor.*", "curso", false},
      {"*", "", true},                     {"*", "anything", true},
      {"mouse.*.down", "mouse.a.down", true}, {"mouse.*.down", "mouse.a.up", false},
  };
  for (const auto& c : cases) {
    // A fresh bus and log for each case keep one case's listeners from counting in another.
    Events bus;
    Log log;
    bus.listen(c.filter, log.make("f"));
    EXPECT_EQ(bus.fire(c.fired), c.match) << c.filter << " / " << c.fired;
    EXPECT_EQ(log.calls.size(), c.match ? 1u : 0u) << c.filter << " / " << c.fired;
    // does_filter_event must agree with what fire actually did.
    EXPECT_EQ(bus.does_filter_event(c.filter, c.fired), c.match);
  }
}

TEST(Events, FiltersRunBeforeExactListenersAndAllShareTheProperties) {
  Events bus;
  std::vector<std::string> order;
  rt::Value seen_a, seen_b;
  bus.listen("show", [&](const rt::Value& v) { order.push_back("exact"), seen_a = v; });
  bus.listen("sh*", [&](const rt::Value& v) { order.push_back("filter"), seen_b = v; });
  auto props = rt::Value(rt::Record::make({{"x", 1}}));
  EXPECT_TRUE(bus.fire("show", props));
  // The filter runs first even though the exact listener was added before it.
  EXPECT_EQ(order, (std::vector<std::string>{"filter", "exact"}));
  EXPECT_TRUE(seen_a == props && seen_b == props);
}

TEST(Events, FireReturnsWhetherAListenerListWasReached) {
  Events bus;
  Log log;
  EXPECT_FALSE(bus.fire("nobody"));
  std::string id = bus.listen("gone", log.make("g"));
  EXPECT_TRUE(bus.unlisten(id));
  EXPECT_TRUE(bus.fire("gone"));  // the empty list remains
  EXPECT_TRUE(log.calls.empty());
  // An id that listen never returned is refused.
  EXPECT_FALSE(bus.unlisten("never-returned"));
}

TEST(Events, TaggingWritesTheNameAndListSize) {
  Events bus;
  std::vector<rt::Value> got;
  for (int i = 0; i < 2; ++i) bus.listen("show", [&](const rt::Value& v) { got.push_back(v); });
  bus.fire("show", {}, true);
  ASSERT_EQ(got.size(), 2u);
  ASSERT_TRUE(got[0].is_record());
  // Both listeners get the same tagged record.
  EXPECT_TRUE(got[0] == got[1]);
  EXPECT_EQ(got[0].as_record()->get("_event_name_").as_string(), "show");
  // 2 is the number of listeners on "show".
  EXPECT_EQ(got[0].as_record()->get("_event_connection_count_").as_int(), 2);
}

TEST(Events, AListenerThatRemovesItselfDoesNotMakeTheNextOneMiss) {
  for (const char* name : {"exact", "filt*"}) {
    Events bus;
    Log log;
    std::string first;
    // first is captured by reference and set before the fire, so A removes itself; the lambda must
    // not copy it earlier.
    first = bus.listen(name, log.make("A", [&] { bus.unlisten(first); }));
    bus.listen(name, log.make("B"));
    bus.listen(name, log.make("C"));
    // The filter case fires "filter", which "filt*" matches.
    bus.fire(std::string(name) == "exact" ? "exact" : "filter");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"A", "B", "C"})) << name;
    log.calls.clear();
    bus.fire(std::string(name) == "exact" ? "exact" : "filter");
    // A was removed during the first fire, so only B and C remain.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"B", "C"})) << name;
  }
}

TEST(Events, AListenerRemovedBeforeItsTurnIsNotCalled) {
  Events bus;
  Log log;
  std::string b;
  // b is set on the next line, before the fire, so A removes B before B's turn.
  bus.listen("e", log.make("A", [&] { bus.unlisten(b); }));
  b = bus.listen("e", log.make("B"));
  bus.fire("e");
  EXPECT_EQ(log.calls, (std::vector<std::string>{"A"}));
}

TEST(Events, AnInvalidFilterNameIsRefusedAtListen) {
  Events bus;
  Log log;
  try {
    // The "*" makes this a pattern, and "(" leaves it invalid.
    bus.listen("broken(*", log.make("x"));
    FAIL() << "expected a refusal";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("broken(*"), std::string::npos);
  }
  // Nothing was connected, and later fires work.
  EXPECT_TRUE(bus.event_connections.empty());
  bus.listen("ok", log.make("ok"));
  EXPECT_TRUE(bus.fire("ok"));
  // A name without "*" is an exact name, never a pattern.
  EXPECT_NO_THROW(bus.listen("paren(", log.make("p")));
  // The exact name "paren(" still matches literally.
  EXPECT_TRUE(bus.fire("paren("));
  EXPECT_EQ(log.calls, (std::vector<std::string>{"ok", "p"}));
}

TEST(Events, QueueDequeueAndProcess) {
  Events bus;
  std::vector<int> got;
  bus.listen("tick", [&](const rt::Value& v) { got.push_back(v.as_int()); });
  // queue returns an id that dequeue can later use.
  std::string a = bus.queue("tick", 1);
  std::string b = bus.queue("tick", 2);
  bus.queue("tick", 3);
  EXPECT_NE(a, b);
  EXPECT_TRUE(bus.dequeue(b));
  // A second dequeue of the same id fails, since it is already gone.
  EXPECT_FALSE(bus.dequeue(b));
  EXPECT_TRUE(got.empty());
  bus.process();
  // The remaining events arrive in queue order, 1 then 3.
  EXPECT_EQ(got, (std::vector<int>{1, 3}));
  bus.process();
  // The queue was drained by the first process, so nothing new arrives.
  EXPECT_EQ(got.size(), 2u);
}

TEST(Events, EventsQueuedDuringProcessArriveOnTheNextPass) {
  Events bus;
  std::vector<std::string> got;
  bus.listen("first", [&](const rt::Value&) {
    got.push_back("first");
    bus.queue("second");
  });
  bus.listen("second", [&](const rt::Value&) { got.push_back("second"); });
  bus.queue("first");
  bus.process();
  // "second" was queued during process, so it waits for the next pass.
  EXPECT_EQ(got, (std::vector<std::string>{"first"}));
  bus.process();
  EXPECT_EQ(got, (std::vector<std::string>{"first", "second"}));
}

TEST(Events, ClearDropsListenersAndQueue) {
  Events bus;
  Log log;
  bus.listen("a", log.make("a"));
  bus.listen("a*", log.make("f"));
  bus.queue("a");
  bus.clear();
  bus.process();
  // After clear no list exists for "a", so fire returns false.
  EXPECT_FALSE(bus.fire("a"));
  EXPECT_TRUE(log.calls.empty());
}

TEST(Events, ListenScheduleAndFireAreReachableByName) {
  auto bus = std::make_shared<Events>();
  std::vector<rt::Value> heard;
  rt::Value id =
      rt::call(*bus, "listen", {"paper.*", rt::Value(rt::Function([&](const rt::Args& a) {
                                  heard.push_back(rt::arg(a, 0));
                                  return rt::Value();
                                }))});
  ASSERT_TRUE(id.is_string());
  EXPECT_TRUE(rt::call(*bus, "fire", {"paper.sold", 7}).as_bool());
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], rt::Value(7));
  // A value that is not a function is refused as a listener.
  EXPECT_THROW(rt::call(*bus, "listen", {"x", 1}), std::invalid_argument);
  rt::Value scheduled = rt::call(*bus, "schedule", {0.5, "paper.sold"});
  ASSERT_TRUE(scheduled.is_string());
  // The string id that schedule returns is what unschedule accepts.
  EXPECT_TRUE(rt::call(*bus, "unschedule", {scheduled}).as_bool());
  EXPECT_TRUE(rt::call(*bus, "unlisten", {id}).as_bool());
}
