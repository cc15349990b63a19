#pragma once
// What the desk's article, folder and prompt objects share: atlas frames that must exist,
// sprites made from them, and handing the pointer to or taking it from every entity.
#include <memory>
#include <string>

#include "game/desk/SceneBroadcast.h"
#include "game/model/ParcelManager.h"
#include "runtime/Value.h"

namespace vesk {
class Entity;
}
namespace calvane {
class Vector;
}
namespace vesk::importers::texturepacker {
struct TexturePackerFrame;
}

namespace components::desk {

// The frame of that name; throws std::runtime_error naming the frame and `owner` when the
// atlas lacks it, so a missing picture is found when the object is built, not later.
std::shared_ptr<vesk::importers::texturepacker::TexturePackerFrame> requireFrame(
    const AtlasBundlePtr& pack, const std::string& name, const std::string& owner);

// The loaded atlas "assets/textures/packs/<name>"; throws naming it and `owner` when it is
// not loaded.
AtlasBundlePtr requirePack(const std::string& name, const std::string& owner);

// Sets the frame's uv (a copy) and size on sprite options.
void putFrame(const rt::RecordPtr& options,
              const std::shared_ptr<vesk::importers::texturepacker::TexturePackerFrame>& frame);

// Shows or hides an entity's drawing and switches its input.
void setShown(const std::shared_ptr<vesk::Entity>& entity, bool visible, bool active);

// A desk object dropped where it is not taken shows again where it was picked up.
void showAgain(const std::shared_ptr<vesk::Entity>& object);

// Something other than an article paper or the open article is being dragged: the folders do
// not open for it.
bool draggingOtherThanArticle();

// The pointer on the screen; null on a core without a screen.
std::shared_ptr<calvane::Vector> pointerPosition();

}  // namespace components::desk
