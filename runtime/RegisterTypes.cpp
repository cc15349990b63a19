#include "runtime/RegisterTypes.h"

namespace rt {
void register_types() {}
}  // namespace rt
