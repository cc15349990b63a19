// The engine core's default scene: made at start-up, driven by the core's frame and input.
#include "CoreFixture.h"
#include "engine/core/Ev.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"

namespace {

// Writes each hook it receives into the fixture's log with an "entity." prefix, so only() can pick
// its lines out from the game's.
class Recorder : public vesk::Entity {
 public:
  explicit Recorder(spy::Log* l) : log(l) {}
  spy::Log* log;
  void init() override { log->push_back("entity.init"); }
  void onreset() override { log->push_back("entity.onreset"); }
  void update(double) override { log->push_back("entity.update"); }
  void ondestroy() override { log->push_back("entity.ondestroy"); }
  void onmousedown(const std::shared_ptr<vesk::MouseEvent>&) override {
    log->push_back("entity.onmousedown");
  }
};

}  // namespace

using DefaultScene = HeadlessCore;

TEST_F(DefaultScene, GameEntitiesStartWithTheCoreAndFollowItsFrames) {
  std::shared_ptr<Recorder> entity;
  game->on_ready = [&] {
    ASSERT_NE(vesk::Vesk::scene, nullptr);
    entity = vesk::Entity::create<Recorder>(nullptr, &log);
    // A null handler with true installs only the scene's forwarder, so the onmousedown override
    // still runs with no handler of its own.
    entity->_listen(vesk::Ev::mousedown, nullptr, true);
  };
  start();
  EXPECT_EQ(vesk::Vesk::scene->name, "default scene");
  EXPECT_EQ(core->scene, vesk::Vesk::scene);
  EXPECT_EQ(entity->get_scene(), core->scene);
  // The entity is made inside on_ready, so its init and onreset follow game.ready.
  EXPECT_EQ(only({"entity.", "game.ready"}),
            (spy::Log{"game.ready", "entity.init", "entity.onreset"}));
  log.clear();

  pass();
  core->onmousedown(10, 20, 1, 0, 1);
  // In both the frame and the input, the entity's hook comes before the game's.
  EXPECT_EQ(only({"entity.", "game.update", "game.onmousedown"}),
            (spy::Log{"entity.update", "game.update", "entity.onmousedown", "game.onmousedown"}));
  log.clear();

  // Destroying the core runs the game's hook first, then destroys every scene member.
  core->ondestroy();
  EXPECT_EQ(only({"entity.", "game.ondestroy"}), (spy::Log{"game.ondestroy", "entity.ondestroy"}));
  EXPECT_EQ(vesk::Vesk::scene->entity_count, 0);
}

TEST_F(DefaultScene, SceneMadeAfterStartIsStartedAtOnce) {
  start();
  auto later = vesk::Scene::create("later");
  EXPECT_TRUE(later->inited);
  EXPECT_TRUE(later->started);
  auto e = vesk::Entity::create<Recorder>(rt::Record::make({{"scene", later}}), &log);
  log.clear();
  pass();
  // Joining a started scene, the entity gets init, onreset and update all in the next pass.
  EXPECT_EQ(only({"entity."}), (spy::Log{"entity.init", "entity.onreset", "entity.update"}));
  later->destroy();
  log.clear();
  pass();
  // Once its scene is destroyed, the entity gets no more hooks.
  EXPECT_TRUE(only({"entity."}).empty());
}
