/*
 * Builds BatchGroup's by-name table once: just its type name, with no fields or methods.
 */
#include "renderer/core/BatchGroup.h"

#include "runtime/Reflect.h"

namespace calvane {

const rt::TypeInfo& BatchGroup::info() {
  static const rt::TypeInfo table = rt::TypeBuilder<BatchGroup>("calvane.BatchGroup").build();
  return table;
}
const rt::TypeInfo& BatchGroup::type_info() const { return info(); }

}  // namespace calvane
