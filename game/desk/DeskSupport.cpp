#include "game/desk/DeskSupport.h"

#include <stdexcept>

#include "engine/core/Vesk.h"
#include "engine/resources/TexturePackerData.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/visuals/Visual.h"
#include "game/utility/EntityEvents.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"

namespace components::desk {

namespace tp = vesk::importers::texturepacker;

std::shared_ptr<tp::TexturePackerFrame> requireFrame(const AtlasBundlePtr& pack,
                                                     const std::string& name,
                                                     const std::string& owner) {
  auto frame = pack && pack->packData ? pack->packData->frame(name) : nullptr;
  if (!frame || !frame->uv || !frame->size)
    throw std::runtime_error(owner + ": the atlas has no frame \"" + name + "\"");
  return frame;
}

void putFrame(const rt::RecordPtr& options, const std::shared_ptr<tp::TexturePackerFrame>& frame) {
  options->set("uv", rt::Value(calvane::Rectangle::create(frame->uv->x, frame->uv->y,
                                                          frame->uv->w, frame->uv->h)));
  options->set("size", rt::Value(calvane::Vector::create(frame->size->x, frame->size->y)));
}

void fireOnEveryEntity(const std::string& event) {
  auto scene = vesk::Vesk::scene;
  if (!scene) return;
  // A handler may add or remove entities; walk the members as they were.
  auto members = scene->_members;
  for (const auto& entity : members) utility::fire(entity, event);
}

void setShown(const std::shared_ptr<vesk::Entity>& entity, bool visible, bool active) {
  if (!entity) return;
  if (auto visual = std::dynamic_pointer_cast<vesk::Visual>(entity)) visual->set_visible(visible);
  entity->set_active(active);
}

}  // namespace components::desk
