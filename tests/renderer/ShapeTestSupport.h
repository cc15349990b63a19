#pragma once
// Reading shapes back in tests: vertex positions and texture coordinates as plain lists, and a
// texture of a given storage size made on the recording GL.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "renderer/core/Texture.h"
#include "renderer/geometry/Geometry.h"
#include "renderer/math/Vector.h"
#include "tests/renderer/GlFakeSupport.h"
#include "tests/support/PlatformClock.h"

namespace testsupport {

using Pos = std::vector<double>;  // x, y (and z when asked)
using UV = std::pair<double, double>;

inline std::vector<Pos> positions(const calvane::geometry::Geometry& g, bool with_z = false) {
  std::vector<Pos> out;
  for (const auto& v : g.vertices) {
    Pos p{v->pos->x, v->pos->y};
    if (with_z) p.push_back(v->pos->z);
    out.push_back(p);
  }
  return out;
}

inline std::vector<UV> uvs(const calvane::geometry::Geometry& g) {
  std::vector<UV> out;
  for (const auto& v : g.vertices) out.emplace_back(v->uv->uv0->u, v->uv->uv0->v);
  return out;
}

inline void expect_near(const std::vector<Pos>& got, const std::vector<Pos>& want,
                        double eps = 1e-9) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i)
    for (size_t k = 0; k < want[i].size(); ++k) EXPECT_NEAR(got[i][k], want[i][k], eps) << i;
}

class ShapeFixture : public RecordingGl {
 protected:
  void SetUp() override { install_platform_clock(); }
  calvane::TexturePtr texture(int width_actual, int height_actual,
                              const std::string& id = "page.png") {
    auto t = calvane::Texture::create(options({{"id", id}}));
    t->width_actual = t->width = width_actual;
    t->height_actual = t->height = height_actual;
    return t;
  }
};

}  // namespace testsupport
