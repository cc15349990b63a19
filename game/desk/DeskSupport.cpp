/*
 * Holds the helpers the desk objects share. Atlas frames and packs are looked up and turned into
 * exceptions naming the owner when absent. A frame's rectangle and size are copied onto sprite
 * options. Entities are shown, hidden, switched or shown again. The drag package and cursor are
 * read so callers can tell what is being dragged and where the pointer is.
 */
#include "game/desk/DeskSupport.h"

#include <stdexcept>

#include "engine/core/Core.h"
#include "engine/core/Cursor.h"
#include "engine/core/Screen.h"
#include "engine/core/Vesk.h"
#include "engine/resources/TexturePackerData.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/visuals/Visual.h"
#include "game/utility/EntityEvents.h"
#include "game/utility/GameEvents.h"
#include "game/utility/MouseEventHandler.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"

namespace components::desk {

namespace tp = vesk::importers::texturepacker;

std::shared_ptr<tp::TexturePackerFrame> requireFrame(const AtlasBundlePtr& pack,
                                                     const std::string& name,
                                                     const std::string& owner) {
  // A null pack or pack data counts as a missing frame, as does a frame without uv or size, since
  // putFrame reads both.
  auto frame = pack && pack->packData ? pack->packData->frame(name) : nullptr;
  if (!frame || !frame->uv || !frame->size)
    throw std::runtime_error(owner + ": the atlas has no frame \"" + name + "\"");
  return frame;
}

AtlasBundlePtr requirePack(const std::string& name, const std::string& owner) {
  try {
    return ParcelManager::findTexturePackerBundle(name);
  } catch (const std::runtime_error& e) {
    // Only std::runtime_error is rewrapped, with the owner prefixed to the original message; any
    // other exception passes through unchanged.
    throw std::runtime_error(owner + ": " + e.what());
  }
}

void putFrame(const rt::RecordPtr& options, const std::shared_ptr<tp::TexturePackerFrame>& frame) {
  // Builds a new Rectangle and Vector from the frame's numbers, so later changes to the sprite
  // options do not touch the atlas frame.
  options->set("uv", rt::Value(calvane::Rectangle::create(frame->uv->x, frame->uv->y,
                                                          frame->uv->w, frame->uv->h)));
  options->set("size", rt::Value(calvane::Vector::create(frame->size->x, frame->size->y)));
}

void setShown(const std::shared_ptr<vesk::Entity>& entity, bool visible, bool active) {
  if (!entity) return;
  // Visibility applies only to Visual entities; input switching applies to any entity.
  if (auto visual = std::dynamic_pointer_cast<vesk::Visual>(entity)) visual->set_visible(visible);
  entity->set_active(active);
}

void showAgain(const std::shared_ptr<vesk::Entity>& object) {
  utility::fire(object, GameEvents::SHOW);
  setShown(object, true, true);
}

bool draggingOtherThanArticle() {
  auto package = MouseEventHandler::Instance().get_dragDropPackage();
  auto from = package ? MouseEventHandler::PackageFrom(rt::Value(package)) : nullptr;
  if (!from) return false;
  // Compares the name up to its first "_": "paper_3" gives "paper" and "article" is excluded
  // whole, so both return false, while "letter_2" returns true. With no drag package, the result
  // is false.
  return from->name.substr(0, from->name.find('_')) != "paper" && from->name != "article";
}

std::shared_ptr<calvane::Vector> pointerPosition() {
  auto core = vesk::Vesk::core;
  // Each link of the chain is checked, so a headless core yields null instead of failing.
  if (!core || !core->screen || !core->screen->cursor) return nullptr;
  return core->screen->cursor->get_pos();
}

}  // namespace components::desk
