// Vertices and their texture-coordinate sets: the undrawn slots and the normal are made only
// when reached for, and nobody can tell them from objects made up front.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "renderer/geometry/TextureCoord.h"
#include "renderer/geometry/Vertex.h"
#include "renderer/math/Color.h"
#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

using calvane::Vector;
using calvane::geometry::TextureCoord;
using calvane::geometry::TextureCoordPtr;
using calvane::geometry::TextureCoordSet;
using calvane::geometry::Vertex;
using rt::Value;

namespace {

std::vector<double> parts(const TextureCoord& c) { return {c.u, c.v, c.w, c.t}; }
std::vector<double> parts(const Vector& v) { return {v.x, v.y, v.z, v.w}; }

// Every way the slots are reached: the field, by name, and the walk over all eight.
TEST(VertexTest, EverySlotAndTheNormalReadAsTheirOwnFreshDefaultsHoweverReached) {
  struct Way {
    const char* label;
    TextureCoordPtr (*slot)(TextureCoordSet&, int);
  };
  const std::vector<Way> ways = {
      {"walk", [](TextureCoordSet& s, int i) { return s.get_slot(i); }},
      {"by name",
       [](TextureCoordSet& s, int i) {
         return rt::get(Value(s.shared_from_this()), "uv" + std::to_string(i))
             .object_as<TextureCoord>();
       }},
  };
  for (const Way& way : ways) {
    auto v = Vertex::create(Vector::create(1, 2));
    std::vector<TextureCoordPtr> seen;
    for (int i = 0; i < 8; ++i) {
      TextureCoordPtr c = way.slot(*v->uv, i);
      ASSERT_TRUE(c) << way.label << " uv" << i;
      EXPECT_EQ(parts(*c), (std::vector<double>{0, 0, 0, 0})) << way.label << " uv" << i;
      // The same object each time, with a control block of its own.
      EXPECT_EQ(way.slot(*v->uv, i), c) << way.label << " uv" << i;
      EXPECT_EQ(std::static_pointer_cast<TextureCoord>(c->weak_from_this().lock()), c);
      for (const auto& other : seen) EXPECT_NE(other, c) << way.label << " uv" << i;
      seen.push_back(c);
    }
    EXPECT_EQ(v->uv->uv5, seen[5]) << way.label;  // the field reaches the same object
  }
  auto v = Vertex::create(Vector::create(1, 2));
  auto normal = rt::get(Value(v), "normal").object_as<Vector>();
  ASSERT_TRUE(normal);
  EXPECT_EQ(parts(*normal), (std::vector<double>{0, 0, 0, 0}));
  EXPECT_EQ(v->normal.ptr(), normal);
  EXPECT_EQ(std::static_pointer_cast<Vector>(normal->weak_from_this().lock()), normal);
  EXPECT_NE(Vertex::create(Vector::create())->normal.ptr(), normal);
}

// Until something reaches for them they cost nothing: a vertex and its clone carry only the
// coordinate that is drawn.
TEST(VertexTest, UntouchedSlotsAndNormalAreNotMadeByBuildingOrCloning) {
  auto v = Vertex::create(Vector::create(1, 2));
  auto copy = v->clone();
  for (const Vertex* each : {v.get(), copy.get()}) {
    EXPECT_FALSE(each->normal.made());
    for (auto slot : {&TextureCoordSet::uv1, &TextureCoordSet::uv4, &TextureCoordSet::uv7})
      EXPECT_FALSE((*each->uv.*slot).made());
    EXPECT_TRUE(each->uv->uv0);
  }
  // Asking whether one is there does not make it either.
  EXPECT_TRUE(v->normal);
  EXPECT_FALSE(v->normal == nullptr);
  EXPECT_FALSE(v->normal.made());
}

// A slot or normal set by name keeps only a value of its type, and a slot set to nothing stays
// empty: reading it does not bring a default back.
TEST(VertexTest, SlotsAndNormalSetByNameKeepOnlyTheirTypeAndStayEmptyWhenCleared) {
  struct Case {
    const char* label;
    Value value;
    bool kept;
  };
  auto coord = TextureCoord::create(0.5, 0.25, 3, 4);
  const std::vector<Case> cases = {{"a coordinate", Value(coord), true},
                                   {"null", Value(), false},
                                   {"a vector", Value(Vector::create(1, 1)), false},
                                   {"a number", Value(7.0), false}};
  for (const Case& c : cases) {
    auto v = Vertex::create(Vector::create());
    Value set(v->uv.ptr());
    rt::set(set, "uv6", c.value);
    for (int read = 0; read < 2; ++read) {
      EXPECT_EQ(rt::get(set, "uv6").object_as<TextureCoord>(), c.kept ? coord : nullptr)
          << c.label;
      EXPECT_EQ(static_cast<bool>(v->uv->uv6), c.kept) << c.label;
    }
    // A clone of an empty slot is a fresh default, as it was for slots made up front.
    auto cloned = v->uv->clone()->uv6.ptr();
    ASSERT_TRUE(cloned) << c.label;
    const std::vector<double> expected =
        c.kept ? parts(*coord) : std::vector<double>{0, 0, 0, 0};
    EXPECT_EQ(parts(*cloned), expected) << c.label;
  }
  auto v = Vertex::create(Vector::create());
  rt::set(Value(v), "normal", Value());
  EXPECT_FALSE(v->normal);
  EXPECT_TRUE(rt::get(Value(v), "normal").is_null());
  auto n = Vector::create(0, 0, 1);
  rt::set(Value(v), "normal", Value(n));
  EXPECT_EQ(v->normal.ptr(), n);
}

// A clone copies every slot and the normal, touched or not, and shares none of them.
TEST(VertexTest, ACloneCopiesEverySlotAndTheNormalAndSharesNone) {
  auto v = Vertex::create(Vector::create(1, 2, 3, 4), nullptr, Vector::create(0, 0, 1, 0));
  v->uv->uv0->set(1, 2, 3, 4);
  v->uv->uv3->set(5, 6, 7, 8);
  auto copy = v->clone();
  EXPECT_EQ(parts(*copy->normal), (std::vector<double>{0, 0, 1, 0}));
  EXPECT_NE(copy->normal.ptr(), v->normal.ptr());
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(parts(*copy->uv->get_slot(i)), parts(*v->uv->get_slot(i))) << "uv" << i;
    EXPECT_NE(copy->uv->get_slot(i), v->uv->get_slot(i)) << "uv" << i;
  }
  // Slots neither had reached for before the clone stay apart after it.
  auto w = Vertex::create(Vector::create());
  auto w_copy = w->clone();
  w_copy->uv->uv2->set_uv(7, 8);
  w_copy->normal->x = 5;
  EXPECT_EQ(parts(*w->uv->uv2), (std::vector<double>{0, 0, 0, 0}));
  EXPECT_EQ(parts(*w->normal), (std::vector<double>{0, 0, 0, 0}));
}

}  // namespace
