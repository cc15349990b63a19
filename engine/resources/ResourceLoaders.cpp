#include "engine/resources/Resources.h"

namespace vesk {

std::map<int32_t, ResourceLoader> Resources::built_in_loaders() { return {}; }

}  // namespace vesk
