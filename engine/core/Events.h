#pragma once
// The named event bus. Listeners connect to an event name and receive the fired properties; a
// name containing "*" is a filter that receives every fired name it matches (case-insensitive
// search, "*" meaning any run of characters). Events fire at once, queued until the next
// `process`, or after a delay through the engine timer.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/Object.h"
#include "runtime/Value.h"

namespace zerv::api {
class Timer;
}

namespace vesk {

using EventListener = std::function<void(const rt::Value&)>;

// One queued event.
class EventObject : public rt::Object {
 public:
  EventObject(std::string id, std::string name, rt::Value properties);
  std::string id;
  std::string name;
  rt::Value properties;
  const rt::TypeInfo& type_info() const override;
};

// One listener, made by `listen`.
class EventConnection : public rt::Object {
 public:
  EventConnection(std::string id, std::string event_name, EventListener listener);
  EventListener listener;
  std::string id;
  std::string event_name;
  const rt::TypeInfo& type_info() const override;
};

using EventConnectionPtr = std::shared_ptr<EventConnection>;

class Events : public rt::Object {
 public:
  Events() = default;
  ~Events() override = default;

  // Counts every queueing on any bus and every bus made (a copy, or one made where a freed one
  // lay, included): an owner that found its bus idle (a plain bus, nothing queued) at one count
  // knows it still is while the count stands and it holds the same bus. `event_queue` is
  // therefore grown only through `queue`.
  static uint64_t changes() {
    return _changes;
  }

  // Queued events in the order they were queued (`process` fires them in that order).
  std::vector<std::shared_ptr<EventObject>> event_queue;
  std::unordered_map<std::string, EventConnectionPtr> event_connections;
  std::unordered_map<std::string, std::vector<EventConnectionPtr>> event_slots;
  // Filters are visited in name order.
  std::map<std::string, std::vector<EventConnectionPtr>> event_filters;
  std::unordered_map<std::string, std::shared_ptr<zerv::api::Timer>> event_schedules;

  virtual void destroy();
  virtual void clear();
  virtual bool does_filter_event(const std::string& filter, const std::string& event) const;
  // The connection id. A filter name that does not make a valid pattern is refused here
  // (std::invalid_argument naming the listener name and the reason), never at a later `fire`.
  virtual std::string listen(const std::string& event_name, EventListener listener);
  virtual bool unlisten(const std::string& id);
  virtual std::string queue(const std::string& event_name, const rt::Value& properties = {});
  virtual bool dequeue(const std::string& id);
  virtual void process();
  virtual bool fire(const std::string& event_name, const rt::Value& properties = {},
                    bool tag = false);
  // Fires the event after `delay` seconds through the engine timer (Vesk::timer); the id stays
  // scheduled after the event has fired, until `unschedule`.
  virtual std::string schedule(double delay, const std::string& event_name,
                               const rt::Value& properties = {});
  virtual bool unschedule(const std::string& id);
  virtual rt::Value tag_properties(const rt::Value& properties, const std::string& event_name,
                                   int count);

  const rt::TypeInfo& type_info() const override;

 private:
  static inline uint64_t _changes = 0;
  // Counts the bus's making and copying (an assignment copies the queue).
  struct Made {
    Made() { ++_changes; }
    Made(const Made&) { ++_changes; }
    Made& operator=(const Made&) {
      ++_changes;
      return *this;
    }
  };
  Made _made;
};

}  // namespace vesk
