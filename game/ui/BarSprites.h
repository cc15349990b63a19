#pragma once
// The sprites the value controls are drawn from (caps, middles, knobs): each an entity of the
// default scene of its own whose transform hangs from the control's, so it follows the control
// without being its child. The control creates, shows, hides and destroys them.
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/visuals/Sprite.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Forward.h"
#include "runtime/Value.h"

namespace ui {

// The options of a sprite cut from an atlas frame (see readFrame): a unique name, the texture,
// the frame's rectangle and size, scale (1, 1), `pos` and `origin` as given and `depth`. The
// origin is the sprite's own, never its centre.
rt::RecordPtr barSpriteOptions(const std::string& name, const calvane::TexturePtr& texture,
                           const rt::Value& frame, const calvane::VectorPtr& pos,
                           const calvane::VectorPtr& origin, double depth);
vesk::SpritePtr makeBarSprite(const std::string& name, const calvane::TexturePtr& texture,
                          const rt::Value& frame, const calvane::VectorPtr& pos,
                          const calvane::VectorPtr& origin, double depth);

// The texture repeats on both axes, so a sprite's uv can run past its frame and tile.
void repeatTexture(const calvane::TexturePtr& texture);

// Into and out of the renderer's default batcher and the default scene, in the given order.
// Showing what is shown already adds nothing twice.
void showBarSprites(std::initializer_list<vesk::Sprite*> drawOrder,
                std::initializer_list<vesk::Sprite*> sceneOrder);
void hideBarSprites(std::initializer_list<vesk::Sprite*> drawOrder,
                std::initializer_list<vesk::Sprite*> sceneOrder);

// Cuts the sprite's local x (and y) to whole pixels toward zero, through the position vector.
void truncatePosition(vesk::Sprite& sprite, bool x, bool y);

// Destroys a sprite that is still alive; null does nothing.
void destroyBarSprite(const vesk::SpritePtr& sprite);

}  // namespace ui
