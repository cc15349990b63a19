#pragma once

namespace vesk::utils {
// Registers the by-name tables of the utilities, the generator, the maths and geometry helpers
// and the UTF-8 layer with rt::ClassRegistry.
void register_types();
}  // namespace vesk::utils
