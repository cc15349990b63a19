// The sprite benchmark as a game pays for it: N engine sprites (8x8, from one 16x16 texture,
// not centred) in a started scene, each moved through its entity's position every frame; the
// scene updates its entities (transform check, update hook, event bus, components) before the
// renderer draws. Same interface and line as bunnymark (bench/bunnymark/Bunnies.h).
#include <vector>

#include "bench/bunnymark/Bunnies.h"
#include "engine/core/Vesk.h"
#include "engine/scene/Scene.h"
#include "engine/visuals/Sprite.h"
#include "platform/native/HeapPolicy.h"
#include "renderer/math/Vector.h"

int main(int argc, char** argv) {
  zerv::native::restart_with_huge_page_heap(argv);
  std::shared_ptr<vesk::Scene> scene;
  std::vector<vesk::SpritePtr> sprites;
  std::vector<calvane::VectorPtr> positions;
  return bunnies::run(
      argc, argv,
      {"bunnymark_scene",
       [&](const calvane::RendererPtr& renderer, const calvane::TexturePtr& texture, int n) {
         vesk::Vesk::renderer = renderer;
         scene = vesk::Scene::create("bunnies");
         vesk::Vesk::scene = scene;
         scene->init();
         const auto size = static_cast<double>(bunnies::kSprite);
         sprites.reserve(n);
         for (int i = 0; i < n; ++i) {
           sprites.push_back(vesk::Entity::create<vesk::Sprite>(
               rt::Record::make({{"texture", rt::Value(texture)},
                                 {"size", rt::Value(calvane::Vector::create(size, size))},
                                 {"centered", false}})));
           positions.push_back(sprites.back()->get_pos());
         }
       },
       [&](const std::vector<bunnies::Bunny>& b) {
         for (size_t i = 0; i < positions.size(); ++i) positions[i]->set_xy(b[i].x, b[i].y);
         scene->update(1.0 / 60);
       },
       [&] {
         positions.clear();
         sprites.clear();
         scene->empty();
         scene = nullptr;
         vesk::Vesk::reset();
       }});
}
