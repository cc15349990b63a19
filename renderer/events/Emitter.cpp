#include "renderer/events/Emitter.h"

#include <algorithm>

#include "renderer/events/MethodHandler.h"
#include "runtime/Reflect.h"

namespace vesk {

void Emitter::on(int event, const EmitHandler& handler, const rt::Value& pos) {
  _check();
  auto it = bindings.find(event);
  if (it == bindings.end()) {
    bindings.emplace(event, std::vector<EmitHandler>{handler});
  } else {
    auto& list = it->second;
    if (std::any_of(list.begin(), list.end(), [&](const auto& h) { return h.same_as(handler); }))
      return;
    list.push_back(handler);
  }
  connected.push_front({handler, event, pos});
}

void Emitter::emit(int event, const rt::Value& data, const rt::Value& pos) {
  _check();
  // Walk the live list so handlers connected during the emission are reached. When a nested
  // call applies removals and shifts the list, resume at the first handler not yet called
  // instead of trusting the position, so no handler's turn is skipped.
  std::vector<EmitHandler> called;
  size_t i = 0;
  while (true) {
    auto it = bindings.find(event);
    if (it == bindings.end() || i >= it->second.size()) break;
    EmitHandler h = it->second[i];
    called.push_back(h);
    h(data);
    it = bindings.find(event);
    if (it == bindings.end()) break;
    const auto& list = it->second;
    if (i < list.size() && list[i].same_as(h)) {
      ++i;
      continue;
    }
    i = 0;
    while (i < list.size() && std::any_of(called.begin(), called.end(), [&](const auto& c) {
             return c.same_as(list[i]);
           }))
      ++i;
  }
  _check();
}

bool Emitter::off(int event, const EmitHandler& handler, const rt::Value& pos) {
  _check();
  if (!bindings.count(event)) return false;
  _to_remove.push_front({event, handler});
  std::erase_if(connected, [&](const EmitterConnection& c) {
    return c.event == event && c.handler.same_as(handler);
  });
  return true;
}

std::vector<EmitterConnection> Emitter::connections(const EmitHandler& handler) const {
  std::vector<EmitterConnection> out;
  for (const auto& c : connected)
    if (c.handler.same_as(handler)) out.push_back(c);
  return out;
}

void Emitter::_check() {
  if (_checking) return;
  _checking = true;
  if (!_to_remove.empty()) {
    for (const auto& removal : _to_remove) {
      auto it = bindings.find(removal.event);
      if (it == bindings.end()) continue;
      auto& list = it->second;
      auto pos = std::find_if(list.begin(), list.end(),
                              [&](const auto& h) { return h.same_as(removal.handler); });
      if (pos != list.end()) list.erase(pos);
      if (list.empty()) bindings.erase(it);
    }
    _to_remove.clear();
  }
  _checking = false;
}

const std::vector<EmitHandler>* Emitter::handlers_of(int event) const {
  auto it = bindings.find(event);
  return it == bindings.end() ? nullptr : &it->second;
}

const rt::TypeInfo& Emitter::type_info() const { return type_table(); }

const rt::TypeInfo& Emitter::type_table() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Emitter>("vesk.Emitter")
          .factory([](const rt::Args&) { return std::make_shared<Emitter>(); })
          .method("emit", [](Emitter& e,
                             const rt::Args& a) { e.emit(rt::arg(a, 0).as_int(), rt::arg(a, 1)); })
          .method("on",
                  [](Emitter& e, const rt::Args& a) {
                    if (auto h = function_handler(rt::arg(a, 1))) e.on(rt::arg(a, 0).as_int(), h);
                  })
          .method("off",
                  [](Emitter& e, const rt::Args& a) {
                    auto h = function_handler(rt::arg(a, 1));
                    return rt::Value(h && e.off(rt::arg(a, 0).as_int(), h));
                  })
          .build();
  return info;
}

}  // namespace vesk
