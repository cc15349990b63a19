#pragma once
// The game's shared sprite pool: short-lived pictures (paper tokens, markers) borrow a sprite
// and give it back instead of making and destroying entities on every change. A borrowed
// sprite is visible; a returned one is hidden, detached from its transform parent and bare of
// texture, so nothing of its last use shows through its next one.
#include <memory>

#include "engine/visuals/Sprite.h"

class GlobalPool {
 public:
  GlobalPool() = delete;

  // A sprite of the pool (made on first use), visible.
  static vesk::SpritePtr GetSprite();
  // Hides the sprite, drops its transform parent and its texture, and keeps it for the next
  // `GetSprite`. A null sprite is ignored.
  static void ReturnSprite(const vesk::SpritePtr& sprite);
  // Sprites waiting in the pool.
  static int Available();
  // Forgets the pool (tests, and a screen that empties its scene).
  static void Reset();
};
