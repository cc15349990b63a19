#pragma once
// The result of every asynchronous operation. A promise's executor never runs inside the call
// that creates it, and callbacks registered on a promise that has already settled never run
// inside the registering call: both wait for Promises::step. Callbacks registered while it is
// pending run synchronously, in registration order, inside the call that settles it. The
// promise that `then` returns settles like the one it came from, with the same result.
//
// A promise settles at most once: a later call of its resolve or reject function is ignored.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/api/Promises.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace zerv::api {

struct PromiseState {
  static constexpr int32_t pending = 0;
  static constexpr int32_t fulfilled = 1;
  static constexpr int32_t rejected = 2;
};

class Promise;
using PromisePtr = std::shared_ptr<Promise>;
// Receives the promise's resolve and reject functions (they keep the promise alive).
using PromiseExecutor =
    std::function<void(const PromiseCallback& resolve, const PromiseCallback& reject)>;

class Promise : public rt::Object {
  struct Token {
    explicit Token() = default;
  };

 public:
  int32_t state = PromiseState::pending;
  rt::Value result;
  std::deque<PromiseCallback> reject_reactions;
  std::deque<PromiseCallback> fulfill_reactions;
  std::deque<PromiseCallback> settle_reactions;
  bool was_caught = false;

  explicit Promise(Token) {}
  // A pending promise whose executor is queued on Promises.
  static PromisePtr create(PromiseExecutor executor);

  // Null callbacks are dropped. On an unknown state both return null.
  virtual PromisePtr then(PromiseCallback on_fulfilled, PromiseCallback on_rejected = nullptr);
  // The returned promise is fulfilled with null once this one settles either way (when this
  // one is pending); the callback runs only on rejection.
  virtual PromisePtr error(PromiseCallback on_rejected);
  virtual void add_settle(PromiseCallback callback);
  virtual PromisePtr new_linked_promise();
  virtual PromisePtr new_linked_resolve();
  virtual PromisePtr new_linked_reject();
  virtual PromisePtr new_linked_resolve_empty();
  virtual PromisePtr new_linked_reject_empty();
  virtual void add_fulfill(PromiseCallback callback);
  virtual void add_reject(PromiseCallback callback);
  virtual void onfulfill(const rt::Value& value);
  virtual void onreject(const rt::Value& reason);
  virtual void onsettle();
  // Rejects a pending promise with `error` and raises PromiseError::UnhandledPromiseRejection
  // when no rejection callback was ever registered on it (at once, or during the next drain
  // of the queue's defers when the promise had already been rejected).
  virtual void onexception(const rt::Value& error);
  // "pending", "fulfilled", "rejected"; none for any other state.
  virtual std::optional<std::string> state_string() const;
  // "Promise { state:pending, result:null }".
  virtual std::string toString() const;

  static PromisePtr resolve(rt::Value value);
  static PromisePtr reject(rt::Value reason);
  // Fulfilled with the list of results in list order once all are fulfilled (at once for an
  // empty list); rejected by the first rejection. Null entries are refused at the call.
  static PromisePtr all(const std::vector<PromisePtr>& promises);
  // Settled like the first of the list to settle; an empty list stays pending.
  static PromisePtr race(const std::vector<PromisePtr>& promises);

 private:
  // How a linked promise settles, given the state and result of the promise it follows.
  using LinkRule = void (*)(int32_t state, const rt::Value& result, const PromiseCallback& resolve,
                            const PromiseCallback& reject);
  PromisePtr linked(LinkRule rule);
  PromisePtr self();
  void settle(int32_t new_state, const rt::Value& value, std::deque<PromiseCallback>& reactions);
};

}  // namespace zerv::api
