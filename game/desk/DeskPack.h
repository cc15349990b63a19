#pragma once
// The desk atlas ("assets/textures/packs/desk") and its frames, for the desk objects that
// check every frame they show when they are built rather than fail later.
#include <memory>
#include <string>

#include "engine/resources/TexturePackerData.h"
#include "game/desk/DeskSupport.h"
#include "game/model/ParcelManager.h"

namespace components::desk {

inline constexpr const char* DESK_PACK = "desk";

// Raises std::runtime_error naming the atlas and the frame when the frame is missing (or has
// no texture rectangle or size).
inline vesk::importers::texturepacker::TexturePackerFramePtr deskFrame(const AtlasBundlePtr& pack,
                                                                       const std::string& name) {
  return requireFrame(pack, name, std::string("assets/textures/packs/") + DESK_PACK);
}

}  // namespace components::desk
