#include "game/utility/GlobalPool.h"

#include "renderer/spatial/Transform.h"
#include "runtime/Value.h"

namespace {

std::unique_ptr<GlobalPool>& instance() {
  static std::unique_ptr<GlobalPool> pool;
  return pool;
}

}  // namespace

// The scene must exist before the pool's factory first runs, hence the member order.
GlobalPool::GlobalPool()
    : m_scene(vesk::Scene::create(std::string(SCENE_NAME))),
      m_spritePool([this] { return makeSprite(); }, INITIAL_SPRITES) {}

vesk::SpritePtr GlobalPool::makeSprite() const {
  auto sprite = vesk::Entity::create<vesk::Sprite>(rt::Record::make(
      {{"name", SPRITE_NAME}, {"name_unique", true}, {"scene", rt::Value(m_scene)}}));
  sprite->set_visible(false);
  sprite->set_active(false);
  return sprite;
}

GlobalPool& GlobalPool::Instance() {
  if (!instance()) instance() = std::make_unique<GlobalPool>();
  return *instance();
}

vesk::SpritePtr GlobalPool::GetSprite() {
  auto sprite = Instance().m_spritePool.get();
  sprite->set_visible(true);
  return sprite;
}

void GlobalPool::ReturnSprite(const vesk::SpritePtr& sprite) {
  // After a reset (the program ending, a test tearing down) a sprite handed back by a scene
  // being emptied is let go: making a new pool then would leave its sprites with no owner.
  if (!sprite || !instance()) return;
  auto& pool = Instance();
  sprite->set_visible(false);
  if (sprite->transform) sprite->transform->set_parent(nullptr);
  sprite->set_texture(nullptr);
  pool.m_spritePool.ret(sprite);
}

int GlobalPool::Available() {
  return Instance().m_spritePool.get_size();
}

void GlobalPool::Reset() {
  auto& pool = instance();
  if (!pool) return;
  pool->m_scene->empty();
  pool->m_scene->destroy();
  pool.reset();
}
