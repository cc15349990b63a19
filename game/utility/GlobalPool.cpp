#include "game/utility/GlobalPool.h"

#include "game/utility/ObjectPool.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

namespace {

constexpr int INITIAL_SPRITES = 0;

std::unique_ptr<utility::ObjectPool<vesk::Sprite>>& pool() {
  static std::unique_ptr<utility::ObjectPool<vesk::Sprite>> instance;
  if (!instance)
    instance = std::make_unique<utility::ObjectPool<vesk::Sprite>>(
        [] {
          return vesk::Entity::create<vesk::Sprite>(
              rt::Record::make({{"name", "pooled_sprite"}, {"name_unique", true}}));
        },
        INITIAL_SPRITES);
  return instance;
}

}  // namespace

vesk::SpritePtr GlobalPool::GetSprite() {
  auto sprite = pool()->get();
  sprite->set_visible(true);
  return sprite;
}

void GlobalPool::ReturnSprite(const vesk::SpritePtr& sprite) {
  if (!sprite) return;
  sprite->set_visible(false);
  if (sprite->transform) sprite->transform->set_parent(nullptr);
  sprite->set_texture(nullptr);
  pool()->ret(sprite);
}

int GlobalPool::Available() {
  return pool()->get_size();
}

void GlobalPool::Reset() {
  pool().reset();
}
