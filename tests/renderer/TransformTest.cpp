#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "renderer/RegisterTypes.h"
#include "renderer/math/Error.h"
#include "renderer/math/Matrix.h"
#include "renderer/math/Quaternion.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Spatial.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

using calvane::Matrix;
using calvane::Quaternion;
using calvane::Spatial;
using calvane::Transform;
using calvane::TransformPtr;
using calvane::Vector;
using calvane::VectorPtr;

namespace {
// A handler log shared by several transforms: each entry names the list and the transform.
struct Log {
  std::vector<std::string> entries;
  Transform::TransformHandler on(const std::string& what) {
    return [this, what](Transform&) { entries.push_back(what); };
  }
  void follow(Transform& t, const std::string& label) {
    t.listen_dirty(on(label + ".dirty"));
    t.listen(on(label + ".clean"));
    t.listen_pos([this, label](const VectorPtr&) { entries.push_back(label + ".pos"); });
    t.listen_origin([this, label](const VectorPtr&) { entries.push_back(label + ".origin"); });
    t.listen_parent([this, label](const TransformPtr& p) {
      entries.push_back(label + ".parent=" + (p ? p->name : "null"));
    });
  }
};
void expect_maps(Transform& t, double x, double y, double z, double ex, double ey, double ez) {
  Vector p(x, y, z);
  p.transform(*t.get_world()->matrix);
  EXPECT_NEAR(p.x, ex, 1e-12);
  EXPECT_NEAR(p.y, ey, 1e-12);
  EXPECT_NEAR(p.z, ez, 1e-12);
}
TransformPtr named(const char* name) {
  auto t = Transform::create();
  t->name = name;
  return t;
}
}  // namespace

TEST(Transform, NewTransformDefaultsAndUniqueIds) {
  auto t = Transform::create();
  EXPECT_EQ(t->name, "transform");
  EXPECT_EQ(t->toString(), "Transform (transform)");
  EXPECT_TRUE(t->dirty);
  EXPECT_EQ(t->get_parent(), nullptr);
  EXPECT_TRUE(t->origin->equals(Vector(0, 0, 0, 0)));
  EXPECT_EQ(t->_clean_handlers, nullptr);
  std::set<std::string> ids;
  for (int i = 0; i < 2000; ++i) ids.insert(Transform::create()->id);
  EXPECT_EQ(ids.size(), 2000u);
  EXPECT_FALSE(ids.count(""));
}

TEST(Transform, HandlerListsRegisterRemoveAndWalk) {
  Transform t;
  int calls = 0;
  Transform::TransformHandler h = [&](Transform&) { ++calls; };
  EXPECT_FALSE(t.unlisten_pos([](const VectorPtr&) {}));
  t.listen_dirty(h);
  t.listen_dirty(h);
  t.set_dirty(true);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(t.unlisten_dirty(h));
  t.set_dirty(true);
  EXPECT_EQ(calls, 3) << "already dirty still notifies";
  t.set_dirty(false);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(t.unlisten_dirty([](Transform&) {}));

  // a handler removing itself makes the next one miss this walk; one added runs in it
  Transform u;
  std::vector<std::string> order;
  Transform::TransformHandler self_removing = [&](Transform& x) {
    order.push_back("a");
    x.unlisten_dirty(self_removing);
    x.listen_dirty([&](Transform&) { order.push_back("late"); });
  };
  u.listen_dirty(self_removing);
  u.listen_dirty([&](Transform&) { order.push_back("b"); });
  u.set_dirty(true);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "late"}));
}

// A walk stops at the first handler that ends the transform or takes its list away, whatever
// comes in the list's place (a new list, made at once, is likely to take the freed one's address).
TEST(Transform, AWalkStopsWhenItsListOrTransformGoes) {
  struct Case {
    const char* name;
    std::function<void(TransformPtr&)> act;
    bool then_walked_again;  // the second handler runs on a later walk
  };
  const std::vector<Case> cases = {
      {"list dropped", [](TransformPtr& t) { t->_dirty_handlers = nullptr; }, false},
      {"list replaced by a new one",
       [](TransformPtr& t) {
         t->_dirty_handlers = nullptr;
         t->listen_dirty([](Transform&) {});
       },
       false},
      {"list replaced by name",
       [](TransformPtr& t) {
         rt::set(*t, "_dirty_handlers", rt::Value::array({}), rt::Access::Plain);
       },
       false},
      {"transform destroyed", [](TransformPtr& t) { t->destroy(); }, false},
      {"transform freed", [](TransformPtr& t) { t.reset(); }, false},
      {"list left as it was", [](TransformPtr&) {}, true},
  };
  for (const Case& c : cases) {
    auto t = named("t");
    int second = 0;
    bool acted = false;
    Transform* raw = t.get();
    raw->listen_dirty([&](Transform&) {
      if (acted) return;
      acted = true;
      c.act(t);
    });
    raw->listen_dirty([&](Transform&) { ++second; });
    raw->set_dirty(true);
    EXPECT_EQ(second, c.then_walked_again ? 1 : 0) << c.name;
    if (t && t->_dirty_handlers) {
      t->set_dirty(true);
      EXPECT_EQ(second, c.then_walked_again ? 2 : 0) << c.name << ": the next walk";
    }
  }
}

// A move tells the dirty handlers, then the position handlers: a transform freed by the first
// walk tells no one after it, and its setters return without touching it.
TEST(Transform, AMoveStopsOnceADirtyHandlerFreesItsTransform) {
  auto t = named("t");
  auto pos = t->get_pos();
  int told = 0;
  t->listen_dirty([&](Transform&) { t.reset(); });
  t->listen_pos([&](const VectorPtr&) { ++told; });
  pos->set_x(3);
  EXPECT_EQ(t, nullptr);
  EXPECT_EQ(told, 0);

  auto u = named("u");
  std::weak_ptr<Transform> watch = u;
  u->listen_dirty([&](Transform&) { u.reset(); });
  Transform* raw = u.get();
  EXPECT_EQ(raw->set_origin(Vector::create(1, 1)), nullptr);
  EXPECT_TRUE(watch.expired());
}

// Whatever the dirty list holds (nothing, a list made and emptied, a handler that cleans,
// leaves, or arrives between two moves), each move runs the dirty handlers it finds first and
// then the position handlers, and leaves `dirty` as the last of them set it.
TEST(Transform, EachMoveRunsTheDirtyHandlersItFindsThenThePositionHandlers) {
  using Entries = std::vector<std::string>;
  struct Case {
    const char* name;
    std::function<void(Transform&, Entries&)> setup;
    Entries told;
    bool dirty_after;
  };
  const Case cases[] = {
      {"no dirty list", [](Transform&, Entries&) {}, {"pos 1", "pos 2"}, true},
      {"a dirty list made and emptied",
       [](Transform& t, Entries&) {
         Transform::TransformHandler h = [](Transform&) {};
         t.listen_dirty(h);
         t.unlisten_dirty(h);
       },
       {"pos 1", "pos 2"},
       true},
      {"a dirty handler that cleans the flag",
       [](Transform& t, Entries& log) {
         t.listen_dirty([&log](Transform& x) {
           log.push_back("dirty");
           x.dirty = false;
         });
       },
       {"dirty", "pos 1", "dirty", "pos 2"},
       false},
      {"a dirty handler that leaves during the first move",
       [](Transform& t, Entries& log) {
         auto self = std::make_shared<Transform::TransformHandler>();
         *self = [&log,
                  self_weak = std::weak_ptr<Transform::TransformHandler>(self)](Transform& x) {
           log.push_back("dirty");
           if (auto h = self_weak.lock()) x.unlisten_dirty(*h);
         };
         t.listen_dirty(*self);
         // kept alive by the test's transform through a position handler that never logs
         t.listen_pos([self](const VectorPtr&) {});
       },
       {"dirty", "pos 1", "pos 2"},
       true},
      {"a dirty handler that a position handler adds during the first move",
       [](Transform& t, Entries& log) {
         t.listen_pos([&log, &t, added = false](const VectorPtr&) mutable {
           if (added) return;
           added = true;
           t.listen_dirty([&log](Transform&) { log.push_back("dirty"); });
         });
       },
       {"pos 1", "dirty", "pos 2"},
       true},
  };
  for (const Case& c : cases) {
    auto t = named("t");
    Entries log;
    c.setup(*t, log);
    t->listen_pos([&log](const VectorPtr& v) {
      log.push_back("pos " + std::to_string(static_cast<int>(v->x)));
    });
    for (double x : {1.0, 2.0}) {
      t->get_world();
      ASSERT_FALSE(t->dirty) << c.name;
      t->get_pos()->set_x(x);
    }
    EXPECT_EQ(log, c.told) << c.name;
    EXPECT_EQ(t->dirty, c.dirty_after) << c.name;
  }
}

// A move of the local position reaches the transform, whatever the transform's handlers do
// during it: each handler's argument stays the vector it was told of, a transform (or record)
// let go of tells nobody after that, and a record given another callback or transform tells
// that one. The moved vector is held by the test throughout, as a mover holds it.
TEST(Transform, AMoveReachesTheTransformWhateverItsHandlersDo) {
  using Entries = std::vector<std::string>;
  struct Scene {
    TransformPtr t;
    VectorPtr p = t->get_pos();
    VectorPtr q = Vector::create(7, 7);
    TransformPtr other;
    std::shared_ptr<Spatial> kept;
    bool acted = false;
    Entries log;
    std::string name(const VectorPtr& v) const {
      return v == p ? "p" : v == q ? "q" : "?";
    }
  };
  struct Case {
    const char* name;
    std::function<void(Scene&)> setup;
    Entries told;
    int t_dirty;  // 1 dirty, 0 clean, -1 freed
  };
  const Case cases[] = {
      {"nobody listens", [](Scene&) {}, {}, 1},
      {"a position handler",
       [](Scene& s) {
         s.t->listen_pos([&s](const VectorPtr& v) {
           s.log.push_back(s.name(v) + " " + std::to_string(static_cast<int>(v->x)) + "," +
                           std::to_string(static_cast<int>(v->y)));
         });
       },
       {"p 1,2", "p 1,2"},
       1},
      {"a dirty handler, then a position handler",
       [](Scene& s) {
         s.t->listen_dirty([&s](Transform&) { s.log.push_back("dirty"); });
         s.t->listen_pos([&s](const VectorPtr& v) { s.log.push_back(s.name(v)); });
       },
       {"dirty", "p", "dirty", "p"},
       1},
      {"a handler that replaces the position",
       [](Scene& s) {
         // (the flag lives outside the handler: a handler runs as a copy)
         s.t->listen_pos([&s](const VectorPtr& v) {
           s.log.push_back(s.name(v));
           if (s.acted) return;
           s.acted = true;
           s.t->set_pos(s.q);
           s.log.push_back("then " + s.name(v));
         });
       },
       {"p", "q", "then p", "q"},
       1},
      {"a handler that removes the next one",
       [](Scene& s) {
         auto next = std::make_shared<Transform::VectorHandler>(
             [&s](const VectorPtr&) { s.log.push_back("next"); });
         s.t->listen_pos([&s, next](const VectorPtr&) {
           s.log.push_back("first");
           s.t->unlisten_pos(*next);
         });
         s.t->listen_pos(*next);
       },
       {"first", "first"},
       1},
      {"a handler that frees the transform",
       [](Scene& s) {
         s.t->listen_pos([&s](const VectorPtr& v) {
           s.log.push_back(s.name(v));
           s.t.reset();
         });
         s.t->listen_pos([&s](const VectorPtr&) { s.log.push_back("after"); });
       },
       {"p"},
       -1},
      {"a handler that frees the transform while its record is held",
       [](Scene& s) {
         s.kept = s.t->local;
         s.t->listen_pos([&s](const VectorPtr& v) {
           s.log.push_back(s.name(v));
           s.t.reset();
         });
       },
       {"p"},
       -1},
      {"the record's callback replaced",
       [](Scene& s) {
         s.t->local->pos_changed = [&s](const VectorPtr& v) {
           s.log.push_back("callback " + s.name(v));
         };
         s.t->listen_pos([&s](const VectorPtr&) { s.log.push_back("pos"); });
       },
       {"callback p", "callback p"},
       0},
      {"the record taken by another transform",
       [](Scene& s) {
         s.other = named("other");
         s.other->get_world();
         s.other->set_local(s.t->local);
         s.other->get_world();
         s.other->listen_pos([&s](const VectorPtr& v) { s.log.push_back("other " + s.name(v)); });
         s.t->listen_pos([&s](const VectorPtr&) { s.log.push_back("t"); });
       },
       {"other p", "other p"},
       0},
  };
  for (const Case& c : cases) {
    Scene s{named("t")};
    c.setup(s);
    if (s.t) s.t->get_world();
    if (s.t) ASSERT_FALSE(s.t->dirty) << c.name;
    s.p->set_xy(1, 2);
    EXPECT_EQ(s.log, c.told) << c.name;
    EXPECT_EQ(s.t ? int{s.t->dirty} : -1, c.t_dirty) << c.name;
    if (s.other) EXPECT_TRUE(s.other->dirty) << c.name;
  }
}

TEST(Transform, UnlistenFindsANewBindingOfTheSameMethod) {
  struct Follower {
    int seen = 0;
    void on_clean(Transform&) { ++seen; }
  } f;
  Transform t;
  t.listen(Transform::TransformHandler::bind<&Follower::on_clean>(&f));
  EXPECT_TRUE(t.unlisten(Transform::TransformHandler::bind<&Follower::on_clean>(&f)));
  t.get_world();
  EXPECT_EQ(f.seen, 0);
}

TEST(Transform, ParentLinksAndTheirNotifications) {
  auto p = named("p"), q = named("q"), child = named("c");
  Log log;
  log.follow(*child, "c");
  child->set_parent(p);
  child->set_parent(p);
  ASSERT_EQ(p->_clean_handlers->size(), 1u);
  log.entries.clear();
  child->set_parent(q);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"c.dirty", "c.parent=q"}));
  EXPECT_EQ(p->_clean_handlers->size(), 0u);
  EXPECT_EQ(q->_clean_handlers->size(), 1u);
  log.entries.clear();
  child->set_parent(nullptr);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"c.dirty", "c.parent=null"}));
}

TEST(Transform, ParentCyclesAreRefused) {
  auto a = named("a"), b = named("b"), c = named("c");
  b->set_parent(a);
  c->set_parent(b);
  for (const TransformPtr& bad : {a, b, c}) {
    EXPECT_THROW(bad == a ? a->set_parent(c) : bad->set_parent(bad), calvane::Error);
  }
  try {
    a->set_parent(c);
  } catch (const calvane::Error& e) {
    EXPECT_NE(std::string(e.what()).find("cannot be placed under itself"), std::string::npos);
  }
  EXPECT_EQ(a->get_parent(), nullptr) << "nothing changed";
  EXPECT_THROW(rt::set(*a, "parent", rt::Value(c), rt::Access::Plain), calvane::Error);
  expect_maps(*c, 1, 2, 3, 1, 2, 3);
}

TEST(Transform, OriginLocalAndWorldSetters) {
  Transform t;
  Log log;
  log.follow(t, "t");
  auto v = Vector::create(1, 1, 0);
  t.set_origin(v);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"t.dirty", "t.origin"}));
  t.get_world();
  log.entries.clear();
  v->set_x(5);
  EXPECT_TRUE(log.entries.empty()) << "the origin is not listened to";

  calvane::SpatialPtr former = t.local;
  t.get_world();
  log.entries.clear();
  t.set_local(Spatial::create());
  EXPECT_EQ(log.entries, std::vector<std::string>{"t.dirty"});
  t.get_world();
  log.entries.clear();
  former->pos->set_x(3);
  EXPECT_TRUE(t.dirty) << "the former local still reaches the transform";
  bool was = t.dirty;
  t.set_world(nullptr);
  EXPECT_EQ(t.dirty, was);
}

TEST(Transform, PositionChangeOrderAndIgnoredLocal) {
  auto parent = named("p"), child = named("c");
  child->set_parent(parent);
  parent->get_world();
  child->get_world();
  Log log;
  log.follow(*parent, "p");
  log.follow(*child, "c");
  parent->get_pos()->set_x(4);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"p.dirty", "p.pos"}));
  log.entries.clear();
  child->get_world();
  // the child's own handler was registered on the parent's clean list first
  EXPECT_EQ(log.entries, (std::vector<std::string>{"c.dirty", "p.clean", "c.clean"}));

  log.entries.clear();
  parent->get_world();
  parent->local->ignore_listeners = true;
  auto v = Vector::create(1, 2, 3);
  parent->set_pos(v);
  EXPECT_EQ(parent->get_pos(), v);
  EXPECT_FALSE(parent->dirty);
  EXPECT_TRUE(log.entries.empty());
}

TEST(Transform, WorldMatrixComposition) {
  struct Case {
    const char* name;
    Vector pos, origin, scale;
    double angle_z;
    double in[3], out[3];
  };
  Case cases[] = {
      {"identity", Vector(), Vector(), Vector(1, 1, 1), 0, {1, 2, 3}, {1, 2, 3}},
      {"origin lands on pos",
       Vector(10, 20),
       Vector(5, 5),
       Vector(1, 1, 1),
       0,
       {5, 5, 0},
       {10, 20, 0}},
      {"zero point", Vector(10, 20), Vector(5, 5), Vector(1, 1, 1), 0, {0, 0, 0}, {5, 15, 0}},
      {"scale after rotation, along parent axes",
       Vector(),
       Vector(),
       Vector(2, 1, 1),
       M_PI / 2,
       {1, 0, 0},
       {0, 1, 0}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform t;
    int cleans = 0;
    t.listen([&](Transform&) { ++cleans; });
    t.get_pos()->copy_from(c.pos);
    t.get_origin()->copy_from(c.origin);
    t.get_scale()->copy_from(c.scale);
    t.get_rotation()->setFromAxisAngle(Vector(0, 0, 1), c.angle_z);
    expect_maps(t, c.in[0], c.in[1], c.in[2], c.out[0], c.out[1], c.out[2]);
    EXPECT_FALSE(t.dirty);
    t.get_world();
    EXPECT_EQ(cleans, 1) << "a clean transform is not recomputed";
  }
}

TEST(Transform, ChildFollowsParentAndMatrixObjects) {
  auto parent = named("p"), child = named("c");
  child->set_parent(parent);
  parent->get_pos()->set_xyz(100, 0, 0);
  child->get_pos()->set_xyz(1, 2, 0);
  expect_maps(*child, 0, 0, 0, 101, 2, 0);
  Matrix expected;
  expected.multiplyMatrices(*parent->get_world()->matrix, *child->local->matrix);
  EXPECT_EQ(child->get_world()->matrix->elements, expected.elements);

  calvane::MatrixPtr root_matrix = parent->world->matrix, child_matrix = child->world->matrix;
  auto local_floats = parent->local->floats().view();
  auto child_floats = child->world->floats();
  parent->get_pos()->set_x(200);
  expect_maps(*child, 0, 0, 0, 201, 2, 0);
  EXPECT_EQ(child_floats[12], 101) << "a held float copy is not written";
  EXPECT_EQ(child->world->floats()[12], 201);
  EXPECT_NE(parent->world->matrix, root_matrix) << "a root gets a new world matrix";
  EXPECT_EQ(child->world->matrix, child_matrix) << "a child's is written in place";
  EXPECT_EQ(parent->local->floats().view(), local_floats);
  EXPECT_EQ(parent->local->matrix->at(12), 200);
}

// The local matrix is L = T(pos) x S x R x T(-origin) built step by step with the matrix
// operations, to the bit (signs of zero included), whatever shortcut the cleaning takes.
TEST(Transform, LocalMatrixIsTheStepwiseCompositionToTheBit) {
  struct Case {
    double pos[3], rot[4], scale[3], origin[3];
  };
  const double nz = -0.0;
  const Case cases[] = {
      {{3, 4, 5}, {0, 0, 0, 1}, {1, 1, 1}, {0, 0, 0}},
      {{nz, 0, -7.25}, {0, 0, 0, 1}, {1, 1, 1}, {0, 0, 0}},
      {{1e300, -1e-300, nz}, {0, 0, 0, 1}, {1, 1, 1}, {0, 0, 0}},
      {{nz, nz, nz}, {nz, 0, 0, 1}, {1, 1, 1}, {nz, 0, 0}},
      {{2, 3, 0}, {0, 0, 0, 1}, {1, 1, 2}, {0, 0, 0}},
      {{2, 3, 0}, {0, 0, 0.6, 0.8}, {2, 3, 1}, {4, 5, 0}},
      {{NAN, 1, 0}, {0, 0, 0, 1}, {1, 1, 1}, {0, 0, 0}},
      {{INFINITY, 1, 0}, {0, 0, 0, 1}, {1, 1, 1}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    Transform t;
    t.get_world();
    t.get_rotation()->set(c.rot[0], c.rot[1], c.rot[2], c.rot[3]);
    t.get_scale()->set_xyz(c.scale[0], c.scale[1], c.scale[2]);
    t.get_origin()->set_xyz(c.origin[0], c.origin[1], c.origin[2]);
    t.get_pos()->set_xyz(c.pos[0], c.pos[1], c.pos[2]);
    t.get_world();

    Matrix rotation, undo, expected;
    rotation.makeRotationFromQuaternion(*t.get_rotation());
    undo.makeTranslation(-c.origin[0], -c.origin[1], -c.origin[2]);
    expected.makeTranslation(c.origin[0], c.origin[1], c.origin[2]);
    expected.scale(*t.get_scale());
    expected.multiply(rotation);
    expected.setPosition(*t.get_pos());
    expected.multiply(undo);
    const calvane::MatrixElements *got = &t.local->matrix->elements, *want = &expected.elements;
    for (const auto& [label, a, b] :
         {std::tuple{"local", got, want}, {"world", &t.world->matrix->elements, want},
          {"rotation", &t._rotation_matrix->elements, &rotation.elements},
          {"origin undo", &t._origin_undo_matrix->elements, &undo.elements}}) {
      ASSERT_EQ(a->size(), 16u);
      for (size_t i = 0; i < 16; ++i) {
        const double x = (*a)[i], y = (*b)[i];
        EXPECT_TRUE((x == y && std::signbit(x) == std::signbit(y)) || (x != x && y != y))
            << label << " element " << i << ": " << x << " vs " << y << " at pos " << c.pos[0];
      }
    }
    const double px = t._pos_matrix->at(12);
    EXPECT_TRUE(px == c.pos[0] || (px != px && c.pos[0] != c.pos[0])) << px;
  }
}

// A root's world matrix and float copy are renewed after each cleaning; when nobody else holds
// them they are written where they are, and what a holder kept never changes under it.
TEST(Transform, RootWorldRenewalKeepsWhatOthersHold) {
  auto t = named("t");
  t->get_rotation()->setFromAxisAngle(Vector(0, 0, 1), 0.5);
  t->get_scale()->set_xyz(2, 3, 1);
  t->get_pos()->set_xyz(10, 20, 0);
  t->get_world();
  for (double x : {11.0, 12.0}) {
    t->get_pos()->set_x(x);
    const auto& w = *t->get_world();
    EXPECT_EQ(w.matrix->elements, t->local->matrix->elements);
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(w.floats()[i], static_cast<float>(w.matrix->at(i))) << "element " << i;
    EXPECT_EQ(w.matrix->constructed_floats()[0], 1) << "a fresh copy's own float array is the identity";
    EXPECT_EQ(w.matrix->constructed_floats()[12], 0);
  }
  calvane::MatrixPtr held_matrix = t->world->matrix;
  auto held_floats = t->world->floats();
  const auto before = held_matrix->elements;
  t->get_pos()->set_x(13);
  t->get_world();
  EXPECT_NE(t->world->matrix, held_matrix);
  EXPECT_EQ(held_matrix->elements, before);
  EXPECT_EQ(held_floats[12], 12);
  EXPECT_EQ(t->world->floats()[12], 13);
}

// The world's float copy is made when it is read, not at each cleaning; whatever happens
// between the cleaning and the read, it holds what the cleaning's matrix held.
TEST(Transform, WorldFloatCopyHoldsTheCleaningsMatrix) {
  calvane::register_types();
  using Floats = zerv::api::buffers::Float32Array;
  struct Case {
    const char* name;
    bool child;
    // runs after the cleaning at x = 7, before the float copy is read
    std::function<void(Transform&)> meanwhile;
    // element 12 of the copy then read: 7 (the cleaning's), or another value; -1 for no copy
    double want12;
  };
  const Case cases[] = {
      {"read at once", false, [](Transform&) {}, 7},
      {"child, read at once", true, [](Transform&) {}, 57},
      {"cleaned twice before the read", false,
       [](Transform& t) {
         t.get_pos()->set_x(8);
         t.get_world();
       },
       8},
      {"matrix written in place after the cleaning", false,
       [](Transform& t) { t.world->matrix->put(12, 99); }, 7},
      {"child's matrix written in place after the cleaning", true,
       [](Transform& t) { t.world->matrix->put(12, 99); }, 57},
      {"moved but not cleaned", false, [](Transform& t) { t.get_pos()->set_x(9); }, 7},
      {"a matrix set from outside", false,
       [](Transform& t) {
         auto m = Matrix::create();
         m->makeTranslation(3, 0, 0);
         t.world->set_matrix(m);
       },
       3},
      {"a copy written by name", false,
       [](Transform& t) {
         const Floats written{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 0, 0, 1};
         rt::set(*t.world, "floats", rt::Value(written.view()));
       },
       4},
      {"a copy written as a field", false, [](Transform& t) { t.world->set_floats({}); }, -1},
      {"world record destroyed", false, [](Transform& t) { t.world->destroy(); }, -1},
  };
  for (const Case& c : cases) {
    auto parent = named("parent"), t = named("t");
    parent->get_pos()->set_x(50);
    if (c.child) t->set_parent(parent);
    t->get_world();
    const Floats before = t->world->floats();  // held: the next copy cannot go into it
    t->get_pos()->set_x(7);
    t->get_world();
    c.meanwhile(*t);
    auto spatial = t->world;
    const Floats got = spatial->floats();
    if (c.want12 < 0) {
      EXPECT_FALSE(got) << c.name;
      continue;
    }
    ASSERT_EQ(got.length(), 16) << c.name;
    EXPECT_EQ(got[12], c.want12) << c.name;
    EXPECT_EQ(got[0], 1) << c.name;
    EXPECT_NE(got.view(), before.view()) << c.name << ": a held copy is never written";
    EXPECT_EQ(before[12], c.child ? 50 : 0) << c.name;
    EXPECT_EQ(rt::get(*spatial, "floats").object_as<zerv::api::buffers::ArrayBufferView>(),
              got.view())
        << c.name << ": by name reads the same copy";
  }
}

// Read after each cleaning, the copy is written where it is once nobody else holds it, and a
// world matrix with more than sixteen elements still gets a copy of all of them.
TEST(Transform, WorldFloatCopyReusedWhenSoleAndWholeWhenLong) {
  auto parent = named("parent"), t = named("t");
  t->set_parent(parent);
  t->get_world();
  const auto* first = t->world->floats().view().get();
  for (double x : {1.0, 2.0}) {
    t->get_pos()->set_x(x);
    t->get_world();
    EXPECT_EQ(t->world->floats().view().get(), first);
    EXPECT_EQ(t->world->floats()[12], x);
  }
  std::vector<double> long_list(20, 0.0);
  t->world->matrix->fromArray(long_list);
  t->get_pos()->set_x(3);
  t->get_world();
  EXPECT_EQ(t->world->floats().length(), 20);
  EXPECT_EQ(t->world->floats()[12], 3);
}

// Code of others that runs inside a cleaning may let go of the last owner of the transform
// being cleaned; the cleaning still ends (under the sanitizers: without touching freed memory).
TEST(Transform, ACleaningOutlivesItsLastOwnerLettingGo) {
  struct Case {
    const char* name;
    bool child;
    bool decompose;
  };
  for (const Case& c : {Case{"the parent's clean handler", true, false},
                        Case{"the world's position callback", false, true},
                        Case{"both", true, true}}) {
    auto parent = named("parent");
    auto t = named("t");
    std::weak_ptr<Transform> watch = t;
    Transform* raw = t.get();
    bool let_go = false;
    auto drop = [&] {
      if (!let_go) t.reset();
      let_go = true;
    };
    if (c.child) {
      t->set_parent(parent);
      parent->listen([&](Transform&) { drop(); });
    }
    if (c.decompose) {
      t->world->auto_decompose = true;
      t->world->pos_changed = [&](const VectorPtr&) { drop(); };
    }
    int cleans = 0;
    raw->listen([&](Transform& cleaned) {
      ++cleans;
      EXPECT_FALSE(cleaned.dirty) << c.name;
    });
    raw->get_pos()->set_x(4);
    raw->clean();
    EXPECT_TRUE(let_go) << c.name;
    EXPECT_EQ(cleans, 1) << c.name;
    EXPECT_TRUE(watch.expired()) << c.name << ": freed once the cleaning let go of it";
  }
}

TEST(Transform, ThreeLevelsReachOneLevelPerRead) {
  auto a = named("a"), b = named("b"), c = named("c");
  b->set_parent(a);
  c->set_parent(b);
  c->get_world();
  a->get_pos()->set_x(10);
  expect_maps(*c, 0, 0, 0, 0, 0, 0);  // only c and b are looked at: the stale placement
  b->get_world();                     // cleans a, which marks b, which is cleaned
  expect_maps(*c, 0, 0, 0, 10, 0, 0);
}

TEST(Transform, AutoDecomposeFollowsTheWorld) {
  Transform t;
  VectorPtr initial = t.world->pos;
  t.get_pos()->set_x(5);
  t.get_world();
  EXPECT_EQ(t.world->pos, initial);
  int calls = 0;
  t.world->pos_changed = [&](const VectorPtr&) { ++calls; };
  t.world->auto_decompose = true;
  t.get_pos()->set_x(7);
  t.get_world();
  EXPECT_EQ(t.world->pos->x, 7);
  EXPECT_EQ(calls, 1);
}

TEST(Transform, CleanHandlersSeeFreshWorldAndMayDirtyAgain) {
  Transform t;
  int reads = 0;
  t.listen([&](Transform& x) {
    if (++reads == 1) {
      EXPECT_EQ(x.get_world()->matrix->at(12), 3);
      x.get_pos()->set_x(4);
    }
  });
  t.get_pos()->set_x(3);
  t.get_world();
  EXPECT_TRUE(t.dirty);
  EXPECT_EQ(t.get_world()->matrix->at(12), 4);
}

TEST(Transform, DestroyTearsDown) {
  auto parent = named("p"), t = named("t");
  t->set_parent(parent);
  t->destroy();
  EXPECT_EQ(t->get_world(), nullptr);
  EXPECT_TRUE(t->dirty);
  EXPECT_EQ(parent->_clean_handlers->size(), 0u);
  EXPECT_EQ(t->get_parent(), parent);
  EXPECT_THROW(t->get_pos(), calvane::Error);
}

TEST(Transform, DestroyedOrFreedParentCleansAsNoParent) {
  auto parent = named("p"), child = named("c");
  parent->get_pos()->set_x(50);
  child->set_parent(parent);
  child->get_pos()->set_x(1);
  parent->destroy();
  expect_maps(*child, 0, 0, 0, 1, 0, 0);

  auto other = named("o");
  child->set_parent(other);
  other.reset();  // freed without destroy
  child->get_pos()->set_x(2);
  expect_maps(*child, 0, 0, 0, 2, 0, 0);
}

TEST(Transform, NullPartsGiveAClearError) {
  struct Case {
    const char* what;
    std::function<void(Transform&)> spoil;
  };
  const std::vector<Case> cases = {
      {"origin", [](Transform& t) { t.set_origin(nullptr); }},
      {"position", [](Transform& t) { t.set_pos(nullptr); }},
      {"rotation", [](Transform& t) { t.set_rotation(nullptr); }},
      {"scale", [](Transform& t) { t.set_scale(nullptr); }},
  };
  for (const Case& c : cases) {
    Transform t;
    c.spoil(t);
    try {
      t.get_world();
      ADD_FAILURE() << c.what;
    } catch (const calvane::Error& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string("Transform (transform) cannot be cleaned: its ") + c.what + " is null");
    }
    EXPECT_FALSE(t._cleaning) << "a refused cleaning can be retried";
  }
}

TEST(Transform, ByNameDirtyAndLists) {
  calvane::register_types();
  auto t = std::static_pointer_cast<Transform>(
      rt::ClassRegistry::instance().create("calvane.Transform"));
  int calls = 0;
  rt::Value handler(rt::Function([&](const rt::Args& a) {
    EXPECT_EQ(a[0].object_as<Transform>(), t);
    ++calls;
    return rt::Value();
  }));
  rt::call(*t, "listen_dirty", {handler});
  rt::set(*t, "dirty", rt::Value(true), rt::Access::Property);
  rt::set(*t, "dirty", rt::Value(true), rt::Access::Plain);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(rt::call(*t, "unlisten_dirty", {handler}).as_bool());
  EXPECT_EQ(rt::get(*t, "_dirty_handlers").as_array()->size(), 0u);
  rt::set(*t, "world", rt::Value(), rt::Access::Plain);
  t->set_world(Spatial::create());
  EXPECT_TRUE(rt::get(*t, "dirty").as_bool());
  EXPECT_NE(rt::get(*t, "world", rt::Access::Property).object_as<Spatial>(), nullptr);
  EXPECT_FALSE(t->dirty) << "reading world as a property cleans";
  auto fields = rt::fields_of(*t);
  EXPECT_EQ(fields.front(), "id");
  EXPECT_EQ(fields.size(), 23u);
}

namespace {
struct Placement {
  const char* name;
  double pos[3], axis_angle_z, scale[3], origin[3];
};
void place(Transform& t, const Placement& p) {
  t.get_rotation()->setFromAxisAngle(Vector(0, 0, 1), p.axis_angle_z);
  t.get_scale()->set_xyz(p.scale[0], p.scale[1], p.scale[2]);
  t.get_origin()->set_xyz(p.origin[0], p.origin[1], p.origin[2]);
  t.get_pos()->set_xyz(p.pos[0], p.pos[1], p.pos[2]);
}

// The world by the rules alone, from the parts as they are now: L = T(pos) x S x R x T(-origin)
// step by step, then the parent's world times L, all on matrices of its own.
std::vector<double> world_by_the_rules(Transform& t) {
  Matrix rotation, undo, local;
  rotation.makeRotationFromQuaternion(*t.get_rotation());
  const Vector& o = *t.get_origin();
  undo.makeTranslation(-o.x, -o.y, -o.z);
  local.makeTranslation(o.x, o.y, o.z);
  local.scale(*t.get_scale());
  local.multiply(rotation);
  local.setPosition(*t.get_pos());
  local.multiply(undo);
  TransformPtr p = t.get_parent();
  if (!p) return local.elements;
  Matrix parent_world, world;
  parent_world.fromArray(world_by_the_rules(*p));
  world.multiplyMatrices(parent_world, local);
  return world.elements;
}

void expect_same_bits(const std::vector<double>& got, const std::vector<double>& want,
                      const std::string& label) {
  ASSERT_EQ(got.size(), want.size()) << label;
  for (size_t i = 0; i < got.size(); ++i) {
    const double x = got[i], y = want[i];
    EXPECT_TRUE((x == y && std::signbit(x) == std::signbit(y)) || (x != x && y != y))
        << label << ", element " << i << ": " << x << " against " << y;
  }
}

void expect_world_by_the_rules(Transform& t, const std::string& label) {
  const auto& world = *t.get_world();
  EXPECT_FALSE(t.dirty) << label;
  expect_same_bits(world.matrix->elements, world_by_the_rules(t), label);
  for (int i = 0; i < 16; ++i) {
    const float f = world.floats()[i], want = static_cast<float>(world.matrix->at(i));
    EXPECT_TRUE(f == want || (f != f && want != want)) << label << ", float " << i;
  }
}

const double nz = -0.0;
// Parents: plain ones (one placed at -0, which a pass-through must not turn into +0),
// transformed ones, and ones whose world holds what an identity product does not give back.
const Placement parents[] = {
    {"plain parent", {30, 40, 0}, 0, {1, 1, 1}, {0, 0, 0}},
    {"plain parent at -0", {nz, 5, nz}, 0, {1, 1, 1}, {0, 0, 0}},
    {"rotated parent", {30, 40, 0}, 0.7, {1, 1, 1}, {0, 0, 0}},
    {"scaled parent with origin", {30, 40, 0}, 0, {2, 3, 1}, {4, 4, 0}},
    {"mirrored parent", {30, 40, 0}, 0, {-1, 1, 1}, {0, 0, 0}},
    {"parent at infinity", {INFINITY, 1, 0}, 0, {1, 1, 1}, {0, 0, 0}},
    {"parent at NaN", {NAN, 1, 0}, 0, {1, 1, 1}, {0, 0, 0}},
};
// Children: at the parent's own place (identity local part) and otherwise.
const Placement children[] = {
    {"child at the parent's place", {0, 0, 0}, 0, {1, 1, 1}, {0, 0, 0}},
    {"child at -0", {nz, 0, 0}, 0, {1, 1, 1}, {0, 0, 0}},
    {"moved child", {2, 1, 0}, 0, {1, 1, 1}, {0, 0, 0}},
    {"rotated child", {0, 0, 0}, 0.3, {1, 1, 1}, {0, 0, 0}},
    {"child with origin", {0, 0, 0}, 0, {1, 1, 1}, {1, 2, 0}},
};
}  // namespace

// Whatever shortcut a cleaning takes (a plain root's translation written directly, a child at
// its parent's place taking the parent's world), the world is the rules' result to the bit.
TEST(Transform, EveryPlacementCleansToTheRulesResult) {
  for (const Placement& pp : parents) {
    for (const Placement& cp : children) {
      const std::string label = std::string(pp.name) + ", " + cp.name;
      auto parent = named("p"), child = named("c");
      child->set_parent(parent);
      place(*parent, pp);
      place(*child, cp);
      expect_world_by_the_rules(*child, label);
      expect_world_by_the_rules(*parent, label + " (the parent)");
      parent->get_pos()->set_xy(pp.pos[0] + 1, pp.pos[1]);  // a move, as a sprite moves
      expect_world_by_the_rules(*child, label + ", after the parent moved");
      EXPECT_NE(child->world->matrix, parent->world->matrix) << label;
    }
  }
}

// One pair through a life of changes: the parent moved and replaced, placements turned from
// plain to rotated and back, the parent's world held by someone else, listeners on the
// position; after each step the worlds are the rules' and the listeners saw what they saw
// before any shortcut existed.
TEST(Transform, PlacementChangesKeepWorldsAndNotifications) {
  auto parent = named("p"), other = named("o"), grand = named("g"), child = named("c");
  child->set_parent(parent);
  Log log;
  log.follow(*parent, "p");
  log.follow(*child, "c");
  int pos_calls = 0;
  parent->listen_pos([&](const VectorPtr& v) {
    ++pos_calls;
    EXPECT_EQ(v, parent->get_pos());
  });
  const Placement rotated = {"", {5, 6, 0}, 0.5, {2, 2, 1}, {1, 1, 0}};
  const Placement plain = {"", {7, 8, 0}, 0, {1, 1, 1}, {0, 0, 0}};
  calvane::MatrixPtr held;
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"parent moved", [&] { parent->get_pos()->set_xy(10, 20); }},
      {"parent moved again", [&] { parent->get_pos()->set_xy(11, 21); }},
      {"parent rotated", [&] { place(*parent, rotated); }},
      {"parent plain again", [&] { place(*parent, plain); }},
      {"child rotated", [&] { place(*child, rotated); }},
      {"child back at the parent's place",
       [&] {
         place(*child, {"", {0, 0, 0}, 0, {1, 1, 1}, {0, 0, 0}});
       }},
      {"parent's world held elsewhere",
       [&] {
         held = parent->get_world()->matrix;
         parent->get_pos()->set_x(3);
       }},
      {"parent replaced",
       [&] {
         other->get_pos()->set_xy(-4, 9);
         child->set_parent(other);
       }},
      {"new parent moved", [&] { other->get_pos()->set_xy(-5, 9); }},
      {"new parent placed under a rotated one",
       [&] {
         other->set_parent(grand);
         place(*grand, rotated);
         other->get_world();  // a read reaches one level up
       }},
      {"new parent back at the root", [&] { other->set_parent(nullptr); }},
  };
  for (const auto& [label, step] : steps) {
    step();
    expect_world_by_the_rules(*child, label);
  }
  EXPECT_EQ(child->get_world()->matrix->at(12), -5);
  EXPECT_GT(pos_calls, 0);

  // A move of the parent, then the batcher's read of the child: the same calls in the same
  // order as ever.
  log.entries.clear();
  other->get_pos()->set_xy(1, 2);
  parent->get_pos()->set_xy(1, 2);  // no longer the child's parent: the child stays clean
  child->get_world();
  EXPECT_EQ(log.entries, (std::vector<std::string>{"p.dirty", "p.pos", "p.dirty", "p.pos",
                                                   "c.dirty", "c.clean"}));
  EXPECT_FALSE(child->dirty);
  EXPECT_TRUE(parent->dirty);
  EXPECT_FALSE(other->dirty);
}

namespace {
// A parent at (30, 40) whose cleaned world matrix then holds `value` in element i, a child at
// its place, and the full product P x I that the child's world is to hold.
struct ChildAtParentsPlace {
  TransformPtr parent = named("p"), child = named("c");
  std::vector<double> want;
  ChildAtParentsPlace(double value, int i) {
    child->set_parent(parent);
    parent->get_pos()->set_xy(30, 40);
    parent->get_world();
    parent->world->matrix->elements[i] = value;
    Matrix identity, product;
    product.multiplyMatrices(*parent->world->matrix, identity);
    want = product.elements;
  }
};
}  // namespace

// A child at its parent's place takes the parent's world as it stands when that equals the
// product with its identity local matrix: whatever the parent's world holds, in any entry, the
// child's world is that product to the bit. The parent is a clean root here, its world written
// in place, so nothing but the child's cleaning decides what the child gets.
TEST(Transform, AChildAtItsParentsPlaceGetsTheFullProductOfAnyParentWorld) {
  const double denormal = std::numeric_limits<double>::denorm_min();
  const double smallest = std::numeric_limits<double>::min();
  const std::pair<const char*, double> values[] = {
      {"+0", 0.0},
      {"-0", -0.0},
      {"-1", -1.0},
      {"NaN", std::numeric_limits<double>::quiet_NaN()},
      {"-NaN", -std::numeric_limits<double>::quiet_NaN()},
      {"inf", std::numeric_limits<double>::infinity()},
      {"-inf", -std::numeric_limits<double>::infinity()},
      {"denormal", denormal},
      {"-denormal", -denormal},
      {"smallest normal", smallest},
      {"-smallest normal", -smallest},
      {"largest", std::numeric_limits<double>::max()},
  };
  for (const auto& [name, value] : values) {
    for (int i = 0; i < 16; ++i) {
      const std::string label = std::string(name) + " in element " + std::to_string(i);
      ChildAtParentsPlace at(value, i);
      auto &parent = at.parent, &child = at.child;
      expect_same_bits(child->get_world()->matrix->elements, at.want, label);
      // and again once the child has been cleaned (the copy's second round)
      child->get_pos()->set_x(0);
      expect_same_bits(child->get_world()->matrix->elements, at.want, label + ", again");
      EXPECT_FALSE(parent->dirty) << label;
    }
  }
}

// A child's read finds its parent once; when the parent's own cleaning runs code first, that
// code may change what the child hangs under, and the child is cleaned under what it finds
// after. The parent seen last is then followed wherever the link goes.
TEST(Transform, AChildIsCleanedUnderTheParentItHasOnceThePathIsClear) {
  struct Case {
    const char* name;
    // Run from the parent's clean handler, once; gives the parent the child ends under.
    std::function<TransformPtr(TransformPtr& parent, Transform& child, const TransformPtr& other)>
        during;
  };
  const std::vector<Case> cases = {
      {"nothing", [](TransformPtr& p, Transform&, const TransformPtr&) { return p; }},
      {"child re-parented",
       [](TransformPtr&, Transform& c, const TransformPtr& o) {
         c.set_parent(o);
         return o;
       }},
      {"child made a root",
       [](TransformPtr&, Transform& c, const TransformPtr&) {
         c.set_parent(nullptr);
         return TransformPtr();
       }},
      {"link written by name",
       [](TransformPtr&, Transform& c, const TransformPtr& o) {
         rt::set(c, "parent", rt::Value(o), rt::Access::Plain);
         return o;
       }},
      {"parent destroyed",
       [](TransformPtr& p, Transform&, const TransformPtr&) {
         p->destroy();
         return TransformPtr();
       }},
      {"parent let go by its last owner",
       [](TransformPtr& p, Transform&, const TransformPtr&) {
         p.reset();
         return TransformPtr();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto parent = named("p"), child = named("c"), other = named("o");
    other->get_pos()->set_xy(100, 0);
    child->set_parent(parent);
    child->get_pos()->set_xy(1, 2);
    child->get_world();
    TransformPtr expected;
    bool ran = false;
    parent->listen([&](Transform&) {
      if (ran) return;
      ran = true;
      expected = c.during(parent, *child, other);
    });
    std::weak_ptr<Transform> watch = parent;
    parent->get_pos()->set_xy(30, 40);  // dirty: the child's read cleans it first
    child->get_world();
    ASSERT_TRUE(ran) << c.name;
    expect_maps(*child, 0, 0, 0, (expected ? expected->get_pos()->x : 0) + 1,
                (expected ? expected->get_pos()->y : 0) + 2, 0);
    EXPECT_FALSE(child->dirty) << c.name;
    // The child is cleaned under the parent it ended under, and only that one, from then on.
    if (expected) expected->get_pos()->set_xy(7, 8);
    if (auto p = watch.lock(); p && p != expected && !p->_destroying) p->get_pos()->set_xy(-50, 0);
    child->set_dirty(true);  // a link written by name tells the child of nothing
    expect_maps(*child, 0, 0, 0, (expected ? 7 : 0) + 1, (expected ? 8 : 0) + 2, 0);
  }
}

// A parent's cleaning tells its children on its clean list. Whatever a child's dirty handler
// does to the parent, the list or the other children, the walk goes on or stops as any walk
// does: children after it are told only while the list and the parent stay.
TEST(Transform, ACleaningTellsItsChildrenWhateverTheirDirtyHandlersDo) {
  struct Case {
    const char* name;
    // run by the second child's dirty handler, once
    std::function<void(TransformPtr& parent, std::vector<TransformPtr>& children)> act;
    // which children are dirty afterwards, and whether the plain handler behind them ran
    std::vector<bool> dirty;
    bool plain_told;
  };
  auto other = named("other");
  const std::vector<Case> cases = {
      {"nothing", [](TransformPtr&, std::vector<TransformPtr>&) {}, {true, true, true, true},
       true},
      {"the parent's list dropped",
       [](TransformPtr& p, std::vector<TransformPtr>&) { p->_clean_handlers = nullptr; },
       {true, true, false, false}, false},
      {"the parent destroyed", [](TransformPtr& p, std::vector<TransformPtr>&) { p->destroy(); },
       {true, true, false, false}, false},
      {"the parent freed", [](TransformPtr& p, std::vector<TransformPtr>&) { p.reset(); },
       {true, true, false, false}, false},
      // the third child's handler leaves the list: the fourth moves into its place, which the
      // walk visits next
      {"the next child re-parented",
       [&other](TransformPtr&, std::vector<TransformPtr>& c) { c[2]->set_parent(other); },
       {true, true, true, true}, true},
      {"the next child freed",
       [](TransformPtr&, std::vector<TransformPtr>& c) { c[2].reset(); },
       {true, true, false, true}, true},
      {"this child re-parented: the next one moves into its place and misses the walk",
       [&other](TransformPtr&, std::vector<TransformPtr>& c) { c[1]->set_parent(other); },
       {true, true, false, true}, true},
  };
  for (const Case& c : cases) {
    auto parent = named("p");
    std::vector<TransformPtr> children;
    for (const char* n : {"c0", "c1", "c2", "c3"}) {
      children.push_back(named(n));
      children.back()->set_parent(parent);
    }
    int plain = 0;
    parent->listen([&](Transform&) { ++plain; });
    for (auto& child : children) child->get_world();
    plain = 0;
    bool acted = false;
    children[1]->listen_dirty([&](Transform&) {
      if (acted) return;
      acted = true;
      c.act(parent, children);
    });
    ASSERT_FALSE(children[1]->dirty) << c.name;
    parent->get_pos()->set_x(5);
    parent->clean();
    EXPECT_TRUE(acted) << c.name;
    for (size_t i = 0; i < children.size(); ++i)
      if (children[i]) EXPECT_EQ(children[i]->dirty, c.dirty[i]) << c.name << ", child " << i;
    EXPECT_EQ(plain, c.plain_told ? 1 : 0) << c.name;
  }
}

// A clean list copied onto another transform keeps the children's handlers: a child freed
// since is skipped, and the others are told as before.
TEST(Transform, ACopiedCleanListSkipsAChildFreedSince) {
  auto parent = named("p"), other = named("other");
  auto gone = named("gone"), kept = named("kept");
  gone->set_parent(parent);
  kept->set_parent(parent);
  other->_clean_handlers =
      std::make_shared<rt::HandlerList<Transform&>>(*parent->_clean_handlers);
  kept->get_world();
  gone.reset();
  int plain = 0;
  other->listen([&](Transform&) { ++plain; });
  other->propagate_clean();
  EXPECT_TRUE(kept->dirty);
  EXPECT_EQ(plain, 1);
  EXPECT_EQ(other->_clean_handlers->size(), 3u);
}

// A child at its parent's place whose world matrix is another matrix of the cleaning (the
// parent's world, or its own local matrix, which the cleaning makes the identity first) gets
// the full product written into that object, and its float copy holds that product.
TEST(Transform, AChildAtItsParentsPlaceSharingItsWorldMatrixGetsTheProduct) {
  const double values[] = {2.5, -0.0, std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
  const std::pair<const char*, calvane::MatrixPtr (*)(ChildAtParentsPlace&)> shared[] = {
      {"the parent's world",
       [](ChildAtParentsPlace& at) { return at.parent->world->matrix.ptr(); }},
      {"its own local matrix",
       [](ChildAtParentsPlace& at) { return at.child->local->matrix.ptr(); }},
  };
  for (const auto& [whose, matrix_of] : shared) {
    for (double value : values) {
      for (int i : {0, 5, 12, 15}) {
        const std::string label = std::string("sharing ") + whose + ", " +
                                  std::to_string(value) + " in element " + std::to_string(i);
        ChildAtParentsPlace at(value, i);
        auto& child = at.child;
        const calvane::MatrixPtr target = matrix_of(at);
        child->world->matrix = target;
        child->dirty = true;
        const auto& got = child->get_world()->matrix;
        EXPECT_EQ(got, target) << label;
        expect_same_bits(got->elements, at.want, label);
        const auto& floats = child->world->floats();
        for (int k = 0; k < 16; ++k) {
          const float f = static_cast<float>(at.want[k]), got = floats[k];
          EXPECT_EQ(std::memcmp(&got, &f, sizeof f), 0) << label << ", float " << k;
        }
      }
    }
  }
}

namespace {
// The scratch and local matrices as the stepwise composition leaves them, to the bit.
void expect_local_side_by_the_rules(Transform& t, const std::string& label) {
  const Vector& pos = *t.get_pos();
  const Vector& o = *t.get_origin();
  Matrix at_pos, rotation, undo, local;
  at_pos.makeTranslation(pos.x, pos.y, pos.z);
  rotation.makeRotationFromQuaternion(*t.get_rotation());
  undo.makeTranslation(-o.x, -o.y, -o.z);
  local.makeTranslation(o.x, o.y, o.z);
  local.scale(*t.get_scale());
  local.multiply(rotation);
  local.setPosition(pos);
  local.multiply(undo);
  expect_same_bits(t._pos_matrix->elements, at_pos.elements, label + ", position matrix");
  expect_same_bits(t._rotation_matrix->elements, rotation.elements, label + ", rotation matrix");
  expect_same_bits(t._origin_undo_matrix->elements, undo.elements, label + ", origin matrix");
  expect_same_bits(t.local->matrix->elements, local.elements, label + ", local matrix");
}

const double subnormal = std::numeric_limits<double>::denorm_min();

// A change between two cleanings of a transform that stays plain or leaves it; several steps
// follow one another, each cleaned and checked.
struct LocalChange {
  const char* name;
  std::vector<std::function<void(Transform&)>> steps;
};

void by_name(rt::Object& o, const char* field, const rt::Value& v, rt::Access mode) {
  ASSERT_TRUE(rt::set(o, field, v, mode)) << field;
}

const LocalChange local_changes[] = {
    {"position by setter", {[](Transform& t) { t.set_pos(Vector::create(3, nz, 0)); }}},
    {"position moved", {[](Transform& t) { t.get_pos()->set_xy(5, subnormal); }}},
    {"position numbers stored",
     {[](Transform& t) { t.get_pos()->x = nz; }, [](Transform& t) { t.get_pos()->z = INFINITY; },
      [](Transform& t) { t.get_pos()->z = 0; }}},
    {"position by name",
     {[](Transform& t) { by_name(*t.get_pos(), "x", rt::Value(NAN), rt::Access::Plain); },
      [](Transform& t) { by_name(*t.get_pos(), "x", rt::Value(2.0), rt::Access::Property); },
      [](Transform& t) { by_name(t, "pos", rt::Value(Vector::create()), rt::Access::Plain); }}},
    {"rotation by setter",
     {[](Transform& t) { t.set_rotation(Quaternion::create(0, 0, 0.6, 0.8)); },
      [](Transform& t) { t.set_rotation(Quaternion::create()); }}},
    {"rotation set",
     {[](Transform& t) { t.get_rotation()->set(0, 0, subnormal, 1); },
      [](Transform& t) { t.get_rotation()->set_z(0); },
      [](Transform& t) { t.get_rotation()->set_w(nz); }}},
    {"rotation numbers stored",
     {[](Transform& t) { t.get_rotation()->z = 0.6; }, [](Transform& t) { t.get_rotation()->z = 0; },
      [](Transform& t) { t.get_rotation()->w = NAN; }, [](Transform& t) { t.get_rotation()->w = 1; },
      [](Transform& t) { t.get_rotation()->x = nz; }}},
    {"rotation by name",
     {[](Transform& t) { by_name(*t.get_rotation(), "w", rt::Value(-1.0), rt::Access::Plain); },
      [](Transform& t) { by_name(*t.get_rotation(), "w", rt::Value(1.0), rt::Access::Property); },
      [](Transform& t) {
        by_name(t, "rotation", rt::Value(Quaternion::create(0, 0, 1, 0)), rt::Access::Plain);
      }}},
    {"rotation replaced, then stored into",
     {[](Transform& t) { t.local->rotation = Quaternion::create(); },
      [](Transform& t) { t.local->rotation->y = INFINITY; },
      [](Transform& t) { t.local->rotation = Quaternion::create(); },
      [](Transform& t) { t.local->rotation->y = subnormal; }}},
    {"scale",
     {[](Transform& t) { t.get_scale()->set_xyz(2, 1, 1); },
      [](Transform& t) { t.get_scale()->x = 1; }, [](Transform& t) { t.get_scale()->y = nz; },
      [](Transform& t) { by_name(*t.get_scale(), "y", rt::Value(1.0), rt::Access::Plain); },
      [](Transform& t) { t.set_scale(Vector::create(1, 1, INFINITY)); },
      [](Transform& t) { t.local->scale = Vector::create(1, 1, 1); },
      [](Transform& t) { t.local->scale->z = -1; }}},
    {"origin",
     {[](Transform& t) { t.set_origin(Vector::create(1, 2, 0)); },
      [](Transform& t) { t.origin->set_xyz(0, 0, 0); }, [](Transform& t) { t.origin->x = nz; },
      [](Transform& t) { t.origin->x = 0; },
      [](Transform& t) { by_name(*t.origin, "y", rt::Value(subnormal), rt::Access::Plain); },
      [](Transform& t) { by_name(t, "origin", rt::Value(Vector::create()), rt::Access::Plain); },
      [](Transform& t) { t.origin->z = NAN; }, [](Transform& t) { t.origin = Vector::create(); },
      [](Transform& t) { t.origin->y = 3; }}},
    {"local record replaced",
     {[](Transform& t) {
        auto l = Spatial::create();
        l->rotation->set(0, 0, 0.6, 0.8);
        t.set_local(l);
      },
      [](Transform& t) { t.local = Spatial::create(); },
      [](Transform& t) { t.local->scale->x = 4; },
      [](Transform& t) { by_name(t, "local", rt::Value(Spatial::create()), rt::Access::Plain); }}},
    {"parent replaced",
     {[](Transform& t) {
        auto p = Transform::create();
        p->get_rotation()->set(0, 0, 0.6, 0.8);
        t.set_parent(p);
        t.get_world();  // cleaned while its new parent lives
      },
      [](Transform& t) { t.set_parent(nullptr); }}},
    {"position and local matrices written",
     {[](Transform& t) { t._pos_matrix->elements[0] = 9; },
      [](Transform& t) { t.local->matrix->elements[5] = nz; },
      [](Transform& t) { t.local->matrix->set_M44(NAN); },
      [](Transform& t) { t.local->matrix->fromArray({1, 2}); },
      [](Transform& t) {
        for (double& e : t._pos_matrix->elements) e = 0;
      },
      [](Transform& t) { t.local->matrix->elements = t._pos_matrix->elements; }}},
    {"scratch and local matrices replaced",
     {[](Transform& t) {
        auto m = Matrix::create();
        m->elements[0] = 5;
        by_name(t, "_pos_matrix", rt::Value(m), rt::Access::Plain);
      },
      [](Transform& t) {
        auto m = Matrix::create();
        m->elements[1] = 5;
        by_name(t, "_rotation_matrix", rt::Value(m), rt::Access::Plain);
      },
      [](Transform& t) {
        auto m = Matrix::create();
        m->elements[13] = 5;
        by_name(t, "_origin_undo_matrix", rt::Value(m), rt::Access::Plain);
      },
      [](Transform& t) { by_name(*t.local, "matrix", rt::Value(Matrix::create()), rt::Access::Plain); },
      [](Transform& t) { t._pos_matrix = t.local->matrix; },
      [](Transform& t) { t._pos_matrix = Matrix::create(); }}},
    {"matrices read by name",
     {[](Transform& t) {
        auto m = rt::get(t, "_pos_matrix", rt::Access::Plain).object_as<Matrix>();
        ASSERT_TRUE(m);
        m->elements[12] = 1;
        rt::get(*t.local, "matrix", rt::Access::Plain).object_as<Matrix>()->set_M41(8);
      }}},
};
}  // namespace

// Whatever a cleaning may keep from the one before (what it found of the local side, what it
// wrote into its matrices), it leaves the numbers the full path leaves, whatever changed in
// between, on a child at its parent's place and on its root parent. Stores that call no
// listener do not dirty the transform: it is dirtied after each step, as anything else might.
TEST(Transform, EveryChangeBetweenTwoCleaningsLeavesTheFullPathsNumbers) {
  for (const LocalChange& change : local_changes) {
    for (const bool on_child : {true, false}) {
      auto parent = named("p"), child = named("c");
      child->set_parent(parent);
      parent->get_pos()->set_xy(30, 40);
      for (double x : {31.0, 32.0}) {  // two cleanings: the second finds the first's work
        parent->get_pos()->set_x(x);
        child->get_world();
      }
      // the child is now taken as it was left, and the parent's rotation, scale and origin, so
      // every change below must be seen by them
      ASSERT_TRUE(child->_local_quiet) << change.name;
      ASSERT_TRUE(parent->_rest_quiet) << change.name;
      Transform& t = on_child ? *child : *parent;
      int step = 0;
      for (const auto& apply : change.steps) {
        const std::string label = std::string(change.name) + (on_child ? ", child" : ", root") +
                                  ", step " + std::to_string(++step);
        apply(t);
        t.set_dirty(true);
        parent->get_pos()->set_x(parent->get_pos()->x + 1);
        expect_world_by_the_rules(*child, label);
        expect_world_by_the_rules(*parent, label + " (the parent)");
        expect_local_side_by_the_rules(t, label);
        // and once more with nothing changed but the parent's place (a record put in place
        // directly is not hooked to the transform: its moves do not dirty it)
        parent->get_pos()->set_x(parent->get_pos()->x + 1);
        t.set_dirty(true);
        expect_world_by_the_rules(*child, label + ", again");
        expect_local_side_by_the_rules(t, label + ", again");
        // and cleaned on its own while its parent is dirty: the parent's cleaning runs inside
        parent->get_pos()->set_x(parent->get_pos()->x + 1);
        parent->set_dirty(true);
        child->set_dirty(true);
        child->clean();
        expect_world_by_the_rules(*child, label + ", under a dirty parent");
        expect_local_side_by_the_rules(t, label + ", under a dirty parent");
      }
    }
  }
}

// A child taken as quiet leaves its flag in the parts it watches; the parts outlive it (held
// elsewhere) and are written after it is gone, and a part goes before the child: neither reaches
// freed memory (the sanitizer build would stop here), and the survivor reads its parts again.
TEST(Transform, PartsWatchedByAQuietChildOutliveItOrGoBeforeIt) {
  auto parent = Transform::create();
  auto child = Transform::create();
  child->set_parent(parent);
  for (double x : {1.0, 2.0, 3.0}) {
    parent->get_pos()->set_x(x);
    child->get_world();
  }
  ASSERT_TRUE(child->_local_quiet);
  const VectorPtr pos = child->get_pos();
  const calvane::MatrixPtr local_matrix = child->local->matrix;
  const calvane::SpatialPtr record = child->local;
  child.reset();
  pos->set_x(4);
  local_matrix->elements[0] = 2;
  record->set_scale(Vector::create(2, 2, 2));

  auto other = Transform::create();
  other->set_parent(parent);
  for (double x : {5.0, 6.0}) {
    parent->get_pos()->set_x(x);
    other->get_world();
  }
  ASSERT_TRUE(other->_local_quiet);
  other->origin = Vector::create(1, 0, 0);  // the former origin goes, marking as it goes
  EXPECT_FALSE(other->_local_quiet);
  parent->get_pos()->set_x(7);
  expect_world_by_the_rules(*other, "a new origin");
}
