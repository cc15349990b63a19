#include "renderer/math/ComponentOrder.h"

#include "runtime/Reflect.h"

namespace calvane {

const rt::TypeInfo& ComponentOrder::info() {
  // The six names are statics of the class; an instance answers no name of its own.
  static const rt::TypeInfo table = [] {
    rt::TypeBuilder<ComponentOrder> b("calvane.ComponentOrder");
    for (auto [name, value] : {std::pair<const char*, int>{"XYZ", XYZ},
                               {"YXZ", YXZ},
                               {"ZXY", ZXY},
                               {"ZYX", ZYX},
                               {"YZX", YZX},
                               {"XZY", XZY}}) {
      b.static_fn(name, [value](const rt::Args&) { return rt::Value(value); });
    }
    return b.build();
  }();
  return table;
}
const rt::TypeInfo& ComponentOrder::type_info() const {
  return rt::TypeInfo::empty();
}

}  // namespace calvane
