/*
 * Helpers the value controls use for their part sprites: options built from an atlas frame read
 * through `readFrame`, sprites created from those options, textures set to repeat, and sprites put
 * into or taken out of the renderer's default batcher and the default scene. Draw order and scene
 * order are given separately, so the batcher's order of the parts need not match the scene's. With
 * no renderer or no scene, that half is skipped.
 */
#include "game/ui/BarSprites.h"

#include <cmath>

#include "engine/core/Vesk.h"
#include "engine/scene/Scene.h"
#include "game/ui/ControlSupport.h"
#include "renderer/core/Batcher.h"
#include "renderer/core/Renderer.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"

namespace ui {

namespace {
// The wrap mode that lets a texture tile.
constexpr int32_t GL_REPEAT = 10497;

// Null when there is no renderer, and then showing and hiding leave the batcher alone.
calvane::BatcherPtr defaultBatcher() {
  return vesk::Vesk::renderer ? vesk::Vesk::renderer->batcher : nullptr;
}
}  // namespace

rt::RecordPtr barSpriteOptions(const std::string& name, const calvane::TexturePtr& texture,
                           const rt::Value& frame, const calvane::VectorPtr& pos,
                           const calvane::VectorPtr& origin, double depth) {
  const AtlasFrame f = readFrame(frame);
  // A null or partial frame gives zeros for the missing parts, so the sprite may have a zero
  // rectangle and size.
  return rt::Record::make({{"name", name},
                           {"name_unique", true},
                           {"texture", texture},
                           {"pos", pos},
                           {"uv", calvane::Rectangle::create(f.x, f.y, f.w, f.h)},
                           {"size", calvane::Vector::create(f.width, f.height)},
                           {"scale", calvane::Vector::create(1, 1)},
                           {"centered", false},
                           {"origin", origin},
                           {"depth", depth}});
}

vesk::SpritePtr makeBarSprite(const std::string& name, const calvane::TexturePtr& texture,
                          const rt::Value& frame, const calvane::VectorPtr& pos,
                          const calvane::VectorPtr& origin, double depth) {
  return vesk::Entity::create<vesk::Sprite>(barSpriteOptions(name, texture, frame, pos, origin, depth));
}

void repeatTexture(const calvane::TexturePtr& texture) {
  // `texture` is used without a null check.
  texture->set_clamp_s(GL_REPEAT);
  texture->set_clamp_t(GL_REPEAT);
}

void showBarSprites(std::initializer_list<vesk::Sprite*> drawOrder,
                std::initializer_list<vesk::Sprite*> sceneOrder) {
  // A sprite without geometry is skipped for the batcher but still added to the scene.
  if (auto batcher = defaultBatcher())
    for (vesk::Sprite* sprite : drawOrder)
      if (sprite->geometry) batcher->add(sprite->geometry);
  if (auto scene = vesk::Vesk::scene)
    for (vesk::Sprite* sprite : sceneOrder)
      scene->add(std::static_pointer_cast<vesk::Entity>(sprite->shared_from_this()));
}

void hideBarSprites(std::initializer_list<vesk::Sprite*> drawOrder,
                std::initializer_list<vesk::Sprite*> sceneOrder) {
  if (auto batcher = defaultBatcher())
    for (vesk::Sprite* sprite : drawOrder)
      if (sprite->geometry) batcher->remove(sprite->geometry);
  if (auto scene = vesk::Vesk::scene)
    for (vesk::Sprite* sprite : sceneOrder)
      scene->remove(std::static_pointer_cast<vesk::Entity>(sprite->shared_from_this()));
}

// For example, x of 12.7 becomes 12 and -3.4 becomes -3, while an x of exactly 12 is left without
// a store.
void truncatePosition(vesk::Sprite& sprite, bool x, bool y) {
  auto pos = sprite.get_pos();
  if (!pos) return;
  // A store tells the position's listeners even when the value stays, and the sprite is then
  // moved and its vertices packed again at every update: only a fraction is stored.
  if (x && pos->x != std::trunc(pos->x)) pos->set_x(std::trunc(pos->x));
  if (y && pos->y != std::trunc(pos->y)) pos->set_y(std::trunc(pos->y));
}

void destroyBarSprite(const vesk::SpritePtr& sprite) {
  // The `destroyed` flag keeps a second call from destroying the sprite again.
  if (sprite && !sprite->destroyed) sprite->destroy();
}

}  // namespace ui
