#pragma once
// The game's shared sprite pool: short-lived pictures (paper tokens, markers) borrow a sprite
// and give it back instead of making and destroying entities on every change. The sprites live
// in a scene of their own, "PoolScene", which no screen empties: the default scene is emptied at
// every screen change, and a sprite destroyed with it would come back from the pool drawing
// nothing. Pooled sprites are never active (nothing of theirs needs updating); a borrowed sprite
// is visible, a returned one hidden, detached from its transform parent and bare of texture, so
// nothing of its last use shows through its next one.
#include <memory>

#include "engine/scene/Scene.h"
#include "engine/visuals/Sprite.h"
#include "game/utility/ObjectPool.h"

class GlobalPool {
 public:
  static constexpr int INITIAL_SPRITES = 100;
  static constexpr const char* SCENE_NAME = "PoolScene";
  static constexpr const char* SPRITE_NAME = "pooled_spr";

  // The pool, made with its scene and its first sprites on first use.
  static GlobalPool& Instance();
  // A sprite of the pool (a new one when the pool has run dry), visible and inactive.
  static vesk::SpritePtr GetSprite();
  // Hides the sprite, drops its transform parent and its texture, and keeps it for the next
  // `GetSprite`. A null sprite is ignored; any other is taken, even one the pool never made.
  static void ReturnSprite(const vesk::SpritePtr& sprite);
  // Sprites waiting in the pool.
  static int Available();
  // Destroys every pooled sprite and the pool's scene, and forgets the pool (tests, and the
  // program's end while the engine is still there).
  static void Reset();

  const std::shared_ptr<vesk::Scene>& scene() const { return m_scene; }

  GlobalPool();

 private:
  vesk::SpritePtr makeSprite() const;

  std::shared_ptr<vesk::Scene> m_scene;
  utility::ObjectPool<vesk::Sprite> m_spritePool;
};
