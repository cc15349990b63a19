// Visuals: what the options build, how the geometry is adopted, mirrored and carried by the
// entity, rotation about z, destruction, and access by name.
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

#include "VisualFixture.h"
#include "engine/RegisterTypes.h"
#include "engine/tween/Actuate.h"
#include "engine/tween/actuators/SimpleActuator.h"
#include "engine/tween/easing/Easing.h"
#include "engine/visuals/Sprite.h"
#include "engine/visuals/Visual.h"
#include "renderer/core/Shader.h"
#include "renderer/geometry/QuadGeometry.h"
#include "renderer/geometry/Vertex.h"
#include "renderer/math/Color.h"
#include "renderer/math/Quaternion.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Clock.h"
#include "runtime/Reflect.h"

using vesk::Entity;
using vesk::Visual;

namespace {

// Counts the hooks a subclass sees.
class ProbeVisual : public Visual {
 public:
  // Counts on_geometry_created calls; a handed-in geometry or no_geometry leaves the count at 0.
  int created = 0;
  std::vector<double> sizes_seen;  // x of every set_size
  void on_geometry_created() override { ++created; }
  // Records the x of each size (-1 for null), then runs the base setter so the visual behaves as
  // before.
  calvane::VectorPtr set_size(const calvane::VectorPtr& v) override {
    sizes_seen.push_back(v ? v->x : -1);
    return Visual::set_size(v);
  }
};

// World x and y of every vertex, as the batcher would draw them.
std::vector<std::pair<double, double>> world_xy(calvane::geometry::Geometry& g) {
  // batch_into_arrays fills positions, texture coordinates, colours and normals; positions come as
  // four numbers per vertex, of which only x and y are kept.
  std::vector<double> p, t, c, n;
  g.batch_into_arrays(p, t, c, n);
  std::vector<std::pair<double, double>> out;
  for (size_t i = 0; i + 3 < p.size(); i += 4) out.emplace_back(p[i], p[i + 1]);
  return out;
}

}  // namespace

// Null options raise std::invalid_argument before the entity joins the scene or any geometry
// reaches the batcher, as the zero counts below show.
TEST_F(VisualTest, MissingOptionsAreRefusedBeforeAnythingIsBuilt) {
  struct Case {
    std::function<void()> make;
    const char* message;
  } cases[] = {
      {[] { Entity::create<Visual>(nullptr); }, "Visual needs not-null options at the moment"},
      {[] { Entity::create<vesk::Sprite>(nullptr); },
       "Sprite needs not-null options at the moment"},
  };
  for (const auto& c : cases) {
    try {
      c.make();
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_EQ(scene->entity_count, 0);
  EXPECT_EQ(renderer->batcher->geometry->size(), 0);
}

// The size option wins over the texture's size, which wins over 64 by 64; the quad built from the
// size has six vertices reaching from the origin to that size.
TEST_F(VisualTest, SizeComesFromTheOptionTheTextureOr64) {
  auto given = calvane::Vector::create(30, 40);
  struct Case {
    const char* what;
    rt::RecordPtr options;
    double w, h;
  } cases[] = {
      {"texture 256 by 128", rt::Record::make({{"texture", texture(256, 128)}}), 256, 128},
      {"neither", rt::Record::make(), 64, 64},
      {"size wins over texture",
       rt::Record::make({{"texture", texture(256, 128)}, {"size", given}}), 30, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto v = Entity::create<Visual>(c.options);
    ASSERT_TRUE(v->size);
    EXPECT_EQ(v->size->x, c.w);
    EXPECT_EQ(v->size->y, c.h);
    auto quad = std::dynamic_pointer_cast<calvane::geometry::QuadGeometry>(v->geometry);
    ASSERT_TRUE(quad);
    auto xy = world_xy(*quad);
    ASSERT_EQ(xy.size(), 6u);
    double max_x = 0, max_y = 0;
    for (auto [x, y] : xy) max_x = std::max(max_x, x), max_y = std::max(max_y, y);
    EXPECT_EQ(max_x, c.w);
    EXPECT_EQ(max_y, c.h);
  }
}

TEST_F(VisualTest, TheBuiltQuadTakesTheOptionsAndJoinsTheDefaultBatcher) {
  auto tex = texture(8, 8);
  auto tint = calvane::Color::create(1, 0, 0, 1);
  // Every option is copied to the built quad, whose id is the name plus '.visual' and whose
  // transform is a child of the visual's transform.
  auto v = Entity::create<Visual>(rt::Record::make({{"name", "lamp"},
                                                    {"texture", tex},
                                                    {"color", tint},
                                                    {"depth", 4},
                                                    {"group", 2},
                                                    {"visible", false}}));
  auto& g = *v->geometry;
  EXPECT_EQ(g.id, "lamp.visual");
  EXPECT_EQ(g.transform->id, "lamp.visual.transform");
  EXPECT_EQ(g.get_texture(), tex);
  EXPECT_EQ(g.color, tint);
  EXPECT_EQ(g.get_depth(), 4);
  EXPECT_EQ(g.get_group(), 2);
  EXPECT_FALSE(g.visible);
  EXPECT_TRUE(in_batcher(g, renderer->batcher));
  EXPECT_EQ(g.transform->get_parent(), v->transform);
}

TEST_F(VisualTest, GeometryOptionsChooseWhatIsBuiltAndWhere) {
  auto other = renderer->create_batcher(rt::Record::make({{"name", "ui"}}));
  // no_geometry builds nothing and never runs the creation hook.
  auto v = Entity::create<ProbeVisual>(rt::Record::make({{"no_geometry", true}}));
  EXPECT_FALSE(v->geometry);
  EXPECT_EQ(v->created, 0);
  // With nothing to mirror into, every setter only stores.
  EXPECT_EQ(v->set_depth(3), 3);
  EXPECT_FALSE(v->set_visible(false));
  EXPECT_EQ(v->set_group(5), 5);
  EXPECT_EQ(v->depth, 3);
  EXPECT_EQ(v->group, 5);

  // no_batcher_add builds the quad and runs the hook, but keeps the quad out of every batcher.
  auto loose = Entity::create<ProbeVisual>(rt::Record::make({{"no_batcher_add", true}}));
  ASSERT_TRUE(loose->geometry);
  EXPECT_EQ(loose->created, 1);
  EXPECT_FALSE(loose->geometry->added);
  EXPECT_TRUE(loose->geometry->batchers.empty());

  // The batcher option chooses where the quad goes, in place of the renderer's default batcher.
  auto placed = Entity::create<Visual>(rt::Record::make({{"batcher", other}}));
  EXPECT_TRUE(in_batcher(*placed->geometry, other));
  EXPECT_FALSE(in_batcher(*placed->geometry, renderer->batcher));
}

TEST_F(VisualTest, AHandedInGeometryTakesTheVisualsStateButKeepsItsTextureAndShader) {
  auto own_texture = texture(4, 4, "own.png");
  auto own_color = calvane::Color::create(0, 1, 0, 1);
  auto handed =
      calvane::geometry::QuadGeometry::create(rt::Record::make({{"w", 5},
                                                                {"h", 5},
                                                                {"texture", own_texture},
                                                                {"color", own_color},
                                                                {"depth", 9},
                                                                {"group", 7},
                                                                {"visible", false},
                                                                {"batcher", renderer->batcher}}));
  // The handed-in geometry is used as it is: it is renamed and reparented, and its colour, depth,
  // group and visibility are replaced with the visual's (0, 0, visible). Its own texture stays
  // over the option's, and no creation hook runs.
  auto v = Entity::create<ProbeVisual>(rt::Record::make(
      {{"name", "sign"}, {"geometry", handed}, {"texture", texture(16, 16, "visual.png")}}));
  EXPECT_EQ(v->geometry, handed);
  EXPECT_EQ(v->created, 0);
  EXPECT_EQ(handed->id, "sign.visual");
  EXPECT_EQ(handed->transform->id, "sign.visual.transform");
  EXPECT_EQ(handed->color, v->color);
  EXPECT_EQ(handed->get_group(), 0);
  EXPECT_EQ(handed->get_depth(), 0);
  EXPECT_TRUE(handed->visible);
  EXPECT_EQ(handed->get_texture(), own_texture);
  EXPECT_EQ(handed->transform->get_parent(), v->transform);
}

TEST_F(VisualTest, SetGeometryKeepsTheSameAndDropsTheOld) {
  auto v = Entity::create<Visual>(rt::Record::make());
  auto first = v->geometry;
  auto first_transform = first->transform;
  // Setting the current geometry again changes nothing: it is not dropped, stays in the batcher
  // and keeps its transform.
  v->set_geometry(first);
  EXPECT_FALSE(first->dropped);
  EXPECT_TRUE(in_batcher(*first, renderer->batcher));
  EXPECT_EQ(first->transform, first_transform);

  auto second = calvane::geometry::QuadGeometry::create(rt::Record::make({{"w", 2}, {"h", 2}}));
  // A new geometry drops the old one from the batcher and is parented to the visual's transform.
  v->set_geometry(second);
  EXPECT_TRUE(first->dropped);
  EXPECT_FALSE(in_batcher(*first, renderer->batcher));
  EXPECT_EQ(second->transform->get_parent(), v->transform);
}

TEST_F(VisualTest, ChangingASizeComponentInPlaceRunsSetSize) {
  auto v = Entity::create<ProbeVisual>(rt::Record::make());
  v->sizes_seen.clear();
  auto size = v->size;
  size->x = 0;  // a plain store announces nothing
  // set_x and set_y each announce the change, and set_size receives the whole vector, so x is 20
  // both times.
  size->set_x(20);
  size->set_y(30);
  EXPECT_EQ(v->sizes_seen, (std::vector<double>{20, 20}));
  // A replaced size vector is listened to instead.
  auto next = calvane::Vector::create(1, 1);
  v->set_size(next);
  // Clearing here leaves only what the later set_x causes.
  v->sizes_seen.clear();
  next->set_x(5);
  EXPECT_EQ(v->sizes_seen, (std::vector<double>{5}));
}

TEST_F(VisualTest, ASizeVectorThatOutlivesItsVisualCallsNothing) {
  auto shared = calvane::Vector::create(10, 10);
  {
    // no_scene keeps the visual out of the scene, so the shared vector outlives it once it is
    // destroyed and out of scope.
    auto v = Entity::create<Visual>(rt::Record::make({{"size", shared}, {"no_scene", true}}));
    v->destroy();
  }
  shared->set_x(12);  // the freed visual's listener is inert
  EXPECT_EQ(shared->x, 12);
}

TEST_F(VisualTest, RotationZIsKeptInRadiansAndOnlySetByItsSetters) {
  // rotation_z is given in degrees and kept in radians, degrees times the factor shown; the
  // quaternion's z for 90 degrees about z is sin(45 degrees).
  auto v = Entity::create<Visual>(rt::Record::make({{"rotation_z", 45}}));
  EXPECT_DOUBLE_EQ(v->radians, 45 * 0.017453292519943278);
  EXPECT_EQ(v->set_rotation_z(90), 90);
  EXPECT_EQ(v->radians, 90 * 0.017453292519943278);
  EXPECT_DOUBLE_EQ(v->get_rotation_z(), 90);
  EXPECT_NEAR(v->_rotation_euler->z, M_PI / 2, 1e-12);
  EXPECT_NEAR(v->get_rotation()->z, std::sin(M_PI / 4), 1e-12);

  // Through the transform: the Euler angles and quaternion follow, `radians` does not.
  auto q = calvane::Quaternion::create();
  q->setFromEuler(*calvane::Vector::create(0, 0, 0.5));
  // set_rotation copies the quaternion into the visual's own, which is a different object, and
  // updates the Euler angles; radians keeps the last value given through the rotation_z setter.
  v->set_rotation(q);
  EXPECT_EQ(v->radians, 90 * 0.017453292519943278);
  EXPECT_NEAR(v->_rotation_euler->z, 0.5, 1e-12);
  EXPECT_NEAR(v->_rotation_quat->z, q->z, 1e-15);
  EXPECT_NE(v->_rotation_quat, q);
}

TEST_F(VisualTest, TheGeometryFollowsTheEntityAndItsParents) {
  auto parent = Entity::create(rt::Record::make({{"pos", calvane::Vector::create(100, 0)}}));
  // With size 10 and position (5, 7) the smallest vertex is at (5, 7); under a parent at (100, 0)
  // it moves to (105, 7), and a later change to the visual's position shows at once.
  auto v = Entity::create<Visual>(rt::Record::make(
      {{"size", calvane::Vector::create(10, 10)}, {"pos", calvane::Vector::create(5, 7)}}));
  auto min_xy = [&] {
    auto xy = world_xy(*v->geometry);
    double x = 1e9, y = 1e9;
    for (auto [a, b] : xy) x = std::min(x, a), y = std::min(y, b);
    return std::pair<double, double>(x, y);
  };
  EXPECT_EQ(min_xy(), (std::pair<double, double>(5, 7)));
  v->set_parent(parent);
  EXPECT_EQ(v->geometry->transform->get_parent(), v->transform);
  EXPECT_EQ(min_xy(), (std::pair<double, double>(105, 7)));
  v->get_pos()->set_x(6);
  EXPECT_EQ(min_xy(), (std::pair<double, double>(106, 7)));
  parent->destroy();
}

TEST_F(VisualTest, SettersMirrorIntoTheGeometry) {
  auto v = Entity::create<Visual>(rt::Record::make());
  auto& g = *v->geometry;
  auto tex = texture(2, 2);
  auto clip = calvane::Rectangle::create(1, 2, 3, 4);
  // Each setter is mirrored into the quad, and clearing the clip rectangle also turns clipping
  // off.
  v->set_depth(2.5);
  v->set_group(3);
  v->set_visible(false);
  v->set_texture(tex);
  v->set_locked(true);
  v->set_clip_rect(clip);
  EXPECT_EQ(g.get_depth(), 2.5);
  EXPECT_EQ(g.get_group(), 3);
  EXPECT_FALSE(g.visible);
  EXPECT_EQ(g.get_texture(), tex);
  EXPECT_TRUE(g.locked);
  EXPECT_EQ(g.get_clip_rect(), clip);
  EXPECT_TRUE(g.get_clip());
  v->set_clip_rect(nullptr);
  EXPECT_FALSE(g.get_clip());
}

TEST_F(VisualTest, AColourSetAfterNoneIsStoredButNotShown) {
  auto v = Entity::create<Visual>(rt::Record::make());
  // Once the colour is null, the next colour is kept on the visual only; the colour after that
  // reaches the quad and each of its vertices.
  v->set_color(nullptr);
  EXPECT_EQ(v->geometry->color, nullptr);
  auto red = calvane::Color::create(1, 0, 0, 1);
  EXPECT_EQ(v->set_color(red), red);
  EXPECT_EQ(v->geometry->color, nullptr);
  // Once a colour is held again, the next one reaches the geometry and its corners.
  auto blue = calvane::Color::create(0, 0, 1, 1);
  v->set_color(blue);
  EXPECT_EQ(v->geometry->color, blue);
  for (const auto& vert : v->geometry->vertices) EXPECT_EQ(vert->color, blue);
}

TEST_F(VisualTest, DestroyDropsTheGeometryAndClearsTheReferences) {
  // With and without a batcher, destroy drops the geometry, clears its transform, clears the
  // visual's geometry and texture, and takes the visual out of the scene.
  for (bool in_batcher_at_all : {true, false}) {
    SCOPED_TRACE(in_batcher_at_all);
    auto options = rt::Record::make({{"texture", texture(4, 4)}});
    if (!in_batcher_at_all) options->set("no_batcher_add", true);
    auto v = Entity::create<Visual>(options);
    auto g = v->geometry;
    v->destroy();
    EXPECT_TRUE(g->dropped);
    EXPECT_FALSE(g->transform);
    EXPECT_FALSE(in_batcher(*g, renderer->batcher));
    EXPECT_FALSE(v->geometry);
    EXPECT_FALSE(v->texture);
    EXPECT_EQ(scene->get(v->name), nullptr);
  }
  // Neither round leaves anything in the default batcher.
  EXPECT_EQ(renderer->batcher->geometry->size(), 0);
}

TEST_F(VisualTest, AVisualLetGoWithoutDestroyLeavesTheBatcher) {
  std::weak_ptr<calvane::geometry::Geometry> g;
  {
    // Without destroy, letting the only handle go is enough to take the quad out of the batcher
    // and free it.
    auto v = Entity::create<Visual>(rt::Record::make({{"no_scene", true}}));
    g = v->geometry;
    EXPECT_EQ(renderer->batcher->geometry->size(), 1);
  }
  EXPECT_EQ(renderer->batcher->geometry->size(), 0);
  EXPECT_TRUE(g.expired());
}

TEST_F(VisualTest, ByNamePropertiesRunTheSettersAndPlainFieldsOnlyStore) {
  auto v = Entity::create<Visual>(rt::Record::make());
  auto& g = *v->geometry;
  // A set by name runs the setter by default, so depth reaches the quad; Access::Plain writes the
  // field only and leaves the quad at 6.
  ASSERT_TRUE(rt::set(*v, "depth", rt::Value(6)));
  EXPECT_EQ(g.get_depth(), 6);
  ASSERT_TRUE(rt::set(*v, "depth", rt::Value(8), rt::Access::Plain));
  EXPECT_EQ(v->depth, 8);
  EXPECT_EQ(g.get_depth(), 6);

  // Setting rotation_z by name updates radians too: 180 degrees is pi.
  rt::set(*v, "rotation_z", rt::Value(180));
  EXPECT_DOUBLE_EQ(rt::get(*v, "rotation_z").to_number(), 180);
  EXPECT_NEAR(rt::get(*v, "radians").to_number(), M_PI, 1e-12);
  rt::set(*v, "visible", rt::Value(false));
  EXPECT_FALSE(g.visible);
  rt::set(*v, "group", rt::Value(4));
  EXPECT_EQ(g.get_group(), 4);
  EXPECT_EQ(rt::get(*v, "size").object_as<calvane::Vector>(), v->size);

  // After register_types, vesk.Visual is registered with Entity's type table as its base.
  vesk::register_types();
  const auto* info = rt::ClassRegistry::instance().find("vesk.Visual");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->base, &Entity::type_table());
}

TEST_F(VisualTest, ATweenByNameMovesAVisualThroughItsSetters) {
  using vesk::tween::Actuate;
  using vesk::tween::actuators::SimpleActuator;
  double now = 0;
  // The clock is overridden so the tween's progress depends only on now.
  rt::Clock::set_override([&now] { return now; });
  auto v = Entity::create<Visual>(rt::Record::make());
  // With linear easing over one second, both values are halfway at 0.5 s (45 degrees and depth 5)
  // and at their targets by 1.5 s.
  Actuate::tween(rt::Value(v), 1, rt::Value(rt::Record::make({{"rotation_z", 90}, {"depth", 10}})))
      ->ease(vesk::tween::easing::Linear::get_easeNone());
  now = 0.5;
  SimpleActuator::on_internal_update(1.0 / 60);
  EXPECT_NEAR(v->get_rotation_z(), 45, 1e-9);
  EXPECT_EQ(v->geometry->get_depth(), 5);
  now = 1.5;
  SimpleActuator::on_internal_update(1.0 / 60);
  EXPECT_NEAR(v->get_rotation_z(), 90, 1e-9);
  EXPECT_NEAR(v->get_rotation()->z, std::sin(M_PI / 4), 1e-12);
  EXPECT_EQ(v->geometry->get_depth(), 10);
  // Tweens, actuator statics and the clock override are reset so that no later test sees them.
  Actuate::reset();
  SimpleActuator::reset_statics();
  rt::Clock::clear_override();
}

// Sprites in a started scene, moved every frame as a game moves them: what the batcher would
// draw follows every move, whatever listens and whatever changes on the way.
TEST_F(VisualTest, AMovedSpriteInASceneIsDrawnWhereItWasMoved) {
  enum Change { none, component, component_comes_and_goes, geometry_replaced, moved_parent, listener };
  struct Case {
    const char* what;
    Change change;
  } cases[] = {
      {"no components", none},
      {"a component", component},
      {"a component added and removed mid-frame", component_comes_and_goes},
      {"the geometry replaced", geometry_replaced},
      {"a child of a moved parent", moved_parent},
      {"a listener on the position", listener},
  };
  for (const auto& c : cases) {
    auto parent = Entity::create();
    // With centered false the sprite's corner sits at its position, so the smallest vertex equals
    // the position.
    auto s = Entity::create<vesk::Sprite>(rt::Record::make(
        {{"size", calvane::Vector::create(8, 8)}, {"centered", false}, {"name", c.what}}));
    if (c.change == component) s->add(std::make_shared<vesk::Component>());
    if (c.change == moved_parent) s->set_parent(parent);
    int heard = 0;
    if (c.change == listener)
      s->transform->listen_pos(
          calvane::Transform::VectorHandler([&heard](const calvane::VectorPtr&) { ++heard; }));
    scene->init();
    for (int frame = 1; frame <= 3; ++frame) {
      if (c.change == component_comes_and_goes) {
        // A component named c is added in frame 2 and removed in frame 3, in between updates.
        if (frame == 2) s->add(std::make_shared<vesk::Component>(rt::Record::make({{"name", "c"}})));
        if (frame == 3) s->remove("c");
      }
      // The replacement quad in frame 2 goes into the same batcher, and the check reads whichever
      // geometry the sprite holds at that point.
      if (c.change == geometry_replaced && frame == 2)
        s->set_geometry(calvane::geometry::QuadGeometry::create(
            rt::Record::make({{"w", 8}, {"h", 8}, {"batcher", rt::Value(renderer->batcher)}})));
      // Each frame moves the sprite to 10 and 20 times the frame number and the parent to 100
      // times it; only the moved_parent case adds the parent's x.
      s->get_pos()->set_xy(10 * frame, 20 * frame);
      parent->get_pos()->set_xy(100 * frame, 0);
      scene->update(1.0 / 60);
      const double dx = c.change == moved_parent ? 100 * frame : 0;
      auto xy = world_xy(*s->geometry);
      double x = 1e9, y = 1e9;
      for (auto [a, b] : xy) x = std::min(x, a), y = std::min(y, b);
      EXPECT_EQ(x, 10 * frame + dx) << c.what << ", frame " << frame;
      EXPECT_EQ(y, 20 * frame) << c.what << ", frame " << frame;
    }
    if (c.change == listener) EXPECT_EQ(heard, 6);  // x, then y, every frame
    // The scene is emptied and the parent destroyed, so the next case starts with neither.
    scene->empty();
    parent->destroy();
  }
}
