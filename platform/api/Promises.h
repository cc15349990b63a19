#pragma once
// The static queue through which promises do their work. Executors of new promises wait in
// `calls`; callbacks deferred with their argument wait in `defers`. Nothing runs until the
// platform steps the queue, once per update pass, on the main thread.
#include <deque>
#include <functional>

#include "runtime/Value.h"

namespace zerv::api {

// A callback of a promise: receives the promise's result; fulfilment value and rejection
// reason alike are rt::Values (a C++ exception travels as an ExceptionValue object).
using PromiseCallback = std::function<void(const rt::Value&)>;

class Promises {
 public:
  struct Deferred {
    PromiseCallback f;
    rt::Value a;
  };

  Promises() = delete;

  static inline std::deque<std::function<void()>> calls;
  static inline std::deque<Deferred> defers;

  // Null functions are dropped.
  static void queue(std::function<void()> f);
  static void defer(PromiseCallback f, rt::Value a);
  // Runs the first queued start function, if any.
  static void next();
  // `next` once, then drains `defers`, including records added while draining. Because each
  // start function defers a `next`, one step runs every start function queued before or
  // during it. An exception leaves at once; whatever is still queued stays queued.
  static void step();
  // Drops everything queued (tests).
  static void reset();
};

}  // namespace zerv::api
