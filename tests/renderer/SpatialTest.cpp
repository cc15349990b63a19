#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "renderer/RegisterTypes.h"
#include "renderer/math/Matrix.h"
#include "renderer/math/Quaternion.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Spatial.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

using calvane::Matrix;
using calvane::Quaternion;
using calvane::QuaternionPtr;
using calvane::Spatial;
using calvane::Vector;
using calvane::VectorPtr;

namespace {
// Records the callbacks of a Spatial as "pos", "rotation", "scale" and the objects they got.
struct Calls {
  std::vector<std::string> names;
  std::vector<VectorPtr> positions;
  void hook(Spatial& s) {
    s.pos_changed = [this](const VectorPtr& v) {
      names.push_back("pos");
      positions.push_back(v);
    };
    s.rotation_changed = [this](const QuaternionPtr&) { names.push_back("rotation"); };
    s.scale_changed = [this](const VectorPtr&) { names.push_back("scale"); };
  }
};
}  // namespace

TEST(Spatial, DefaultsAndNoCallbackWhileConstructing) {
  Spatial s;
  EXPECT_TRUE(s.pos->equals(Vector(0, 0, 0, 0)));
  EXPECT_TRUE(s.rotation->equals(Quaternion()));
  EXPECT_TRUE(s.scale->equals(Vector(1, 1, 1, 0)));
  EXPECT_EQ(s.matrix->elements, Matrix().elements);
  ASSERT_EQ(s.floats().length(), 16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(double(s.floats()[i]), Matrix().at(i));
  EXPECT_FALSE(s._setup);
}

TEST(Spatial, EveryComponentNotificationIsOneCallback) {
  Spatial s;
  Calls calls;
  calls.hook(s);
  s.pos->set_x(3);
  EXPECT_EQ(calls.names, std::vector<std::string>{"pos"});
  EXPECT_EQ(calls.positions.back(), s.pos);
  s.pos->set_xyz(1, 2, 3);
  EXPECT_EQ(calls.names.size(), 4u);
  calls.names.clear();
  s.ignore_listeners = true;
  s.pos->set_x(1);
  s.set_pos(Vector::create());
  s.decompose();
  s.propagate_pos(s.pos);
  EXPECT_TRUE(calls.names.empty());
  s.ignore_listeners = false;
  s.pos->set_x(2);
  EXPECT_EQ(calls.names.size(), 1u);
}

TEST(Spatial, ReplacedObjectsStillReportTheCurrentOne) {
  Spatial s;
  Calls calls;
  calls.hook(s);
  VectorPtr v = s.pos, w = Vector::create();
  s.set_pos(w);
  v->set_x(5);
  EXPECT_EQ(calls.positions.back(), w);
  calls.names.clear();
  s.set_pos(nullptr);
  EXPECT_TRUE(calls.names.empty());
  EXPECT_EQ(s.pos, nullptr);
  w->set_x(1);
  EXPECT_TRUE(calls.names.empty());
}

TEST(Spatial, HookingOverwritesAForeignListener) {
  Spatial s;
  Calls calls;
  calls.hook(s);
  int foreign = 0;
  s.pos->listen_y = [&](double) { ++foreign; };
  s.pos->set_y(1);
  EXPECT_EQ(foreign, 1);
  EXPECT_TRUE(calls.names.empty());
  s.set_pos(s.pos);
  calls.names.clear();
  s.pos->set_y(2);
  EXPECT_EQ(foreign, 1);
  EXPECT_EQ(calls.names, std::vector<std::string>{"pos"});
}

TEST(Spatial, SetMatrixRenewsFloatsOnly) {
  Spatial s;
  Calls calls;
  calls.hook(s);
  auto m = Matrix::create();
  m->makeTranslation(1, 2, 3);
  auto before = s.floats().view();
  s.set_matrix(m);
  EXPECT_TRUE(calls.names.empty());
  EXPECT_NE(s.floats().view(), before);
  EXPECT_EQ(double(s.floats()[12]), 1);
  m->makeTranslation(9, 9, 9);
  EXPECT_EQ(double(s.floats()[12]), 1) << "a copy, not a live view";
  EXPECT_TRUE(s.pos->equals(Vector()));
  auto kept = s.floats().view();
  s.set_matrix(nullptr);
  EXPECT_EQ(s.floats().view(), kept) << "a null matrix keeps the previous floats";
}

TEST(Spatial, DecomposeOrderForceAndMirror) {
  Spatial s;
  Calls calls;
  calls.hook(s);
  s.decompose(false);
  EXPECT_TRUE(calls.names.empty());
  calvane::VectorPtr old_pos = s.pos;
  auto m = Matrix::create();
  m->makeScale(-2, 3, 4).setPosition(Vector(1, 2, 3));
  s.set_matrix(m);
  s.decompose();
  EXPECT_EQ(calls.names, (std::vector<std::string>{"pos", "rotation", "scale"}));
  EXPECT_NE(s.pos, old_pos);
  EXPECT_TRUE(s.pos->equals(Vector(1, 2, 3)));
  EXPECT_TRUE(s.scale->equals(Vector(2, 3, 4)));
  s.auto_decompose = true;
  calls.names.clear();
  s.decompose(false);
  EXPECT_EQ(calls.names.size(), 3u);
}

TEST(Spatial, DestroyDropsObjectsAndFormerPartsGoQuiet) {
  Spatial s;
  Calls calls;
  calls.hook(s);
  VectorPtr pos = s.pos;
  s.destroy();
  EXPECT_EQ(s.get_matrix(), nullptr);
  pos->set_x(4);
  EXPECT_TRUE(calls.names.empty());
  s.decompose();  // nothing to take apart, no crash
  EXPECT_EQ(s.pos, nullptr);
}

TEST(Spatial, ListenersOfAFreedSpatialDoNothing) {
  VectorPtr pos;
  {
    auto s = Spatial::create();
    pos = s->pos;
  }
  pos->set_x(1);  // the hooked listener outlives its Spatial harmlessly
  EXPECT_EQ(pos->x, 1);
}

TEST(Spatial, ByNamePropertyHooksPlainDoesNot) {
  calvane::register_types();
  auto s = Spatial::create();
  Calls calls;
  calls.hook(*s);
  auto v = Vector::create();
  rt::set(*s, "pos", rt::Value(v), rt::Access::Property);
  EXPECT_EQ(calls.names.size(), 1u);
  auto w = Vector::create();
  rt::set(*s, "pos", rt::Value(w), rt::Access::Plain);
  EXPECT_EQ(calls.names.size(), 1u);
  EXPECT_FALSE(w->listen_x);
  EXPECT_EQ(s->pos, w);
}

// A vector that a freed record had hooked still holds that record's listeners. A new record made
// at the same address and given the vector must hook it itself, or it would never hear it move.
TEST(Spatial, ARecordAtAFreedRecordsAddressHearsTheVectorsItTakes) {
  calvane::register_types();
  const VectorPtr shared = Vector::create(1, 2, 0);
  alignas(Spatial) unsigned char place[sizeof(Spatial)];
  auto* first = new (place) Spatial;
  first->set_pos(shared);
  first->~Spatial();
  auto* second = new (place) Spatial;
  ASSERT_EQ(static_cast<void*>(first), static_cast<void*>(second));
  Calls calls;
  calls.hook(*second);
  second->set_pos(shared);
  shared->set_x(7);
  EXPECT_EQ(calls.names, (std::vector<std::string>{"pos", "pos"}));
  second->~Spatial();
}

// A vector tells x, y (and z) in a row. Whatever a transform's local record and the handlers
// behind it do, each told component reaches them as it did when every listener was told in turn:
// a position handler hears each component, a handler that silences the vector stops the row,
// and a y listener that is not the record's own hook is told.
TEST(Spatial, EveryComponentOfARowReachesTheTransformsHandlers) {
  using calvane::Transform;
  struct Case {
    const char* name;
    std::function<void(Transform&, int&)> follow;
    int per_xy, per_xyz;
  };
  const std::vector<Case> cases = {
      {"nobody follows", [](Transform&, int&) {}, 0, 0},
      {"a position handler",
       [](Transform& t, int& n) { t.listen_pos([&n](const VectorPtr&) { ++n; }); }, 2, 3},
      {"a dirty handler", [](Transform& t, int& n) { t.listen_dirty([&n](Transform&) { ++n; }); },
       2, 3},
      {"a handler that silences the vector",
       [](Transform& t, int& n) {
         t.listen_pos([&n](const VectorPtr& v) {
           ++n;
           v->ignore_listeners = true;
         });
       },
       1, 1},
      {"a handler that lets go of its list",
       [](Transform& t, int& n) {
         t.listen_pos([&t, &n](const VectorPtr&) {
           ++n;
           t._pos_handlers = nullptr;
         });
       },
       1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool three : {false, true}) {
      auto t = Transform::create();
      int told = 0;
      c.follow(*t, told);
      t->clean();
      const VectorPtr pos = t->get_pos();
      if (three)
        pos->set_xyz(1, 2, 3);
      else
        pos->set_xy(1, 2);
      EXPECT_EQ(told, three ? c.per_xyz : c.per_xy);
      EXPECT_TRUE(t->dirty);
      EXPECT_EQ(pos->x, 1);
      EXPECT_EQ(pos->y, 2);
      pos->ignore_listeners = false;
    }
  }
}

// Listeners taken from other vectors: a y listener that is another record's hook, or the hook of
// a record made at a freed record's address, is told even when x's hook had nothing to tell.
TEST(Spatial, AnotherRecordsHookOnYIsTold) {
  using calvane::Transform;
  auto first = Transform::create();
  auto second = Transform::create();
  int second_told = 0;
  second->listen_pos([&](const VectorPtr&) { ++second_told; });
  const VectorPtr v = Vector::create();
  v->listen_x = first->get_pos()->listen_x;
  v->listen_y = second->get_pos()->listen_y;
  v->set_xy(3, 4);
  EXPECT_EQ(second_told, 1);
  v->listen_z = second->get_pos()->listen_z;
  v->set_xyz(5, 6, 7);
  EXPECT_EQ(second_told, 3);
  v->listen_y = first->get_pos()->listen_y;
  v->set_xyz(5, 6, 7);
  EXPECT_EQ(second_told, 4);

  const VectorPtr shared = Vector::create();
  alignas(Spatial) unsigned char place[sizeof(Spatial)];
  auto* gone = new (place) Spatial;
  gone->set_pos(shared);
  gone->~Spatial();
  auto* next = new (place) Spatial;
  Calls calls;
  calls.hook(*next);
  shared->listen_y = next->pos->listen_y;
  shared->set_xy(1, 2);
  EXPECT_EQ(calls.names, std::vector<std::string>{"pos"});
  EXPECT_EQ(calls.positions.back(), next->pos);
  next->~Spatial();
}
