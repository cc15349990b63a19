#include "platform/api/Promises.h"

#include <utility>

namespace zerv::api {

void Promises::queue(std::function<void()> f) {
  if (f) calls.push_back(std::move(f));
}

void Promises::defer(PromiseCallback f, rt::Value a) {
  if (f) defers.push_back({std::move(f), std::move(a)});
}

void Promises::next() {
  if (calls.empty()) return;
  auto f = std::move(calls.front());
  calls.pop_front();
  f();
}

void Promises::step() {
  next();
  while (!defers.empty()) {
    auto d = std::move(defers.front());
    defers.pop_front();
    d.f(d.a);
  }
}

void Promises::reset() {
  // Moved out first: destroying a closure may release promises whose destructors must not
  // see a half-cleared queue.
  auto old_calls = std::move(calls);
  auto old_defers = std::move(defers);
  calls.clear();
  defers.clear();
}

}  // namespace zerv::api
