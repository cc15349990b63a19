/*
 * Implements the platform promise on the Promises scheduler. create queues a start function that
 * runs the executor with resolve and reject bound to the new promise. Settling stores the state
 * and result once, drains the matching reaction list, then the settle reactions. then on a pending
 * promise stores its callbacks and returns a follower built by linked, which copies the outcome
 * through an add_settle hook. On a settled promise the callback is deferred and an already settled
 * promise is returned. all and race attach to each input through follow.
 */
#include "platform/api/Promise.h"

#include <stdexcept>
#include <utility>

#include "platform/api/ExceptionValue.h"
#include "platform/api/PromiseError.h"
#include "platform/api/buffers/ArrayBufferView.h"
#include "runtime/Json.h"

namespace zerv::api {

namespace {

std::string value_text(const rt::Value& v) {
  // Plain values print as their text, known object kinds through their own toString, and anything
  // else as "object".
  if (auto text = rt::plain_text(v)) return *text;
  if (v.kind() == rt::Value::Kind::Function) return "function";
  if (auto p = v.object_as<Promise>()) return p->toString();
  if (auto e = v.object_as<ExceptionValue>()) return e->toString();
  if (auto b = v.object_as<buffers::ArrayBufferView>()) return b->toString();
  return "object";
}

void drain(std::deque<PromiseCallback>& callbacks, const rt::Value& result) {
  while (!callbacks.empty()) {
    auto callback = std::move(callbacks.front());
    callbacks.pop_front();
    // Each callback is popped before it runs, so a throwing callback is never run twice and the
    // rest stay queued.
    callback(result);
  }
}

// `then` with a fulfilment callback, then `error` on what it returns, as all and race do.
void follow(const PromisePtr& promise, PromiseCallback on_fulfilled,
            const PromiseCallback& on_rejected) {
  if (auto next = promise->then(std::move(on_fulfilled), nullptr)) next->error(on_rejected);
}

void refuse_null_entries(const std::vector<PromisePtr>& promises, const char* operation) {
  // A null entry throws before any promise is created, naming its index, e.g. "Promise.all of a
  // list holding null at index 2".
  for (size_t i = 0; i < promises.size(); ++i)
    if (!promises[i])
      throw std::invalid_argument(std::string(operation) + " of a list holding null at index " +
                                  std::to_string(i));
}

}  // namespace

PromisePtr Promise::self() {
  return std::static_pointer_cast<Promise>(shared_from_this());
}

PromisePtr Promise::create(PromiseExecutor executor) {
  auto promise = std::make_shared<Promise>(Token{});
  // The start function holds the promise, so it lives at least until its executor has run.
  Promises::queue([promise, executor = std::move(executor)] {
    PromiseCallback resolve = [promise](const rt::Value& v) { promise->onfulfill(v); };
    PromiseCallback reject = [promise](const rt::Value& v) { promise->onreject(v); };
    // A null executor leaves the promise pending.
    if (executor) executor(resolve, reject);
    // After the executor runs, a deferred call moves the scheduler on with Promises::next.
    Promises::defer([](const rt::Value&) { Promises::next(); }, rt::Value());
  });
  return promise;
}

PromisePtr Promise::then(PromiseCallback on_fulfilled, PromiseCallback on_rejected) {
  switch (state) {
    case PromiseState::pending:
      add_fulfill(std::move(on_fulfilled));
      add_reject(std::move(on_rejected));
      // The callbacks wait in their lists, and the follower settles the same way as this promise.
      return new_linked_promise();
    case PromiseState::fulfilled:
      // The callback is deferred with the result, and the returned promise is a new one settled
      // the same way, not tied to what the callback does.
      Promises::defer(std::move(on_fulfilled), result);
      return resolve(result);
    case PromiseState::rejected:
      Promises::defer(std::move(on_rejected), result);
      return reject(result);
    default:
      return nullptr;
  }
}

PromisePtr Promise::error(PromiseCallback on_rejected) {
  // Once settled, this falls back to then, so the follower copies the outcome; only the pending
  // path gives a null-fulfilled follower.
  if (state != PromiseState::pending) return then(nullptr, std::move(on_rejected));
  add_reject(std::move(on_rejected));
  // Unlike `then`, the follower is fulfilled with null however this promise settles.
  return new_linked_resolve_empty();
}

void Promise::add_settle(PromiseCallback callback) {
  if (!callback) return;
  if (state == PromiseState::pending) {
    // Settle reactions run after the fulfil or reject list has drained.
    settle_reactions.push_back(std::move(callback));
    return;
  }
  // The deferred call keeps this promise alive until it has run.
  Promises::defer(
      [keep = self(), callback = std::move(callback)](const rt::Value& v) { callback(v); }, result);
}

PromisePtr Promise::linked(LinkRule rule) {
  return create(
      [from = self(), rule](const PromiseCallback& resolve, const PromiseCallback& reject) {
        // Held weakly: the link sits in the followed promise's own list, or in a deferred call
        // that keeps it alive, so it is always there when the link runs.
        std::weak_ptr<Promise> weak = from;
        from->add_settle([weak, rule, resolve, reject](const rt::Value& result) {
          if (auto followed = weak.lock()) rule(followed->state, result, resolve, reject);
        });
      });
}

PromisePtr Promise::new_linked_promise() {
  // A fulfilled source fulfils the follower with its result, and a rejected one rejects it.
  return linked([](int32_t state, const rt::Value& result, const PromiseCallback& resolve,
                   const PromiseCallback& reject) {
    (state == PromiseState::fulfilled ? resolve : reject)(result);
  });
}

PromisePtr Promise::new_linked_resolve() {
  return linked([](int32_t, const rt::Value& result, const PromiseCallback& resolve,
                   const PromiseCallback&) { resolve(result); });
}

PromisePtr Promise::new_linked_reject() {
  return linked([](int32_t, const rt::Value& result, const PromiseCallback&,
                   const PromiseCallback& reject) { reject(result); });
}

PromisePtr Promise::new_linked_resolve_empty() {
  return linked([](int32_t, const rt::Value&, const PromiseCallback& resolve,
                   const PromiseCallback&) { resolve(rt::Value()); });
}

PromisePtr Promise::new_linked_reject_empty() {
  return linked([](int32_t, const rt::Value&, const PromiseCallback&,
                   const PromiseCallback& reject) { reject(rt::Value()); });
}

void Promise::add_fulfill(PromiseCallback callback) {
  if (callback) fulfill_reactions.push_back(std::move(callback));
}

void Promise::add_reject(PromiseCallback callback) {
  if (!callback) return;
  // Any reject callback marks the promise as handled, which silences onexception's
  // unhandled-rejection check.
  was_caught = true;
  reject_reactions.push_back(std::move(callback));
}

void Promise::settle(int32_t new_state, const rt::Value& value,
                     std::deque<PromiseCallback>& reactions) {
  // A promise settles once; later resolve or reject calls are ignored.
  if (state != PromiseState::pending) return;
  auto keep = self();  // a callback may drop the last outside reference
  // State and result are set before reactions run, so a reaction that calls then takes the settled
  // path.
  state = new_state;
  result = value;
  drain(reactions, result);
  onsettle();
}

void Promise::onfulfill(const rt::Value& value) {
  settle(PromiseState::fulfilled, value, fulfill_reactions);
}

void Promise::onreject(const rt::Value& reason) {
  settle(PromiseState::rejected, reason, reject_reactions);
}

void Promise::onsettle() {
  drain(settle_reactions, result);
}

void Promise::onexception(const rt::Value& error) {
  std::weak_ptr<Promise> weak = self();
  // As a settle reaction, the check runs after the reject reactions and throws only if no reject
  // callback was ever added.
  add_settle([weak](const rt::Value&) {
    auto promise = weak.lock();
    if (promise && !promise->was_caught && promise->state == PromiseState::rejected)
      throw PromiseError::UnhandledPromiseRejection(promise->toString());
  });
  // On a promise that has already settled, the check is deferred and the error is not recorded.
  if (state == PromiseState::pending) onreject(error);
}

std::optional<std::string> Promise::state_string() const {
  switch (state) {
    case PromiseState::pending:
      return "pending";
    case PromiseState::fulfilled:
      return "fulfilled";
    case PromiseState::rejected:
      return "rejected";
    default:
      return std::nullopt;
  }
}

std::string Promise::toString() const {
  return "Promise { state:" + state_string().value_or("null") + ", result:" + value_text(result) +
         " }";
}

PromisePtr Promise::resolve(rt::Value value) {
  return create([value = std::move(value)](const PromiseCallback& resolve, const PromiseCallback&) {
    resolve(value);
  });
}

PromisePtr Promise::reject(rt::Value reason) {
  return create([reason = std::move(reason)](const PromiseCallback&,
                                             const PromiseCallback& reject) { reject(reason); });
}

PromisePtr Promise::all(const std::vector<PromisePtr>& promises) {
  refuse_null_entries(promises, "Promise.all");
  return create([promises](const PromiseCallback& resolve, const PromiseCallback& reject) {
    const size_t total = promises.size();
    struct Shared {
      bool decided = false;
      size_t fulfilled = 0;
      rt::ArrayPtr results;
    };
    auto shared = std::make_shared<Shared>();
    // Results are stored by input index, so the array keeps input order whatever order the
    // promises settle in.
    shared->results = std::make_shared<rt::Array>(total);
    // An empty list fulfils at once with an empty array.
    if (total == 0) return resolve(rt::Value(shared->results));
    PromiseCallback on_rejected = [shared, reject](const rt::Value& reason) {
      if (shared->decided) return;
      shared->decided = true;
      reject(reason);
    };
    for (size_t i = 0; i < total; ++i) {
      follow(
          promises[i],
          [shared, resolve, i, total](const rt::Value& value) {
            if (shared->decided) return;
            (*shared->results)[i] = value;
            // With three inputs, the third fulfilment, in any order, resolves the array; an
            // earlier rejection sets decided, and later results are ignored.
            if (++shared->fulfilled != total) return;
            shared->decided = true;
            resolve(rt::Value(shared->results));
          },
          on_rejected);
    }
  });
}

PromisePtr Promise::race(const std::vector<PromisePtr>& promises) {
  refuse_null_entries(promises, "Promise.race");
  return create([promises](const PromiseCallback& resolve, const PromiseCallback& reject) {
    auto decided = std::make_shared<bool>(false);
    PromiseCallback on_rejected = [decided, reject](const rt::Value& reason) {
      if (*decided) return;
      *decided = true;
      reject(reason);
    };
    // The first input to settle decides the race; an empty list leaves it pending.
    for (const auto& promise : promises) {
      follow(
          promise,
          [decided, resolve](const rt::Value& value) {
            if (*decided) return;
            *decided = true;
            resolve(value);
          },
          on_rejected);
    }
  });
}

}  // namespace zerv::api
