#pragma once
// Fakes for the resource tests: a steppable engine timer and clock installed in the resource
// hooks, a resource kind whose loads succeed or fail on command, and an event recorder.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "renderer/resource/Resource.h"
#include "engine/resources/ResourceHooks.h"
#include "engine/resources/Resources.h"
#include "platform/api/Promise.h"

namespace testsupport {

// Loads of FakeResource settle when the promise queue runs them: ids in `failing` reject
// with "no such file: <id>", others resolve. `content` records what each load delivered.
class FakeResource : public vesk::resource::Resource {
 public:
  using Resource::Resource;
  static inline std::map<std::string, bool> failing;
  static inline int loads = 0;
  bool has_content = false;
  zerv::api::PromisePtr reload() override {
    clear();
    ++loads;
    return run_load([this](const std::function<void()>& loaded,
                           const std::function<void(const rt::Value&)>& failed) {
      if (failing[id]) return failed(rt::Value("no such file: " + id));
      has_content = true;
      loaded();
    });
  }
  void clear() override { has_content = false; }
};

// A loader of FakeResources of one kind, which it writes into the record as the real kinds do.
inline vesk::ResourceLoader fake_loader(int32_t type) {
  return {[type](const rt::RecordPtr& r) {
            r->set("resource_type", type);
            return vesk::resource::Resource::create<FakeResource>(r);
          },
          [type](const vesk::resource::ResourcePtr& r) {
            return std::dynamic_pointer_cast<FakeResource>(r) != nullptr &&
                   r->resource_type == type;
          }};
}

// The engine timer and clock: calls run in time order (then in scheduling order) as time moves.
class FakeTimer {
 public:
  FakeTimer() {
    vesk::ResourceHooks::schedule = [this](double delay, std::function<void()> call) {
      _calls.push_back({now + delay, _seq++, std::move(call)});
    };
    vesk::ResourceHooks::time = [this] { return now; };
  }
  // Moves time to now + dt, running due calls and stepping promises after each.
  void advance(double dt) {
    double until = now + dt;
    while (true) {
      auto it = next_due(until);
      if (it == _calls.end()) break;
      now = std::max(now, it->at);
      auto call = std::move(it->call);
      _calls.erase(it);
      call();
      settle();
    }
    now = until;
    settle();
  }
  static void settle() {
    for (int i = 0; i < 8; ++i) zerv::api::Promises::step();
  }
  double now = 100.0;
  size_t pending() const { return _calls.size(); }
  std::vector<double> due_times() const {
    std::vector<double> out;
    for (const auto& c : _calls) out.push_back(c.at - now);
    return out;
  }

 private:
  struct Call {
    double at;
    int seq;
    std::function<void()> call;
  };
  std::vector<Call>::iterator next_due(double until) {
    auto best = _calls.end();
    for (auto it = _calls.begin(); it != _calls.end(); ++it)
      if (it->at <= until + 1e-12 && (best == _calls.end() || it->at < best->at ||
                                      (it->at == best->at && it->seq < best->seq)))
        best = it;
    return best;
  }
  std::vector<Call> _calls;
  int _seq = 0;
};

// Records every event the cache emits as "name:id" (the `any` events as "*").
struct EventLog {
  std::vector<std::string> lines;
  void attach(vesk::Resources& cache, std::vector<int> events) {
    for (int e : events)
      cache.on(e, vesk::EmitHandler([this, e](const rt::Value& v) {
                 auto r = v.object_as<vesk::resource::Resource>();
                 lines.push_back(std::to_string(e) + ":" + (r ? r->id : std::string("?")));
               }));
  }
};

}  // namespace testsupport
