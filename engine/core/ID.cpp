/*
 * Makes fresh ids by asking the runtime's unique-id source for its next one.
 */
#include "engine/core/ID.h"

#include "runtime/UniqueId.h"

namespace vesk {

std::string fresh_id() { return rt::UniqueId::next(); }

}  // namespace vesk
