// Promises and their queue: when executors and callbacks run, how results travel along
// linked promises, all/race, settling once, and unhandled rejections.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/api/ExceptionValue.h"
#include "platform/api/Promise.h"
#include "platform/api/PromiseError.h"
#include "platform/api/Promises.h"
#include "platform/api/buffers/TAError.h"
#include "runtime/Json.h"

using zerv::api::ExceptionValue;
using zerv::api::Promise;
using zerv::api::PromiseCallback;
using zerv::api::PromisePtr;
using zerv::api::Promises;
using zerv::api::PromiseState;

namespace {

// Resetting the queue before and after each test keeps calls and defers left by one test from
// running in another.
class PromiseTest : public ::testing::Test {
 protected:
  void SetUp() override { Promises::reset(); }
  void TearDown() override { Promises::reset(); }

  // A promise whose executor has run, with its resolve and reject functions kept.
  struct Open {
    PromisePtr promise;
    PromiseCallback resolve;
    PromiseCallback reject;
  };
  // Executors run only in Promises::step, so open() steps once before returning. The executor
  // captures `o` by reference, which holds because the step runs before open() returns.
  Open open() {
    Open o;
    o.promise = Promise::create([&o](const PromiseCallback& res, const PromiseCallback& rej) {
      o.resolve = res;
      o.reject = rej;
    });
    Promises::step();
    return o;
  }

  // Logs the name and the value: "null", the string itself, or else as_int(). For example,
  // record("then") given 3 logs "then 3".
  PromiseCallback record(const std::string& name) {
    return [this, name](const rt::Value& v) {
      log.push_back(name + " " +
                    (v.is_null()     ? "null"
                     : v.is_string() ? v.as_string()
                                     : std::to_string(v.as_int())));
    };
  }

  std::vector<std::string> log;
};

}  // namespace

// Both a created promise's executor and Promise::resolve wait in the queue. Neither promise leaves
// pending until the step.
TEST_F(PromiseTest, ExecutorsWaitForTheNextStep) {
  bool ran = false;
  auto p = Promise::create([&](const PromiseCallback& resolve, const PromiseCallback&) {
    ran = true;
    resolve(1);
  });
  auto r = Promise::resolve(5);
  EXPECT_FALSE(ran);
  EXPECT_EQ(p->state, PromiseState::pending);
  EXPECT_EQ(r->state, PromiseState::pending);
  Promises::step();
  EXPECT_TRUE(ran);
  EXPECT_EQ(p->state, PromiseState::fulfilled);
  EXPECT_EQ(r->result, rt::Value(5));
}

// The step runs the queued start functions in order. A's resolve calls "then A" at once, because
// it was registered earlier. B's `then` on the already settled `a` is deferred, and it runs after
// B's start function. T1's link runs after that. C, created during the step, still runs in the
// same step, and both queues end empty.
TEST_F(PromiseTest, OneStepRunsEveryStartFunctionInterleavedWithDeferredCallbacks) {
  auto a = Promise::create([&](const PromiseCallback& resolve, const PromiseCallback&) {
    log.push_back("A runs");
    resolve("a");
  });
  auto b = Promise::create([&](const PromiseCallback&, const PromiseCallback&) {
    log.push_back("B runs");
    Promise::create([&](const PromiseCallback& resolve, const PromiseCallback&) {
      log.push_back("C runs");
      resolve("c");
    });
    a->then(record("late then"));  // `a` has settled: deferred, not called here
  });
  auto t1 = a->then(record("then A"));
  t1->add_settle(record("T1 settled"));
  Promises::step();
  EXPECT_EQ(log, (std::vector<std::string>{"A runs", "then A a", "B runs", "late then a",
                                           "T1 settled a", "C runs"}));
  EXPECT_TRUE(Promises::calls.empty());
  EXPECT_TRUE(Promises::defers.empty());
}

// The callback runs inside the queued resolve, while `t` is still pending; `t` settles with the
// source's value 5 only afterwards, through its link.
TEST_F(PromiseTest, ThenOnAResolvedValueRunsInsideTheResolveAndTheLinkLater) {
  auto p = Promise::resolve(5);
  PromisePtr t;
  int32_t t_state_at_callback = -1;
  t = p->then([&](const rt::Value& v) {
    log.push_back("then " + std::to_string(v.as_int()));
    EXPECT_EQ(p->state, PromiseState::fulfilled);
    t_state_at_callback = t->state;
  });
  EXPECT_TRUE(log.empty());
  Promises::step();
  EXPECT_EQ(log, std::vector<std::string>{"then 5"});
  EXPECT_EQ(t_state_at_callback, PromiseState::pending);
  EXPECT_EQ(t->state, PromiseState::fulfilled);
  EXPECT_EQ(t->result, rt::Value(5));
}

TEST_F(PromiseTest, ThenOnASettledPromiseNeverCallsBackInsideThen) {
  auto o = open();
  o.resolve(7);
  o.promise->then(record("fulfilled"));
  o.promise->error(record("never"));
  EXPECT_TRUE(log.empty());
  Promises::step();
  EXPECT_EQ(log, std::vector<std::string>{"fulfilled 7"});
}

// The step links the promises that `then` returned. After that, resolving runs everything at once:
// fulfil callbacks in the order they were added, then settle callbacks, then linked promises such
// as T1.
TEST_F(PromiseTest, CallbacksRunInRegistrationOrderBeforeSettleCallbacksAndLinkedPromises) {
  auto o = open();
  o.promise->add_settle(record("settle"));
  auto t1 = o.promise->then(record("then1"));
  o.promise->then(record("then2"));
  t1->add_settle(record("T1 settled"));
  Promises::step();  // links the promises that `then` returned
  o.resolve(3);
  EXPECT_EQ(log, (std::vector<std::string>{"then1 3", "then2 3", "settle 3", "T1 settled 3"}));
}

// A linked promise copies the source's state and result even when a rejection callback was given,
// so after a reject `t` is rejected with "x". Null callbacks behave the same way.
TEST_F(PromiseTest, ThenReturnsAPromiseSettledLikeItsSource) {
  struct Case {
    bool fulfil;
    int32_t state;
  };
  for (const Case c : {Case{true, PromiseState::fulfilled}, Case{false, PromiseState::rejected}}) {
    SCOPED_TRACE(c.fulfil);
    auto o = open();
    auto t = o.promise->then([](const rt::Value&) {}, [](const rt::Value&) {});
    auto bare = o.promise->then(nullptr, nullptr);
    Promises::step();
    (c.fulfil ? o.resolve : o.reject)("x");
    for (const auto& p : {t, bare}) {
      EXPECT_EQ(p->state, c.state);
      EXPECT_EQ(p->result, rt::Value("x"));
    }
  }
}

// An error promise added before settlement is fulfilled with null whichever way the source
// settles. One added after the source was fulfilled carries the source's value 5 once two steps
// have run.
TEST_F(PromiseTest, ErrorCallbackRunsOnlyOnRejectionAndItsPromiseIsFulfilledWithNull) {
  auto o = open();
  auto e = o.promise->error(record("error"));
  Promises::step();
  o.resolve(5);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(e->state, PromiseState::fulfilled);
  EXPECT_TRUE(e->result.is_null());

  auto late = o.promise->error(record("error"));
  Promises::step();
  Promises::step();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(late->result, rt::Value(5));

  auto r = open();
  auto e2 = r.promise->error(record("error"));
  Promises::step();
  r.reject("no");
  EXPECT_EQ(log, std::vector<std::string>{"error no"});
  EXPECT_EQ(e2->state, PromiseState::fulfilled);
  EXPECT_TRUE(e2->result.is_null());
}

// After the first resolve, later resolve, reject and onfulfill calls change neither state nor
// result, and call no callback again.
TEST_F(PromiseTest, APromiseSettlesAtMostOnce) {
  auto o = open();
  o.promise->then(record("then"), record("caught"));
  o.resolve(1);
  o.resolve(2);
  o.reject(3);
  o.promise->onfulfill(4);
  EXPECT_EQ(o.promise->state, PromiseState::fulfilled);
  EXPECT_EQ(o.promise->result, rt::Value(1));
  EXPECT_EQ(log, std::vector<std::string>{"then 1"});
}

// all of an empty list still waits for one step before it fulfils with []. race of an empty list
// stays pending however many steps run.
TEST_F(PromiseTest, AllOfAnEmptyListResolvesAtOnceWithAnEmptyList) {
  auto all = Promise::all({});
  EXPECT_EQ(all->state, PromiseState::pending);
  Promises::step();
  ASSERT_EQ(all->state, PromiseState::fulfilled);
  ASSERT_TRUE(all->result.is_array());
  EXPECT_TRUE(all->result.as_array()->empty());

  auto race = Promise::race({});
  Promises::step();
  Promises::step();
  EXPECT_EQ(race->state, PromiseState::pending);
}

// The result array follows list order, not settlement order. The first rejection fixes both state
// and result, so later settlements of q3 are ignored. A null entry throws invalid_argument when
// all() is called.
TEST_F(PromiseTest, AllKeepsListOrderAndTheFirstRejectionWins) {
  auto p1 = open(), p2 = open();
  auto all = Promise::all({p1.promise, p2.promise});
  Promises::step();
  p2.resolve("two");
  EXPECT_EQ(all->state, PromiseState::pending);
  p1.resolve("one");
  ASSERT_EQ(all->state, PromiseState::fulfilled);
  EXPECT_EQ(rt::json_stringify(all->result), R"(["one","two"])");

  auto q1 = open(), q2 = open(), q3 = open();
  auto failing = Promise::all({q1.promise, q2.promise, q3.promise});
  failing->then(record("all"), record("all failed"));
  Promises::step();
  q2.resolve("two");
  q1.reject("bad");
  q3.resolve("three");
  q3.reject("worse");
  EXPECT_EQ(failing->state, PromiseState::rejected);
  EXPECT_EQ(failing->result, rt::Value("bad"));
  EXPECT_EQ(log, std::vector<std::string>{"all failed bad"});
  EXPECT_THROW(Promise::all({p1.promise, nullptr}), std::invalid_argument);
}

// p2 is listed second but settles first; race takes p2's state and value, and p1's later
// settlement changes nothing.
TEST_F(PromiseTest, RaceFollowsTheFirstSettlement) {
  struct Case {
    bool first_fulfils;
    int32_t state;
  };
  for (const Case c : {Case{true, PromiseState::fulfilled}, Case{false, PromiseState::rejected}}) {
    SCOPED_TRACE(c.first_fulfils);
    auto p1 = open(), p2 = open();
    auto race = Promise::race({p1.promise, p2.promise});
    Promises::step();
    (c.first_fulfils ? p2.resolve : p2.reject)("first");
    p1.resolve("second");
    EXPECT_EQ(race->state, c.state);
    EXPECT_EQ(race->result, rt::Value("first"));
  }
}

// Four cases. A pending promise with no rejection callback is rejected and throws PromiseError at
// once. With a callback, the callback runs and nothing is thrown. One already rejected keeps its
// result and throws in the next step. One already fulfilled ignores the call.
TEST_F(PromiseTest, OnExceptionReportsOnlyRejectionsNobodyHandles) {
  // Pending, nobody listening: rejected, and the error leaves the call itself.
  auto bare = open();
  try {
    bare.promise->onexception("boom");
    ADD_FAILURE() << "no error raised";
  } catch (const zerv::api::PromiseError& e) {
    EXPECT_EQ(e.toString(), "PromiseError.UnhandledPromiseRejection");
    EXPECT_EQ(e.argument(), "Promise { state:rejected, result:boom }");
  }
  EXPECT_EQ(bare.promise->state, PromiseState::rejected);

  // A rejection callback handles it.
  auto caught = open();
  caught.promise->error(record("caught"));
  EXPECT_NO_THROW(caught.promise->onexception("boom"));
  EXPECT_EQ(log, std::vector<std::string>{"caught boom"});

  // Already rejected without a callback: raised during the next drain, state kept.
  auto late = open();
  late.reject("first");
  EXPECT_NO_THROW(late.promise->onexception("boom"));
  EXPECT_EQ(late.promise->result, rt::Value("first"));
  EXPECT_THROW(Promises::step(), zerv::api::PromiseError);

  // Already fulfilled: nothing to report.
  auto fine = open();
  fine.resolve(1);
  fine.promise->onexception("boom");
  EXPECT_NO_THROW(Promises::step());
  EXPECT_EQ(fine.promise->state, PromiseState::fulfilled);
}

// A throw from an executor leaves step() and leaves the rest of the queue in place: one call
// remains, and the next step runs it.
TEST_F(PromiseTest, AnExceptionLeavesTheStepAndTheRestStaysQueued) {
  Promise::create([](const PromiseCallback&, const PromiseCallback&) {
    throw std::runtime_error("executor failed");
  });
  auto second = Promise::resolve(2);
  EXPECT_THROW(Promises::step(), std::runtime_error);
  EXPECT_EQ(second->state, PromiseState::pending);
  EXPECT_EQ(Promises::calls.size(), 1u);
  Promises::step();
  EXPECT_EQ(second->state, PromiseState::fulfilled);
}

// ExceptionValue::current() carries the caught exception inside the rejection value. as<T>() gives
// a value only when the carried exception is a T, so logic_error gives nothing here.
TEST_F(PromiseTest, ARejectionCanCarryACppException) {
  auto p = Promise::create([](const PromiseCallback&, const PromiseCallback& reject) {
    try {
      throw zerv::api::buffers::TAError::RangeError("byte 9 of 8");
    } catch (...) {
      reject(ExceptionValue::current());
    }
  });
  rt::Value reason;
  p->error([&](const rt::Value& v) { reason = v; });
  Promises::step();
  auto carried = ExceptionValue::of(reason);
  ASSERT_NE(carried, nullptr);
  auto error = carried->as<zerv::api::buffers::TAError>();
  ASSERT_TRUE(error.has_value());
  EXPECT_STREQ(error->what(), "TAError.RangeError: byte 9 of 8");
  EXPECT_FALSE(carried->as<std::logic_error>().has_value());
  EXPECT_EQ(p->toString(), "Promise { state:rejected, result:TAError.RangeError }");
  EXPECT_THROW(carried->rethrow(), zerv::api::buffers::TAError);
  EXPECT_TRUE(ExceptionValue::wrap(nullptr).is_null());
}

// A state outside the known ones has no name: toString shows null, and then() and error() return
// nullptr instead of a promise.
TEST_F(PromiseTest, TextShowsStateAndResult) {
  auto o = open();
  EXPECT_EQ(o.promise->toString(), "Promise { state:pending, result:null }");
  o.resolve(2.5);
  EXPECT_EQ(o.promise->toString(), "Promise { state:fulfilled, result:2.5 }");

  auto odd = open();
  odd.promise->state = 7;
  EXPECT_FALSE(odd.promise->state_string().has_value());
  EXPECT_EQ(odd.promise->toString(), "Promise { state:null, result:null }");
  EXPECT_EQ(odd.promise->then(record("x")), nullptr);
  EXPECT_EQ(odd.promise->error(record("x")), nullptr);
}

// Null callbacks are never queued or stored. A null rejection callback does not set was_caught,
// and rejecting still does not throw.
TEST_F(PromiseTest, NullCallbacksAreDropped) {
  Promises::queue(nullptr);
  Promises::defer(nullptr, 1);
  EXPECT_TRUE(Promises::calls.empty());
  EXPECT_TRUE(Promises::defers.empty());
  auto o = open();
  o.promise->add_fulfill(nullptr);
  o.promise->add_reject(nullptr);
  o.promise->add_settle(nullptr);
  EXPECT_FALSE(o.promise->was_caught);
  EXPECT_NO_THROW(o.reject(1));
}

// A queued start function keeps its promise alive only until the step runs it. A follower stays
// reachable through its source's resolve function, which the Open struct holds until the block
// ends; after that both expire.
TEST_F(PromiseTest, PromisesLiveWhileQueuedOrFollowedAndNoLonger) {
  std::weak_ptr<Promise> dropped;
  bool ran = false;
  dropped = Promise::create([&](const PromiseCallback&, const PromiseCallback&) { ran = true; });
  EXPECT_FALSE(dropped.expired());  // its start function holds it
  Promises::step();
  EXPECT_TRUE(ran);
  EXPECT_TRUE(dropped.expired());

  std::weak_ptr<Promise> source, follower;
  {
    auto o = open();
    auto t = o.promise->then(record("then"));
    Promises::step();
    source = o.promise;
    follower = t;
    o.promise.reset();
    t.reset();
    EXPECT_FALSE(follower.expired());  // reachable through the source's resolve function
  }
  EXPECT_TRUE(source.expired());
  EXPECT_TRUE(follower.expired());
}
