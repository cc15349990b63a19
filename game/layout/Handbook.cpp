#include "game/layout/Handbook.h"

#include "runtime/Reflect.h"

namespace components {

Handbook::Handbook(rt::Value data)
    : vesk::Component(rt::Record::make({{"name", NAME}})), m_data(std::move(data)) {}

const rt::TypeInfo& Handbook::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Handbook>("components.Handbook", &vesk::Component::type_table())
          .factory([](const rt::Args& a) { return std::make_shared<Handbook>(rt::arg(a, 0)); })
          .build();
  return info;
}

const rt::TypeInfo& Handbook::type_info() const {
  return classInfo();
}

}  // namespace components
