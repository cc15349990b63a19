/*
 * Looks up a named frame of the desk atlas. It throws std::runtime_error, naming the atlas path
 * and the frame, when the pack, its data, the frame, or the frame's uv or size is missing.
 */
#include "game/desk/DeskPack.h"

#include <stdexcept>

namespace components::desk {

vesk::importers::texturepacker::TexturePackerFramePtr deskFrame(const AtlasBundlePtr& pack,
                                                                const std::string& name) {
  auto found = pack && pack->packData ? pack->packData->frame(name) : nullptr;
  if (!found || !found->uv || !found->size)
    throw std::runtime_error(std::string("assets/textures/packs/") + DESK_PACK +
                             ": the atlas has no frame \"" + name + "\"");
  return found;
}

}  // namespace components::desk
