#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/Handler.h"

namespace {
struct Counter {
  int hits = 0;
  void on_a(int v) { hits += v; }
  void on_b(int v) { hits -= v; }
};
}  // namespace

TEST(Handler, IdentityIsOwnerPlusMethod) {
  Counter c1, c2;
  using H = rt::Handler<int>;
  EXPECT_TRUE(H::bind<&Counter::on_a>(&c1).same_as(H::bind<&Counter::on_a>(&c1)));
  EXPECT_FALSE(H::bind<&Counter::on_a>(&c1).same_as(H::bind<&Counter::on_a>(&c2)));
  EXPECT_FALSE(H::bind<&Counter::on_a>(&c1).same_as(H::bind<&Counter::on_b>(&c1)));
  H lambda([](int) {});
  H copy = lambda;
  EXPECT_TRUE(copy.same_as(lambda));
  EXPECT_FALSE(H([](int) {}).same_as(lambda));  // every lambda handler is its own identity
}

// Two owners can live at one address one after the other: the life a handler names keeps the
// later owner's handler from equalling the earlier one's, and copies and rebinds of one life
// stay equal.
TEST(Handler, IdentityTellsApartOwnersThatSharedAnAddress) {
  Counter c;
  using H = rt::Handler<int>;
  const auto key = uintptr_t{7};
  auto make = [&](uint64_t life) { return H::with_identity(&c, key, [](int) {}, life); };
  struct Case {
    const char* name;
    uint64_t a, b;
    bool same;
  };
  for (const Case& t : {Case{"neither names a life", 0, 0, true},
                        Case{"the same life", 5, 5, true},
                        Case{"a later life at the address", 5, 6, false},
                        Case{"one names a life, the other none", 5, 0, false}}) {
    EXPECT_EQ(make(t.a).same_as(make(t.b)), t.same) << t.name;
    H copy = make(t.a);
    EXPECT_TRUE(copy.same_as(make(t.a))) << t.name;
    rt::HandlerList<int> list;
    list.add(make(t.a));
    EXPECT_EQ(list.contains(make(t.b)), t.same) << t.name;
    EXPECT_EQ(list.remove(make(t.b)), t.same) << t.name;
  }
}

TEST(HandlerList, RemovesByIdentityAndReachesHandlersAddedDuringTheWalk) {
  Counter c;
  rt::HandlerList<int> list;
  list.add(rt::Handler<int>::bind<&Counter::on_a>(&c));
  std::vector<std::string> log;
  list.add([&](int) {
    log.push_back("adder");
    if (log.size() == 1) list.add([&](int) { log.push_back("late"); });
  });
  list.emit(2);
  EXPECT_EQ(c.hits, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"adder", "late"}));
  EXPECT_TRUE(list.remove(rt::Handler<int>::bind<&Counter::on_a>(&c)));
  EXPECT_FALSE(list.contains(rt::Handler<int>::bind<&Counter::on_a>(&c)));
  EXPECT_EQ(list.size(), 2u);
}

TEST(HandlerList, HandlerThatReplacesItselfKeepsRunningSafely) {
  rt::HandlerList<> list;
  int calls = 0;
  std::string big(1000, 'x');  // captured state that would be freed if the handler died mid-call
  list.add([&, big] {
    list.clear();
    list.add([&] { ++calls; });
    calls += static_cast<int>(big.size());
  });
  list.emit();
  EXPECT_EQ(calls, 1000);
  list.emit();
  EXPECT_EQ(calls, 1001);
}

// A small callable of plain bytes and one that needs owned state (here a string) are kept
// apart; either may replace either, even from inside its own call (made through a copy, as
// every caller does): the running one finishes with its own captures, the field then holds
// and calls the new one, with the new one's identity.
namespace {
struct Swap {
  rt::Handler<int> field;
  rt::Handler<int> next;
  std::vector<std::string> log;
};

// Logs its tag and value, hands the field over to `next` if one waits, then logs its tag
// again: a callable freed or overwritten by the hand-over would show a wrong or dead tag.
void step(Swap* s, const std::string& tag, int v) {
  s->log.push_back(tag + ":" + std::to_string(v));
  if (s->next) {
    rt::Handler<int> n = std::move(s->next);
    s->next = nullptr;
    s->field = std::move(n);
  }
  s->log.push_back(tag + " done");
}

// A callable of plain bytes that can say ahead whether a call would do nothing: true while
// `*silent` is set, when its call does nothing.
struct SaysQuiet {
  Swap* s;
  const char* tag;
  const bool* silent = nullptr;
  bool quiet() const { return silent && *silent; }
  void operator()(int v) const {
    if (!quiet()) step(s, tag, v);
  }
};
static_assert(sizeof(SaysQuiet) > 16, "kept on the heap");
// The same, small enough to be kept in place.
struct SmallSaysQuiet {
  Swap* s;
  const char* tag;
  bool quiet() const { return false; }
  void operator()(int v) const { step(s, tag, v); }
};

// The kinds of callable, each made to run `step` under a tag.
using SwapHandler = rt::Handler<int>;
struct Kind {
  const char* name;
  SwapHandler (*make)(Swap*, const char*);
};
const Kind kKinds[] = {
    {"bytes",
     [](Swap* s, const char* tag) { return SwapHandler([s, tag](int v) { step(s, tag, v); }); }},
    {"owned",
     [](Swap* s, const char* tag) {
       return SwapHandler([s, owned = std::string(tag)](int v) { step(s, owned, v); });
     }},
    {"bytes that can say quiet",
     [](Swap* s, const char* tag) { return SwapHandler(SmallSaysQuiet{s, tag}); }},
    {"owned that can say quiet",
     [](Swap* s, const char* tag) { return SwapHandler(SaysQuiet{s, tag}); }}};
}  // namespace

TEST(Handler, EitherKindOfCallableReplacesEitherKindEvenDuringItsOwnCall) {
  using H = SwapHandler;
  for (const Kind& from : kKinds) {
    for (const Kind& to : kKinds) {
      const std::string name = std::string(from.name) + " -> " + to.name;
      Swap s;
      s.field = from.make(&s, "old");
      s.next = to.make(&s, "new");
      const H replacement = s.next;
      H copy = s.field;
      copy(1);
      ASSERT_TRUE(s.field) << name;
      EXPECT_TRUE(s.field.same_as(replacement)) << name;
      s.field(2);
      H moved = std::move(s.field);
      moved(3);
      EXPECT_EQ(s.log, (std::vector<std::string>{"old:1", "old done", "new:2", "new done", "new:3",
                                                 "new done"}))
          << name;
    }
  }
  for (const Kind& k : kKinds) {
    Swap s;
    H h = k.make(&s, "x");
    EXPECT_TRUE(h) << k.name;
    h = nullptr;
    EXPECT_FALSE(h) << k.name;
    EXPECT_FALSE(H()) << k.name;
  }
}

// call_copy is a call through a copy, for either kind of callable: one that hands its field
// over to another during its own call finishes with its own captures.
TEST(Handler, CallCopyLetsEitherKindReplaceItselfDuringItsCall) {
  for (const Kind& from : kKinds) {
    for (const Kind& to : kKinds) {
      Swap s;
      s.field = from.make(&s, "old");
      s.next = to.make(&s, "new");
      s.field.call_copy(1);
      s.field.call_copy(2);
      EXPECT_EQ(s.log, (std::vector<std::string>{"old:1", "old done", "new:2", "new done"}))
          << from.name << " -> " << to.name;
    }
  }
  EXPECT_THROW(SwapHandler().call_copy(0), std::bad_function_call);
}

// A handler is quiet when its callable, kept in place, says a call would do nothing now; the
// answer follows the callable's state, survives copies and moves, and never stands in for the
// call. A callable that cannot say (or kept on the heap, or none) is never quiet. A list is
// quiet when every handler it would call is.
TEST(Handler, QuietIsTheCallablesOwnAnswerKeptInPlace) {
  struct InPlace {
    const bool* silent;
    int* calls;
    bool quiet() const { return *silent; }
    void operator()(int) const { ++*calls; }
  };
  static_assert(sizeof(InPlace) <= 16);
  bool silent = true;
  int calls = 0;
  Swap s;
  using H = rt::Handler<int>;
  struct Case {
    const char* name;
    H handler;
    bool quiet_while_silent;
  };
  const Case cases[] = {
      {"in place, says quiet", H(InPlace{&silent, &calls}), true},
      {"on the heap, says quiet", H(SaysQuiet{&s, "heap", &silent}), false},
      {"a lambda", H([&calls](int) { ++calls; }), false},
      {"with an identity", H::with_identity(&s, 7, InPlace{&silent, &calls}, 3), true},
      {"empty", H(), false},
  };
  for (const Case& c : cases) {
    silent = true;
    EXPECT_EQ(c.handler.quiet(), c.quiet_while_silent) << c.name;
    H copy = c.handler;
    H assigned;
    assigned = copy;
    EXPECT_EQ(copy.quiet(), c.quiet_while_silent) << c.name;
    EXPECT_EQ(assigned.quiet(), c.quiet_while_silent) << c.name;
    silent = false;
    EXPECT_FALSE(c.handler.quiet()) << c.name;
    silent = true;
    H moved = std::move(copy);
    EXPECT_EQ(moved.quiet(), c.quiet_while_silent) << c.name;
    EXPECT_FALSE(copy.quiet()) << c.name << " (moved from)";
  }
  // asking runs no call, and a quiet handler is still called when called
  EXPECT_EQ(calls, 0);
  const H in_place(InPlace{&silent, &calls});
  in_place(1);
  in_place.call_copy(2);
  EXPECT_EQ(calls, 2);

  rt::HandlerList<int> list;
  EXPECT_TRUE(list.quiet()) << "an empty list";
  list.add(H(InPlace{&silent, &calls}));
  list.add(H());
  list.add(H(InPlace{&silent, &calls}));
  EXPECT_TRUE(list.quiet()) << "quiet handlers and an empty one";
  silent = false;
  EXPECT_FALSE(list.quiet()) << "handlers that would act";
  silent = true;
  list.add([](int) {});
  EXPECT_FALSE(list.quiet()) << "one that cannot say";
}

// An empty list, or one of one handler, answers `quiet` from what it kept. Every way the list can
// change keeps the answer that of a walk over what it holds now.
TEST(HandlerList, QuietFollowsEveryChangeOfTheList) {
  struct InPlace {
    const bool* silent;
    bool quiet() const { return *silent; }
    void operator()(int) const {}
  };
  using H = rt::Handler<int>;
  using L = rt::HandlerList<int>;
  bool silent = true;
  const H says = H(InPlace{&silent});
  const H cannot = H([](int) {});
  const auto walk_says = [](const L& l) {
    for (const H& h : l.items())
      if (h && !h.quiet()) return false;
    return true;
  };
  struct Case {
    const char* name;
    std::function<void(L&)> change;
  };
  const std::vector<Case> cases = {
      {"nothing added", [](L&) {}},
      {"one that says", [&](L& l) { l.add(says); }},
      {"one that cannot say", [&](L& l) { l.add(cannot); }},
      {"an empty one", [&](L& l) { l.add(H()); }},
      {"a second added", [&](L& l) { l.add(says), l.add(cannot); }},
      {"back to one by removing", [&](L& l) { l.add(cannot), l.add(says), l.remove(cannot); }},
      {"the only one removed", [&](L& l) { l.add(cannot), l.remove(cannot); }},
      {"the only one replaced", [&](L& l) { l.add(says), l.remove(says), l.add(cannot); }},
      {"one not held asked to go", [&](L& l) { l.add(says), l.remove(cannot); }},
      {"cleared", [&](L& l) { l.add(cannot), l.clear(); }},
      {"assigned a list of one", [&](L& l) { L o; o.add(says); l.add(cannot), l = o; }},
      {"assigned a list of two", [&](L& l) { L o; o.add(says), o.add(cannot); l.add(says), l = o; }},
      {"assigned an empty list", [&](L& l) { l.add(cannot), l = L(); }},
  };
  for (const Case& c : cases) {
    L list;
    c.change(list);
    const L copy(list);
    for (const bool s : {true, false}) {
      silent = s;
      EXPECT_EQ(list.quiet(), walk_says(list)) << c.name << (s ? ", silent" : ", acting");
      EXPECT_EQ(copy.quiet(), walk_says(copy)) << c.name << " (copy)";
    }
  }
  silent = true;
}
