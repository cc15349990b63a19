#pragma once
// Putting a drawable into, or taking it out of, what is drawn and updated: the renderer's
// default batcher and the engine's default scene. Either may be absent (a headless engine).
#include <memory>

#include "engine/visuals/Visual.h"

namespace components::distribution {

void joinView(const std::shared_ptr<vesk::Visual>& visual);
void leaveView(const std::shared_ptr<vesk::Visual>& visual);

}  // namespace components::distribution
