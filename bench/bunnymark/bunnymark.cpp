// The engine's renderer drawing N moving 8x8 sprites from one 16x16 texture, alpha blended,
// on a 960x640 window with vsync off: each sprite is a geometry of two triangles in the
// default batcher, moved through its transform every frame. Takes "N FRAMES", runs 60 warm-up
// frames and prints the line the reference programs print (bench/bunnymark/Bunnies.h).
#include <vector>

#include "bench/bunnymark/Bunnies.h"
#include "platform/native/HeapPolicy.h"
#include "renderer/core/Batcher.h"
#include "renderer/geometry/Geometry.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"

namespace {

// Two triangles covering an 8x8 square at the origin, sampling the whole texture.
calvane::geometry::GeometryPtr make_quad(const calvane::TexturePtr& texture,
                                         const calvane::BatcherPtr& batcher) {
  using calvane::Vector;
  using calvane::geometry::Vertex;
  auto g = calvane::geometry::Geometry::create(rt::Record::make(
      {{"texture", rt::Value(texture)}, {"primitive_type", 4}, {"batcher", rt::Value(batcher)}}));
  const double s = bunnies::kSprite;
  const double corners[6][4] = {{0, 0, 0, 0}, {s, 0, 1, 0}, {s, s, 1, 1},
                                {0, 0, 0, 0}, {s, s, 1, 1}, {0, s, 0, 1}};
  for (const auto& c : corners) {
    auto v = Vertex::create(Vector::create(c[0], c[1], 0, 1));
    v->uv->uv0->set_uv(c[2], c[3]);
    g->add(v);
  }
  return g;
}

}  // namespace

int main(int argc, char** argv) {
  zerv::native::restart_with_huge_page_heap(argv);
  std::vector<calvane::geometry::GeometryPtr> quads;
  std::vector<calvane::VectorPtr> positions;
  return bunnies::run(
      argc, argv,
      {"bunnymark",
       [&](const calvane::RendererPtr& renderer, const calvane::TexturePtr& texture, int n) {
         quads.reserve(n);
         for (int i = 0; i < n; ++i) {
           quads.push_back(make_quad(texture, renderer->batcher));
           positions.push_back(quads.back()->transform->get_pos());
         }
       },
       [&](const std::vector<bunnies::Bunny>& b) {
         for (size_t i = 0; i < positions.size(); ++i) positions[i]->set_xy(b[i].x, b[i].y);
       },
       [&] {
         quads.clear();
         positions.clear();
       }});
}
