// Nine-slice panels: the nine pieces for a size (wide and narrow), building, rebuilding and
// resizing the pack, what the options give it, and refusing a panel that cannot know its source.
#include <stdexcept>

#include "VisualFixture.h"
#include "engine/visuals/NineSlice.h"
#include "renderer/geometry/TextureCoord.h"
#include "renderer/geometry/Vertex.h"
#include "renderer/math/Color.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

using vesk::Entity;
using vesk::NineSlice;

namespace {

// Where a quad of the pack sits and what part of the texture it shows.
struct Box {
  // The minimums start high and the maximums low, so the first vertex sets every bound.
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  double u0 = 1e9, v0 = 1e9, u1 = -1e9, v1 = -1e9;
};

// Reads a quad's extent in position and in its first UV set. at() throws if the id is not in the
// pack.
Box quad_box(calvane::geometry::QuadPackGeometry& pack, int32_t id) {
  Box b;
  for (const auto& v : pack.quads.at(id)->verts) {
    b.x0 = std::min(b.x0, v->pos->x.get()), b.x1 = std::max(b.x1, v->pos->x.get());
    b.y0 = std::min(b.y0, v->pos->y.get()), b.y1 = std::max(b.y1, v->pos->y.get());
    b.u0 = std::min(b.u0, v->uv->uv0->u.get()), b.u1 = std::max(b.u1, v->uv->uv0->u.get());
    b.v0 = std::min(b.v0, v->uv->uv0->v.get()), b.v1 = std::max(b.v1, v->uv->uv0->v.get());
  }
  return b;
}

}  // namespace

class NineSliceTest : public VisualTest {
 protected:
  // Builds a panel on a 96-pixel texture unless the caller's record already names one. The record
  // itself is passed on, so later writes to the options show up in it.
  std::shared_ptr<NineSlice> panel(rt::RecordPtr extra = nullptr) {
    auto options = extra ? extra : rt::Record::make();
    if (!options->has("texture")) options->set("texture", texture(96, 96, "frame.png"));
    return Entity::create<NineSlice>(options);
  }
};

TEST_F(NineSliceTest, StretchedPiecesKeepTheirCornersAndStretchTheRest) {
  auto p = panel();
  p->create(calvane::Vector::create(10, 20), 200, 100);
  ASSERT_EQ(p->slices.size(), 9u);
  // x, y, width, height on screen; source x, y, width, height.
  const double want[9][8] = {
      {0, 0, 32, 32, 0, 0, 32, 32},      {32, 0, 136, 32, 32, 0, 32, 32},
      {168, 0, 32, 32, 64, 0, 32, 32},   {0, 32, 32, 36, 0, 32, 32, 32},
      {32, 32, 136, 36, 32, 32, 32, 32}, {168, 32, 32, 36, 64, 32, 32, 32},
      {0, 68, 32, 32, 0, 64, 32, 32},    {32, 68, 136, 32, 32, 64, 32, 32},
      {168, 68, 32, 32, 64, 64, 32, 32},
  };
  // On a 200×100 panel the corners stay 32. The middle span is 200-32-32 = 136 wide and 100-32-32
  // = 36 tall, and the right column starts at 32+136 = 168. Positions are local to the panel,
  // which itself sits at (10, 20).
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    const auto& s = p->slices[i];
    EXPECT_EQ(s.pos->x, want[i][0]);
    EXPECT_EQ(s.pos->y, want[i][1]);
    EXPECT_EQ(s.width, want[i][2]);
    EXPECT_EQ(s.height, want[i][3]);
    EXPECT_EQ(s.source_x, want[i][4]);
    EXPECT_EQ(s.source_y, want[i][5]);
    EXPECT_EQ(s.source_width, want[i][6]);
    EXPECT_EQ(s.source_height, want[i][7]);
    Box b = quad_box(*p->_geometry, s.geometry_id);
    EXPECT_EQ(b.x0, want[i][0]);
    EXPECT_EQ(b.y0, want[i][1]);
    EXPECT_EQ(b.x1 - b.x0, want[i][2]);
    EXPECT_EQ(b.y1 - b.y0, want[i][3]);
    // UVs are source pixels over the texture's 96; for example, the right column spans 64/96 to
    // 96/96.
    EXPECT_DOUBLE_EQ(b.u0, want[i][4] / 96);
    EXPECT_DOUBLE_EQ(b.u1, (want[i][4] + want[i][6]) / 96);
  }
  EXPECT_EQ(p->midwidth, 136);
  EXPECT_EQ(p->midheight, 36);
  EXPECT_EQ(p->get_pos()->x, 10);
  EXPECT_EQ(p->get_pos()->y, 20);
  EXPECT_TRUE(p->added);
  EXPECT_EQ(p->geometry, p->_geometry);
  // rfind at 0 checks that the pack's id begins with NineSlice.
  EXPECT_EQ(p->_geometry->id.rfind("NineSlice", 0), 0u);
  EXPECT_TRUE(in_batcher(*p->_geometry, renderer->batcher));
  EXPECT_EQ(p->_geometry->transform->get_parent(), p->transform);
}

TEST_F(NineSliceTest, APanelNarrowerThanItsInsetsOverlapsItsColumns) {
  auto p = panel();
  // At 50 wide the span 50-64 is -14. midwidth reads 14, the middle pieces keep width -14, and the
  // right column starts at 32+14 = 46, so the columns overlap.
  p->create(calvane::Vector::create(), 50, 100);
  EXPECT_EQ(p->midwidth, 14);
  EXPECT_EQ(p->slices[2].pos->x, 46);
  EXPECT_EQ(p->slices[8].pos->x, 46);
  for (int i : {1, 4, 7}) EXPECT_EQ(p->slices[i].width, -14) << i;
}

TEST_F(NineSliceTest, CreatingAgainReplacesThePackAndReuseRebuildsThePieces) {
  auto p = panel();
  p->create(calvane::Vector::create(), 200, 100);
  auto first = p->_geometry;
  // A second create without the rebuild flag drops the old pack and builds a new one, but at the
  // sizes already held: width stays 200 and the middle stays 136.
  p->create(calvane::Vector::create(), 300, 300);
  EXPECT_TRUE(first->dropped);
  EXPECT_FALSE(in_batcher(*first, renderer->batcher));
  EXPECT_NE(p->_geometry, first);
  EXPECT_EQ(p->width, 200);
  EXPECT_EQ(p->slices[4].width, 136);
  // The dropped pack has left the batcher, so the batcher holds only the new one.
  EXPECT_EQ(renderer->batcher->geometry->size(), 1);

  auto second = p->_geometry;
  // With the flag the new size is used: the middle becomes 300-64 = 236, and its quad ends at
  // 32+236 = 268.
  p->create(calvane::Vector::create(), 300, 300, true);
  EXPECT_TRUE(second->dropped);
  EXPECT_EQ(p->width, 300);
  EXPECT_EQ(p->slices[4].width, 236);
  EXPECT_EQ(quad_box(*p->_geometry, p->slices[4].geometry_id).x1, 268);
  EXPECT_EQ(renderer->batcher->geometry->size(), 1);
}

TEST_F(NineSliceTest, SetSizeMovesAndResizesTheQuadsButNotTheirTexture) {
  auto p = panel();
  // Before create there is nothing to resize, so no slices or pack appear.
  auto before = p->set_size(calvane::Vector::create(10, 10));
  EXPECT_TRUE(p->slices.empty());
  EXPECT_FALSE(p->geometry);
  EXPECT_FALSE(p->size);  // the visual's size is never set on a panel

  p->create(calvane::Vector::create(), 200, 100);
  auto target = calvane::Vector::create(100, 200);
  EXPECT_EQ(p->set_size(target), target);
  EXPECT_FALSE(p->size);
  EXPECT_EQ(p->width, 100);
  EXPECT_EQ(p->midheight, 136);
  // The middle becomes 100-64 = 36 by 200-64 = 136, and the bottom-right corner moves to (100-32,
  // 200-32) = (68, 168). The UVs keep the 32/96 to 64/96 window.
  Box middle = quad_box(*p->_geometry, p->slices[4].geometry_id);
  EXPECT_EQ(middle.x1 - middle.x0, 36);
  EXPECT_EQ(middle.y1 - middle.y0, 136);
  EXPECT_DOUBLE_EQ(middle.u0, 32.0 / 96);
  EXPECT_DOUBLE_EQ(middle.u1, 64.0 / 96);
  Box corner = quad_box(*p->_geometry, p->slices[8].geometry_id);
  EXPECT_EQ(corner.x0, 68);
  EXPECT_EQ(corner.y0, 168);
  // The quads stay the ones built.
  EXPECT_EQ(p->_geometry->quads.size(), 9u);
}

TEST_F(NineSliceTest, OptionsShapeThePanelAndItsPack) {
  auto tint = calvane::Color::create(0.5, 0.5, 0.5, 1);
  auto other = renderer->create_batcher(rt::Record::make({{"name", "ui"}}));
  auto options = rt::Record::make({{"top", 8},
                                   {"left", 4},
                                   {"right", 6},
                                   {"bottom", 10},
                                   {"source_x", 16},
                                   {"source_y", 24},
                                   {"source_w", 40},
                                   {"source_h", 50},
                                   {"depth", 3},
                                   {"group", 2},
                                   {"color", tint},
                                   {"batcher", other}});
  auto p = panel(options);
  // The panel joins no scene and builds nothing itself: the record says so afterwards.
  EXPECT_TRUE(options->get("no_geometry").to_flag());
  EXPECT_TRUE(options->get("no_scene").to_flag());
  EXPECT_FALSE(p->get_scene());
  EXPECT_FALSE(p->geometry);
  // With insets 4, 8, 6, 10 inside a 40×50 source at (16, 24), the bottom-right piece reads its
  // source at 16+40-6 = 50 and 24+50-10 = 64. On a 100×100 panel it sits at 100-6 = 94, 100-10 =
  // 90.
  p->create(calvane::Vector::create(), 100, 100);
  const auto& br = p->slices[8];
  EXPECT_EQ(br.source_x, 16 + 40 - 6);
  EXPECT_EQ(br.source_y, 24 + 50 - 10);
  EXPECT_EQ(br.pos->x, 94);
  EXPECT_EQ(br.pos->y, 90);
  EXPECT_TRUE(in_batcher(*p->_geometry, other));
  EXPECT_EQ(p->_geometry->get_depth(), 3);
  EXPECT_EQ(p->_geometry->get_group(), 2);
  // The pack and each of its vertices carry the panel's colour.
  EXPECT_EQ(p->_geometry->color, p->color);
  for (const auto& v : p->_geometry->vertices) EXPECT_EQ(v->color, p->color);
}

TEST_F(NineSliceTest, APanelThatCannotKnowItsSourceIsRefused) {
  struct Case {
    const char* what;
    rt::RecordPtr options;
    bool refused;
  } cases[] = {
      {"no options", nullptr, true},
      {"no texture", rt::Record::make(), true},
      {"source_w only", rt::Record::make({{"source_w", 10}}), true},
      {"source_w and source_h", rt::Record::make({{"source_w", 10}, {"source_h", 10}}), false},
  };
  // A panel is refused unless a texture is given or both source_w and source_h are; a null record
  // is refused too.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.refused) {
      try {
        Entity::create<NineSlice>(c.options);
        ADD_FAILURE() << "no error";
      } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(),
                     "NineSlice needs a texture, or source_w and source_h, to know its source "
                     "rectangle");
      }
      // A refused panel leaves the caller's record unwritten, so the check comes before the
      // options are filled in.
      if (c.options) {
        EXPECT_FALSE(c.options->has("no_scene"));
      }
    } else {
      auto p = Entity::create<NineSlice>(c.options);
      p->create(calvane::Vector::create(), 100, 100);  // no texture: nothing is built
      EXPECT_FALSE(p->geometry);
      EXPECT_TRUE(p->slices.empty());
    }
  }
}

TEST_F(NineSliceTest, LockDirtyAndDestroy) {
  auto p = panel();
  p->lock();  // nothing built yet: nothing to lock
  p->create(calvane::Vector::create(), 100, 100);
  auto pack = p->_geometry;
  pack->set_dirty(false);
  // dirty() is passed on to the pack, which was just set clean.
  p->dirty();
  EXPECT_TRUE(pack->dirty);
  p->lock();
  EXPECT_TRUE(pack->locked);
  // Calling set by name with a width and a height drops the built pack, clears added and stores
  // width 120. The nine slices already built stay, and they read through reflection as an array.
  rt::call(*p, "set", {rt::Value(120), rt::Value(80)});
  EXPECT_TRUE(pack->dropped);
  EXPECT_FALSE(p->added);
  EXPECT_EQ(p->width, 120);
  EXPECT_EQ(rt::get(*p, "slices").as_array()->size(), 9u);
  p->create(calvane::Vector::create(), 100, 100);
  auto rebuilt = p->_geometry;
  // destroy drops the rebuilt pack, clears geometry and leaves the default batcher empty.
  p->destroy();
  EXPECT_TRUE(rebuilt->dropped);
  EXPECT_FALSE(p->geometry);
  EXPECT_EQ(renderer->batcher->geometry->size(), 0);
}
