/*
 * Implements the named event bus. `listen` files each connection by id and, by its name, under
 * either the exact-name slots or the filters. `fire` calls the matching filters in name order and
 * then the exact slot, `process` fires the queue, and `schedule` fires later through the engine
 * timer. Listeners run from copies of their lists and are rechecked before each call, so they may
 * listen, unlisten or fire while being called. `clear` stops the timers and empties the
 * connection, filter, slot and queue tables.
 */
#include "engine/core/Events.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/ID.h"
#include "engine/core/Timer.h"
#include "engine/core/Vesk.h"
#include "platform/timer/Timer.h"
#include "runtime/Reflect.h"
#include "runtime/Regex.h"

namespace vesk {

namespace {
const rt::Regex& star() {
  // Compiled once on first use; it matches each literal "*" in a name.
  static const rt::Regex re("\\*", "gi");
  return re;
}
// Only "*" is rewritten, to the lazy ".*?", and every other character keeps its regex meaning. So
// "enemy.*" becomes "enemy..*?", where "." matches any character; this is why listen compiles the
// result before accepting a filter.
std::string filter_pattern(const std::string& filter) { return star().replace(filter, ".*?"); }
bool is_filter(const std::string& name) { return star().test(name); }

// Removes only the first match and does nothing when the connection is absent.
void remove_first(std::vector<EventConnectionPtr>& list, const EventConnectionPtr& c) {
  auto it = std::find(list.begin(), list.end(), c);
  if (it != list.end()) list.erase(it);
}

// Calls the listeners that were in the list when their group's turn came, skipping any that
// were removed before their own turn: a listener that unlistens itself shortens the live list
// but cannot make the next one miss the event.
template <typename Map>
void call_listeners(const Map& map, const std::string& key, const rt::Value& properties) {
  auto found = map.find(key);
  if (found == map.end()) return;
  // A copy, because a listener that listens or unlistens may reallocate the live vector and break
  // iteration over it.
  const std::vector<EventConnectionPtr> snapshot = found->second;
  for (const auto& connection : snapshot) {
    // Looked up again before each call, since a listener may have cleared the bus; if so, the
    // remaining listeners are dropped.
    auto live = map.find(key);
    if (live == map.end()) return;
    if (std::find(live->second.begin(), live->second.end(), connection) == live->second.end())
      continue;
    EventListener listener = connection->listener;
    if (listener) listener(properties);
  }
}
}  // namespace

EventObject::EventObject(std::string id_, std::string name_, rt::Value properties_)
    : id(std::move(id_)), name(std::move(name_)), properties(std::move(properties_)) {}

EventConnection::EventConnection(std::string id_, std::string event_name_, EventListener listener_)
    : listener(std::move(listener_)), id(std::move(id_)), event_name(std::move(event_name_)) {}

std::string Events::listen(const std::string& event_name, EventListener listener) {
  // The trial compile throws before anything is stored, so a refused filter leaves no id or
  // connection behind. Names without "*" skip the check and are stored as exact slots.
  const bool filter = is_filter(event_name);
  if (filter) {
    try {
      rt::Regex check(filter_pattern(event_name), "gi");
    } catch (const rt::RegexError& e) {
      throw std::invalid_argument("Events: the listener name \"" + event_name +
                                  "\" is not a valid filter pattern: " + e.reason());
    }
  }
  std::string id = fresh_id();
  auto connection = std::make_shared<EventConnection>(id, event_name, std::move(listener));
  event_connections[id] = connection;
  (filter ? event_filters[event_name] : event_slots[event_name]).push_back(connection);
  return id;
}

// The slot map is searched first. A name has its list in only one of the two maps, because listen
// picks the map by whether the name holds "*".
bool Events::unlisten(const std::string& id) {
  auto found = event_connections.find(id);
  if (found == event_connections.end()) return false;
  EventConnectionPtr connection = found->second;
  if (auto slot = event_slots.find(connection->event_name); slot != event_slots.end()) {
    remove_first(slot->second, connection);
    return true;
  }
  if (auto filter = event_filters.find(connection->event_name); filter != event_filters.end()) {
    remove_first(filter->second, connection);
    return true;
  }
  return false;
}

// Compiles the pattern again on every call; the filter is the name exactly as it was given to
// listen.
bool Events::does_filter_event(const std::string& filter, const std::string& event) const {
  return rt::Regex(filter_pattern(filter), "gi").test(event);
}

// A null value becomes a new record. The two keys name the event and count the connections about
// to be called, e.g. 2 for two listeners on "hit".
rt::Value Events::tag_properties(const rt::Value& properties, const std::string& event_name,
                                 int count) {
  rt::Value out = properties.is_null() ? rt::Value(rt::Record::make()) : properties;
  rt::set(out, "_event_name_", rt::Value(event_name));
  rt::set(out, "_event_connection_count_", rt::Value(count));
  return out;
}

bool Events::fire(const std::string& event_name_in, const rt::Value& properties_in, bool tag) {
  const std::string event_name = event_name_in;  // the caller's text may live in the bus
  bool fired = false;
  rt::Value properties = properties_in;
  std::vector<std::string> filter_names;
  // Names are gathered first and each is looked up again, so listeners that add or remove filters
  // cannot break the walk.
  for (const auto& [filter_name, list] : event_filters) filter_names.push_back(filter_name);
  for (const auto& filter_name : filter_names) {
    auto live = event_filters.find(filter_name);
    if (live == event_filters.end() || live->second.empty()) continue;
    if (!does_filter_event(live->second[0]->event_name, event_name)) continue;
    // With tag on, an event that matches both a filter and an exact slot ends with the slot's
    // count, because the slot's tagging comes last.
    if (tag) properties = tag_properties(properties, event_name, int(live->second.size()));
    call_listeners(event_filters, filter_name, properties);
    fired = true;
  }
  // Returns true when any nonempty filter matched or an exact slot exists, even an emptied one.
  // E.g. with "enemy*" and "enemy_hit" both listened, fire("enemy_hit") calls the filter's
  // listeners, then the slot's, and returns true.
  auto slot = event_slots.find(event_name);
  if (slot == event_slots.end()) return fired;
  if (tag) properties = tag_properties(properties, event_name, int(slot->second.size()));
  call_listeners(event_slots, event_name, properties);
  return true;
}

std::string Events::queue(const std::string& event_name, const rt::Value& properties) {
  std::string id = fresh_id();
  event_queue.push_back(std::make_shared<EventObject>(id, event_name, properties));
  // Bumps the shared change count that owners use to tell that a bus is still idle.
  ++_changes;
  return id;
}

// Returns false once the event has been processed, since process empties the queue.
bool Events::dequeue(const std::string& id) {
  auto it = std::find_if(event_queue.begin(), event_queue.end(),
                         [&](const auto& e) { return e->id == id; });
  if (it == event_queue.end()) return false;
  event_queue.erase(it);
  return true;
}

void Events::process() {
  // Take the queue as it is now: events queued by listeners during this pass stay for the next.
  std::vector<std::shared_ptr<EventObject>> taken;
  taken.swap(event_queue);
  // Queued events fire untagged.
  for (const auto& event : taken) fire(event->name, event->properties, false);
}

std::string Events::schedule(double delay, const std::string& event_name,
                             const rt::Value& properties) {
  std::string id = fresh_id();
  // The callback holds only a weak reference, so a bus freed before the delay fires nothing.
  // Without an engine timer, the id is stored with no timer and the event never fires.
  std::weak_ptr<rt::Object> weak = weak_from_this();
  auto fire_later = [weak, event_name, properties] {
    if (auto self = std::static_pointer_cast<Events>(weak.lock())) self->fire(event_name, properties);
  };
  event_schedules[id] = Vesk::timer ? Vesk::timer->schedule(delay, fire_later, false) : nullptr;
  return id;
}

bool Events::unschedule(const std::string& id) {
  auto found = event_schedules.find(id);
  if (found == event_schedules.end()) return false;
  if (found->second) found->second->stop();
  event_schedules.erase(found);
  return true;
}

// Timers are stopped, but their ids stay in event_schedules, so unschedule still finds them
// afterwards.
void Events::clear() {
  for (auto& [id, timer] : event_schedules)
    if (timer) timer->stop();
  event_connections.clear();
  event_filters.clear();
  event_slots.clear();
  event_queue.clear();
}

void Events::destroy() { clear(); }

// Built once and shared. By-name listen refuses a non-function with std::invalid_argument and
// wraps the function, so each fire calls it with the properties; fire's third argument becomes the
// tag flag.
const rt::TypeInfo& Events::type_info() const {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Events>("vesk.Events")
          .factory([](const rt::Args&) { return std::make_shared<Events>(); })
          .method("fire",
                  [](Events& e, const rt::Args& a) {
                    return rt::Value(e.fire(rt::Convert<std::string>::from(rt::arg(a, 0)),
                                            rt::arg(a, 1), rt::arg(a, 2).to_flag()));
                  })
          .method("queue",
                  [](Events& e, const rt::Args& a) {
                    return rt::Value(
                        e.queue(rt::Convert<std::string>::from(rt::arg(a, 0)), rt::arg(a, 1)));
                  })
          .method("dequeue",
                  [](Events& e, const rt::Args& a) {
                    return rt::Value(e.dequeue(rt::Convert<std::string>::from(rt::arg(a, 0))));
                  })
          .method("listen",
                  [](Events& e, const rt::Args& a) {
                    rt::Value fn = rt::arg(a, 1);
                    if (!fn.is_function())
                      throw std::invalid_argument("Events.listen needs a function to call");
                    return rt::Value(e.listen(rt::Convert<std::string>::from(rt::arg(a, 0)),
                                              [fn](const rt::Value& v) { fn.call({v}); }));
                  })
          .method("schedule",
                  [](Events& e, const rt::Args& a) {
                    return rt::Value(e.schedule(rt::arg(a, 0).to_number(),
                                                rt::Convert<std::string>::from(rt::arg(a, 1)),
                                                rt::arg(a, 2)));
                  })
          .method("unschedule",
                  [](Events& e, const rt::Args& a) {
                    return rt::Value(e.unschedule(rt::Convert<std::string>::from(rt::arg(a, 0))));
                  })
          .method("unlisten",
                  [](Events& e, const rt::Args& a) {
                    return rt::Value(e.unlisten(rt::Convert<std::string>::from(rt::arg(a, 0))));
                  })
          .method("process", [](Events& e, const rt::Args&) { return e.process(), rt::Value(); })
          .method("clear", [](Events& e, const rt::Args&) { return e.clear(), rt::Value(); })
          .method("destroy", [](Events& e, const rt::Args&) { return e.destroy(), rt::Value(); })
          .build();
  return info;
}

const rt::TypeInfo& EventObject::type_info() const {
  static const rt::TypeInfo info =
      rt::TypeBuilder<EventObject>("vesk._Events.EventObject")
          .field("id", &EventObject::id)
          .field("name", &EventObject::name)
          .field("properties", &EventObject::properties)
          .build();
  return info;
}

// The listener itself is not exposed by name.
const rt::TypeInfo& EventConnection::type_info() const {
  static const rt::TypeInfo info = rt::TypeBuilder<EventConnection>("vesk._Events.EventConnection")
                                       .field("id", &EventConnection::id)
                                       .field("event_name", &EventConnection::event_name)
                                       .build();
  return info;
}

}  // namespace vesk
