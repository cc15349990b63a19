#pragma once
// A string identity: a free name and an id that is never empty (a fresh unique id when none
// is given). Base of the state machine's states, of components and of transforms: one class
// for all three, defined beside the transforms because the renderer cannot reach the engine.
#include <string>

#include "renderer/spatial/Identified.h"

namespace vesk {

using ID = calvane::Identified;

// A fresh identifier: base-62 text that never repeats within the process, so ids can key maps.
std::string fresh_id();

}  // namespace vesk
