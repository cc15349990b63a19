// Sprites: size, centring and origin, the texture rectangle and flips, live size and uv vectors,
// the two hit tests, destruction and access by name.
#include <stdexcept>
#include <tuple>
#include <vector>

#include "VisualFixture.h"
#include "engine/visuals/Sprite.h"
#include "renderer/geometry/TextureCoord.h"
#include "renderer/geometry/Vertex.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/resource/ResourceTypes.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

using vesk::Entity;
using vesk::Sprite;

namespace {

// Running minimum and maximum of the values fed to take; the starting 1e9 and -1e9 give way to the
// first value, so after take(0.5) and take(0.2) min is 0.2 and max is 0.5.
struct Span {
  double min = 1e9, max = -1e9;
  void take(double v) { min = std::min(min, v), max = std::max(max, v); }
};

// The span of u and v over the quad's corners.
std::pair<Span, Span> uv_span(const calvane::geometry::Geometry& g) {
  Span u, v;
  for (const auto& vert : g.vertices) u.take(vert->uv->uv0->u), v.take(vert->uv->uv0->v);
  return {u, v};
}

// The span of local x and y over the quad's corners.
std::pair<Span, Span> xy_span(const calvane::geometry::Geometry& g) {
  Span x, y;
  for (const auto& vert : g.vertices) x.take(vert->pos->x), y.take(vert->pos->y);
  return {x, y};
}

// The u of every vertex in vertex order, so two quads' lists can be compared position by position,
// as the flip checks do.
std::vector<double> us(const calvane::geometry::Geometry& g) {
  std::vector<double> out;
  for (const auto& vert : g.vertices) out.push_back(vert->uv->uv0->u);
  return out;
}

}  // namespace

class SpriteTest : public VisualTest {
 protected:
  std::shared_ptr<Sprite> sprite(rt::RecordPtr options) { return Entity::create<Sprite>(options); }
};

// A 100 by 50 texture with no other options: the uv rectangle is in pixels and the quad's uv0 is
// that rectangle divided by the texture size, so 0..100 and 0..50 both become 0..1, and the
// centred origin is half the size, 50 by 25.
TEST_F(SpriteTest, ATextureAloneGivesItsSizeTheWholePictureAndACentredOrigin) {
  auto s = sprite(rt::Record::make({{"texture", texture(100, 50)}}));
  EXPECT_EQ(s->size->x, 100);
  EXPECT_EQ(s->size->y, 50);
  EXPECT_EQ(s->uv->x, 0);
  EXPECT_EQ(s->uv->w, 100);
  EXPECT_EQ(s->uv->h, 50);
  EXPECT_EQ(s->get_origin()->x, 50);
  EXPECT_EQ(s->get_origin()->y, 25);
  ASSERT_TRUE(s->geometry_quad);
  EXPECT_EQ(s->geometry_quad, s->geometry);
  auto [u, v] = uv_span(*s->geometry);
  EXPECT_EQ(u.min, 0);
  EXPECT_EQ(u.max, 1);
  EXPECT_EQ(v.min, 0);
  EXPECT_EQ(v.max, 1);
}

// Turning centring off puts the origin at the corner; a given origin survives a resize and is
// replaced when centring is set, by half of the new 40 by 40 size.
TEST_F(SpriteTest, OriginFollowsCentredUnlessTheOptionsGiveOne) {
  auto corner = sprite(rt::Record::make({{"texture", texture(100, 50)}, {"centered", false}}));
  EXPECT_EQ(corner->get_origin()->x, 0);
  EXPECT_EQ(corner->get_origin()->y, 0);
  EXPECT_FALSE(corner->centered);

  auto pinned = sprite(
      rt::Record::make({{"texture", texture(100, 50)}, {"origin", calvane::Vector::create(3, 4)}}));
  EXPECT_EQ(pinned->get_origin()->x, 3);
  pinned->set_size(calvane::Vector::create(40, 40));
  EXPECT_EQ(pinned->get_origin()->x, 3);
  EXPECT_EQ(pinned->get_origin()->y, 4);
  // Centring is asked for explicitly: it overwrites even a given origin.
  pinned->set_centered(true);
  EXPECT_EQ(pinned->get_origin()->x, 20);
  EXPECT_EQ(pinned->get_origin()->y, 20);
}

TEST_F(SpriteTest, TextureRectangleAndFlipsFromTheOptions) {
  auto plain = sprite(rt::Record::make({{"texture", texture(100, 50)}}));
  auto mirrored = sprite(rt::Record::make({{"texture", texture(100, 50)}, {"flipx", true}}));
  EXPECT_TRUE(mirrored->flipx);
  EXPECT_TRUE(mirrored->geometry_quad->flipx);
  // Mirroring in x maps each u to 1 - u at the same vertex, so a corner at u 0 reads 1 and the
  // other way round.
  auto a = us(*plain->geometry), b = us(*mirrored->geometry);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(b[i], 1 - a[i]) << i;

  auto target = texture(64, 64, "target");
  // Marking the texture as a render texture is what gives the sprite flipy without the option
  // being passed.
  target->resource_type = vesk::ResourceType::render_texture;
  auto drawn_into = sprite(rt::Record::make({{"texture", target}}));
  EXPECT_TRUE(drawn_into->flipy);
  EXPECT_TRUE(drawn_into->geometry_quad->flipy);

  auto part = sprite(rt::Record::make(
      {{"texture", texture(100, 50)}, {"uv", calvane::Rectangle::create(50, 0, 25, 50)}}));
  // The pixel rectangle 50..75 over a texture 100 wide gives u from 50 / 100 = 0.5 to 75 / 100 =
  // 0.75.
  auto [u, v] = uv_span(*part->geometry);
  EXPECT_EQ(u.min, 0.5);
  EXPECT_EQ(u.max, 0.75);

  // With no texture the given uv is not kept: x and w read 0 and the texture stays unset.
  auto bare = sprite(rt::Record::make({{"uv", calvane::Rectangle::create(5, 5, 5, 5)}}));
  EXPECT_EQ(bare->uv->x, 0);
  EXPECT_EQ(bare->uv->w, 0);
  EXPECT_FALSE(bare->texture);
}

// Moving the uv rectangle in place by 10 pixels shifts u by 10 / 100 = 0.1 while its width stays
// 100, so the span runs 0.1..1.1; DOUBLE_EQ because 0.1 is not exact in binary.
TEST_F(SpriteTest, UvAndSizeChangedInPlaceReachTheQuadAtOnce) {
  auto s = sprite(rt::Record::make({{"texture", texture(100, 50)}}));
  s->uv->set_x(10);
  auto [u, v] = uv_span(*s->geometry);
  EXPECT_DOUBLE_EQ(u.min, 0.1);
  EXPECT_DOUBLE_EQ(u.max, 1.1);

  // Narrowing the size to 20 narrows the quad to 20 while the height keeps 50, and the centred
  // origin follows to 10 by 25.
  s->size->set_x(20);
  auto [x, y] = xy_span(*s->geometry);
  EXPECT_EQ(x.max - x.min, 20);
  EXPECT_EQ(y.max - y.min, 50);
  EXPECT_EQ(s->get_origin()->x, 10);
  EXPECT_EQ(s->get_origin()->y, 25);

  // A rectangle given later is the one listened to.
  auto next = calvane::Rectangle::create(0, 0, 50, 50);
  s->set_uv(next);
  next->set_w(25);
  std::tie(u, v) = uv_span(*s->geometry);
  EXPECT_DOUBLE_EQ(u.max, 0.25);
}

TEST_F(SpriteTest, FlipsAndCentringSetLaterAreShown) {
  auto s = sprite(rt::Record::make({{"texture", texture(100, 50)}}));
  auto before = us(*s->geometry);
  // Both setters answer the value they set; with centring off the origin falls to the corner.
  EXPECT_TRUE(s->set_flipx(true));
  auto after = us(*s->geometry);
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i], 1 - before[i]) << i;
  EXPECT_FALSE(s->set_centered(false));
  EXPECT_EQ(s->get_origin()->x, 0);
}

TEST_F(SpriteTest, AxisAlignedHitTestUsesLocalPositionScaleAndSizeOnly) {
  auto s = sprite(rt::Record::make(
      {{"size", calvane::Vector::create(10, 10)}, {"scale", calvane::Vector::create(2, 2, 1)}}));
  auto corner = sprite(rt::Record::make({{"size", calvane::Vector::create(10, 10)},
                                         {"centered", false},
                                         {"pos", calvane::Vector::create(5, 5)}}));
  struct Case {
    double x, y;
    bool centred_inside, corner_inside;
  } cases[] = {
      {10, -10, true, false},   {10.5, 0, false, false},  {-10, 10, true, false},
      {0, 0, true, false},      {5, 5, true, true},       {15, 15, false, true},
      {15.1, 15, false, false}, {0, -10.5, false, false},
  };
  for (const auto& c : cases) {
    auto p = calvane::Vector::create(c.x, c.y);
    EXPECT_EQ(s->point_inside_AABB(*p), c.centred_inside) << c.x << "," << c.y;
    EXPECT_EQ(corner->point_inside_AABB(*p), c.corner_inside) << c.x << "," << c.y;
  }
  // After a 45 degree turn the axis-aligned test still answers true for (10, -10), a corner point
  // it covered before.
  s->set_rotation_z(45);
  EXPECT_TRUE(s->point_inside_AABB(*calvane::Vector::create(10, -10)));
}

// The 10 by 10 square is centred at 0. Turned 45 degrees, its corners reach 5√2 ≈ 7.07 along the
// axes, taking (0, 6.5) in, while its edges lie 5 from the centre along the diagonal, where (4.5,
// 4.5) sits about 6.36 out.
TEST_F(SpriteTest, PreciseHitTestFollowsRotationScaleAndParents) {
  auto s = sprite(rt::Record::make({{"size", calvane::Vector::create(10, 10)}}));
  auto corner = calvane::Vector::create(4.5, 4.5);
  auto above = calvane::Vector::create(0, 6.5);
  EXPECT_TRUE(s->point_inside(*corner));
  EXPECT_FALSE(s->point_inside(*above));
  s->set_rotation_z(45);
  EXPECT_FALSE(s->point_inside(*corner));
  EXPECT_TRUE(s->point_inside(*above));

  auto parent = Entity::create(rt::Record::make({{"pos", calvane::Vector::create(100, 0)}}));
  s->set_rotation_z(0);
  // A parent at (100, 0) moves the sprite in world space, so the same local corner is now tested
  // at (104.5, 4.5).
  s->set_parent(parent);
  EXPECT_FALSE(s->point_inside(*corner));
  EXPECT_TRUE(s->point_inside(*calvane::Vector::create(104.5, 4.5)));
  // Destroying the parent reaches the sprite: its quad is dropped and the hit test answers false.
  parent->destroy();
  EXPECT_FALSE(s->point_inside(*corner));
  EXPECT_FALSE(s->geometry_quad);
}

// Writing by name runs the same setters as direct calls; with the origin at the corner the 100 by
// 50 sprite covers (1, 1), and a 50 wide rectangle over 100 gives u max 0.5.
TEST_F(SpriteTest, ByNamePropertiesRunTheSetters) {
  auto s = sprite(rt::Record::make({{"texture", texture(100, 50)}}));
  auto before = us(*s->geometry);
  rt::set(*s, "flipx", rt::Value(true));
  EXPECT_TRUE(s->geometry_quad->flipx);
  EXPECT_NE(us(*s->geometry), before);
  rt::set(*s, "centered", rt::Value(false));
  EXPECT_EQ(s->get_origin()->x, 0);
  rt::set(*s, "uv", rt::Value(calvane::Rectangle::create(0, 0, 50, 50)));
  EXPECT_DOUBLE_EQ(uv_span(*s->geometry).first.max, 0.5);
  EXPECT_TRUE(
      rt::call(*s, "point_inside_AABB", {rt::Value(calvane::Vector::create(1, 1))}).to_flag());
  // A null rectangle is refused with the sprite's name, not followed.
  EXPECT_THROW(s->set_uv(nullptr), std::invalid_argument);
  // The rectangle set before the refused call is still the one held.
  EXPECT_EQ(rt::get(*s, "uv").object_as<calvane::Rectangle>()->w, 50);
}
