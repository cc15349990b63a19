// The game's sprite pool: its sprites wait hidden and inactive in a scene of their own, so a
// screen change (which empties the default scene) destroys none of them, whether they are lent
// out or waiting.
#include <functional>
#include <memory>
#include <string>

#include "engine/visuals/Sprite.h"
#include "game/utility/GlobalPool.h"
#include "renderer/spatial/Transform.h"
#include "tests/game/UITestSupport.h"

namespace {

class GlobalPoolTest : public UITest {
 public:
  void TearDown() override {
    // The pool is a process-wide singleton; resetting it before the UI teardown keeps each test on
    // a fresh pool.
    GlobalPool::Reset();
    UITest::TearDown();
  }

  // What every screen change does to the screen's entities.
  void changeScreen() { vesk::Vesk::scene->empty(); }

  bool inPoolScene(const vesk::SpritePtr& sprite) const {
    return sprite->get_scene() == GlobalPool::Instance().scene();
  }
};

TEST_F(GlobalPoolTest, FirstUseFillsItsOwnSceneWithAHundredHiddenInactiveBareSprites) {
  EXPECT_EQ(GlobalPool::Available(), 100);
  const auto& poolScene = GlobalPool::Instance().scene();
  ASSERT_TRUE(poolScene);
  EXPECT_EQ(poolScene->name, "PoolScene");
  EXPECT_NE(poolScene, vesk::Vesk::scene);
  EXPECT_EQ(poolScene->entity_count, 100);
  EXPECT_EQ(scene->entity_count, 0) << "nothing of the pool is in the default scene";
  std::vector<vesk::EntityPtr> named;
  // Names are made unique from the prefix "pooled_spr", so a name-prefix lookup finds all 100.
  EXPECT_EQ(poolScene->get_named_like("pooled_spr", named).size(), 100u)
      << "each name is made unique from pooled_spr";
  for (const auto& entity : poolScene->_members) {
    auto sprite = std::dynamic_pointer_cast<vesk::Sprite>(entity);
    ASSERT_TRUE(sprite);
    EXPECT_FALSE(sprite->visible);
    EXPECT_FALSE(sprite->get_active());
    EXPECT_FALSE(sprite->texture);
  }
}

TEST_F(GlobalPoolTest, ALentSpriteIsVisibleInactiveAndAliveWhateverHappenedBefore) {
  auto tex = texture(32, 32);
  struct Case {
    const char* what;
    std::function<vesk::SpritePtr()> lend;
  } cases[] = {
      {"taken from a fresh pool", [] { return GlobalPool::GetSprite(); }},
      {"taken from a pool run dry",
       [] {
         // Draining all INITIAL_SPRITES leaves 0 available, yet the next request still yields a
         // sprite.
         for (int i = 0; i < GlobalPool::INITIAL_SPRITES; ++i) GlobalPool::GetSprite();
         EXPECT_EQ(GlobalPool::Available(), 0);
         return GlobalPool::GetSprite();
       }},
      {"taken, given back, and taken again after a screen change",
       [this, tex] {
         // A returned sprite is the next one lent, even after a screen change in between.
         auto first = GlobalPool::GetSprite();
         first->set_texture(tex);
         GlobalPool::ReturnSprite(first);
         changeScreen();
         auto again = GlobalPool::GetSprite();
         EXPECT_EQ(again, first);
         return again;
       }},
      {"held by a screen's entity across a screen change",
       [this] {
         // The held sprite is parented to an entity of the default scene, yet emptying that scene
         // must not destroy the sprite.
         auto holder = vesk::Entity::create(rt::Record::make({{"name", "holder"}}));
         auto held = GlobalPool::GetSprite();
         held->transform->set_parent(holder->transform);
         changeScreen();
         return held;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto sprite = c.lend();
    ASSERT_TRUE(sprite);
    EXPECT_TRUE(sprite->visible);
    EXPECT_FALSE(sprite->get_active());
    EXPECT_FALSE(sprite->destroyed);
    EXPECT_TRUE(sprite->geometry) << "a destroyed sprite has no geometry and draws nothing";
    EXPECT_TRUE(inPoolScene(sprite));
    // Each case starts from a fresh pool, so drained or lent sprites do not carry over.
    GlobalPool::Reset();
  }
}

TEST_F(GlobalPoolTest, AReturnedSpriteIsHiddenDetachedBareAndLentNext) {
  auto holder = vesk::Entity::create(rt::Record::make({{"name", "holder"}}));
  auto stranger = vesk::Entity::create<vesk::Sprite>(rt::Record::make({{"name", "stranger"}}));
  // A sprite the pool never made is taken in on return just like a pooled one, counted and lent
  // out next.
  for (auto sprite : {GlobalPool::GetSprite(), stranger}) {
    SCOPED_TRACE(sprite->name);
    sprite->set_texture(texture(16, 16));
    sprite->transform->set_parent(holder->transform);
    const int before = GlobalPool::Available();
    GlobalPool::ReturnSprite(sprite);
    EXPECT_EQ(GlobalPool::Available(), before + 1);
    EXPECT_FALSE(sprite->visible);
    EXPECT_FALSE(sprite->transform->get_parent());
    EXPECT_FALSE(sprite->texture);
    EXPECT_EQ(GlobalPool::GetSprite(), sprite);
  }
  // Null is ignored. Each round above takes one and returns one, so the count stays 99: 100, then
  // 99, 100, 99, 100, 99.
  GlobalPool::ReturnSprite(nullptr);
  EXPECT_EQ(GlobalPool::Available(), 99);
}

TEST_F(GlobalPoolTest, ASpriteHandedBackAfterTheResetIsLetGoWithoutANewPool) {
  // A scene emptied after the reset hands its pooled sprites back; a pool made then would hold
  // a hundred sprites nobody resets.
  auto sprite = GlobalPool::GetSprite();
  // After the reset, a returned sprite is dropped without building a new pool, so it keeps its
  // lent state and stays visible.
  GlobalPool::Reset();
  GlobalPool::ReturnSprite(sprite);
  EXPECT_TRUE(sprite->visible) << "nothing took the sprite back";
}

}  // namespace
