/*
 * Tests the OpenGL call layer, whose GL_FFI static methods forward to entry points loaded by name
 * through NativeBridge. The GlCallLayer fixture registers a recorder for every entry GL_FFI lists,
 * optionally leaving one out, installs it and reloads every slot, so each call is captured with
 * its converted arguments; TearDown resets the bridge and reloads so later tests do not see the
 * fakes. Other cases cover handle objects, constants, the native entry table, image sizes and
 * registry lookup, and GlTypedEntry swaps in a typed native body for one entry per parameterised
 * case.
 */
#include <gtest/gtest.h>

#include "platform/api/buffers/Float32Array.h"
#include "platform/gl/GL_FFI.h"
#include "tests/platform/PlatformFakes.h"

using namespace zerv::modules::opengl::native;

namespace {

class GlCallLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < GL_FFI::entry_count; ++i) {
      const auto& e = GL_FFI::info(static_cast<GL_FFI::Entry>(i));
      // Each entry is registered under its own name and argument count; skipped is empty unless a
      // subclass sets it before this runs.
      if (e.name != skipped) gl.add(e.name, e.argc);
    }
    gl.install();
    // load_all runs after install so every slot binds to the recorder.
    GL_FFI::load_all();
  }
  void TearDown() override {
    zerv::native::NativeBridge::reset();
    // Reloading after the reset rebinds every slot away from this fixture's recorder before it is
    // destroyed.
    GL_FFI::load_all();
  }
  std::string skipped;
  fakes::EntryRecorder gl;
};

TEST_F(GlCallLayer, ScalarsAndHandlesForwardInOrder) {
  GL_FFI::clearColor(0.25, 0.5, 0.75, 1);
  GL_FFI::clear(GL_FFI::COLOR_BUFFER_BIT);
  GL_FFI::vertexAttribPointer(1, 2, GL_FFI::FLOAT, false, 16, 8);
  GL_FFI::copyTexImage2D(1, 2, 3, 4, 5, 6, 7, 8);
  // A null handle crosses as id 0, as the last two calls show.
  GL_FFI::bindTexture(GL_FFI::TEXTURE_2D, nullptr);
  GL_FFI::useProgram(nullptr);
  ASSERT_EQ(gl.calls.size(), 6u);
  EXPECT_EQ(gl.calls[0].name, "zerv_gl_clear_color");
  EXPECT_EQ(gl.calls[0].args, (rt::Args{0.25, 0.5, 0.75, 1.0}));
  // COLOR_BUFFER_BIT crosses as its integer value.
  EXPECT_EQ(gl.calls[1].args, (rt::Args{16384}));
  EXPECT_EQ(gl.calls[2].name, "zerv_gl_vertex_attrib_pointer");  // MULT: one array, unpacked
  EXPECT_EQ(gl.calls[2].args, (rt::Args{1, 2, 0x1406, false, 16, 8}));
  EXPECT_EQ(gl.calls[3].args.size(), 8u);
  EXPECT_EQ(gl.calls[4].args, (rt::Args{0x0DE1, 0}));
  EXPECT_EQ(gl.calls[5].args, (rt::Args{0}));
}

TEST_F(GlCallLayer, ViewsCrossAsTriples) {
  rt::Value storage(std::string(128, 'x'));
  // An absent view crosses as null with offset and length 0, in the places a view triple would
  // occupy.
  GL_FFI::bufferData(GL_FFI::ARRAY_BUFFER, std::nullopt, GL_FFI::STATIC_DRAW);
  GL_FFI::bufferSubData(GL_FFI::ARRAY_BUFFER, 16, std::nullopt);
  GL_FFI::uniformMatrix4fv(rt::Value(3), false, GLView{storage, 64, 64});
  GL_FFI::uniformMatrix2fv(rt::Value(3), true, GLView{storage, 0, 16});
  GL_FFI::texImage2D(1, 0, 2, 4, 4, 0, 3, 5, GLView{storage, 16, 64});
  EXPECT_EQ(gl.calls[0].args, (rt::Args{0x8892, nullptr, 0, 0, 0x88E4}));
  EXPECT_EQ(gl.calls[1].args, (rt::Args{0x8892, 16, nullptr, 0, 0}));
  // A view crosses as storage, offset, length; both matrix calls share one entry, which receives
  // the dimension after the view, 4 for uniformMatrix4fv and 2 for uniformMatrix2fv.
  EXPECT_EQ(gl.calls[2].name, "zerv_gl_uniform_matrix");
  EXPECT_EQ(gl.calls[2].args, (rt::Args{3, false, storage, 64, 64, 4}));
  EXPECT_EQ(gl.calls[3].args, (rt::Args{3, true, storage, 0, 16, 2}));
  EXPECT_EQ(gl.calls[4].args, (rt::Args{1, 0, 2, 4, 4, 0, 3, 5, storage, 16, 64}));

  // A typed array 64 bytes into its buffer crosses as the whole buffer, 64, 64.
  auto buffer = zerv::api::buffers::ArrayBuffer::_new(256);
  // 16 floats of 4 bytes give the length 64.
  zerv::api::buffers::Float32Array matrix(buffer, 64, 16);
  GL_FFI::uniformMatrix4fv(rt::Value(3), false, matrix);
  EXPECT_EQ(gl.calls[5].args, (rt::Args{3, false, rt::Value(buffer), 64, 64, 4}));
}

TEST_F(GlCallLayer, HandleLifecycle) {
  gl.results["zerv_gl_create_buffer"] = 7;
  gl.results["zerv_gl_is_buffer"] = true;
  auto b = GL_FFI::createBuffer();
  // The entry's result becomes the new handle's id.
  EXPECT_EQ(b->id, 7);
  EXPECT_FALSE(GL_FFI::isBuffer(nullptr));
  EXPECT_TRUE(GL_FFI::isBuffer(b));
  // Deleting passes the old id to the entry point, then invalidates the handle, which sets its id
  // to -1.
  GL_FFI::deleteBuffer(b);
  EXPECT_TRUE(b->invalidated);
  EXPECT_EQ(b->id, -1);
  EXPECT_FALSE(GL_FFI::isBuffer(b));
  // Only the live-handle query reached the entry point: the null and the deleted handle were
  // answered false without a call.
  EXPECT_EQ(gl.count("zerv_gl_is_buffer"), 1u);
  EXPECT_EQ(gl.named("zerv_gl_delete_buffer")[0].args, (rt::Args{7}));
  // A creation whose entry point answers nothing yields id 0.
  EXPECT_EQ(GL_FFI::createTexture()->id, 0);
  EXPECT_EQ(GL_FFI::getError(), 0);
}

TEST_F(GlCallLayer, AttachedShadersAreKeptInAttachOrder) {
  auto p = std::make_shared<GLPO>(1);
  auto s = std::make_shared<GLSO>(2);
  GL_FFI::attachShader(p, s);
  // The list follows attach calls: two attaches of the same shader both remain after one detach.
  GL_FFI::attachShader(p, s);
  GL_FFI::detachShader(p, s);
  ASSERT_EQ(GL_FFI::getAttachedShaders(p).size(), 2u);
  EXPECT_EQ(GL_FFI::getAttachedShaders(p)[1], s);
  EXPECT_EQ(gl.named("zerv_gl_attach_shader")[0].args, (rt::Args{1, 2}));
  EXPECT_TRUE(GL_FFI::getExtension("OES_texture_float").is_null());
}

TEST_F(GlCallLayer, QueriesConvertTheirResults) {
  gl.results["zerv_gl_get_shader_parameter"] = 1;
  gl.results["zerv_gl_version"] = "/ 2.1 / 1.20 / soft / vendor /";
  // The behaviour fills the array passed as the first argument, which getSupportedExtensions then
  // turns into strings.
  gl.behaviours["zerv_gl_get_supported_extensions"] = [](const rt::Args& a) {
    a[0].as_array()->push_back(rt::Value("GL_ARB_one"));
    return rt::Value();
  };
  auto s = std::make_shared<GLSO>(4);
  EXPECT_EQ(GL_FFI::getShaderParameter(s, GL_FFI::COMPILE_STATUS), 1);
  EXPECT_EQ(GL_FFI::versionString(), "/ 2.1 / 1.20 / soft / vendor /");
  EXPECT_EQ(GL_FFI::getSupportedExtensions(), std::vector<std::string>{"GL_ARB_one"});
  EXPECT_FALSE(GL_FFI::isEnabled(GL_FFI::BLEND));
  // Entries with no configured result convert to false and to null.
  EXPECT_TRUE(GL_FFI::getUniformLocation(std::make_shared<GLPO>(1), "u").is_null());
}

class GlMissingEntry : public GlCallLayer {
 protected:
  void SetUp() override {
    // skipped must be set before the base SetUp registers the entries.
    skipped = "zerv_gl_clear";
    GlCallLayer::SetUp();
  }
};

TEST_F(GlMissingEntry, LoadingCompletesAndTheCallRaises) {
  // load_all completes with one slot left null rather than failing, and the other slots still
  // load.
  EXPECT_TRUE(GL_FFI::slot(GL_FFI::Entry::zerv_gl_clear).is_null());
  EXPECT_FALSE(GL_FFI::slot(GL_FFI::Entry::zerv_gl_clear_color).is_null());
  try {
    GL_FFI::clear(GL_FFI::COLOR_BUFFER_BIT);
    FAIL() << "no exception";
  } catch (const std::exception& e) {
    // Calling through the null slot throws with this message.
    EXPECT_STREQ(e.what(), "Null Function Pointer");
  }
}

TEST(GlConstants, DesktopReplacementsAndCoincidences) {
  // Checks fixed values, names that share a value, such as LINES and ONE, and that TEXTURE0 to
  // TEXTURE31 are consecutive.
  EXPECT_EQ(GL_FFI::VERTEX_PROGRAM_POINT_SIZE, 34370);
  EXPECT_EQ(GL_FFI::POINT_SPRITE, 34913);
  EXPECT_EQ(GL_FFI::BLEND_EQUATION, GL_FFI::BLEND_EQUATION_RGB);
  EXPECT_EQ(GL_FFI::TEXTURE31 - GL_FFI::TEXTURE0, 31);
  EXPECT_EQ(GL_FFI::TEXTURE0, 0x84C0);
  EXPECT_EQ(GL_FFI::BROWSER_DEFAULT_WEBGL, 0x9244);
  EXPECT_EQ(GL_FFI::NONE, 0);
  EXPECT_EQ(GL_FFI::LINES, GL_FFI::ONE);
}

TEST(GlHandles, TextAndInvalidation) {
  auto b = std::make_shared<GLBO>(5);
  EXPECT_EQ(b->toString(), "GLBuffer(5)");
  EXPECT_FALSE(b->invalidated);
  // set_invalidated returns its argument and sets id to -1 whether given true or false, as the
  // texture case shows.
  EXPECT_TRUE(b->set_invalidated(true));
  EXPECT_EQ(b->toString(), "GLBuffer(-1)");
  auto t = std::make_shared<GLTO>(7);
  EXPECT_EQ(t->toString(), "GLTexture(7)");
  EXPECT_FALSE(t->set_invalidated(false));
  EXPECT_EQ(t->id, -1);
  // fromDynamic truncates a number to an integer id, 3.9 to 3, and turns a null value into id 0.
  EXPECT_EQ(HandleType<GLBO>::fromDynamic(3.9)->id, 3);
  EXPECT_EQ(HandleType<GLBO>::fromDynamic(rt::Value())->id, 0);
  GLPO p1(1), p2(2);
  // Each program owns its shader list; pushing into one leaves another empty.
  p1.shaders.push_back(std::make_shared<GLSO>(3));
  EXPECT_TRUE(p2.shaders.empty());
  // By name, `invalidated` written as a property runs the setter.
  auto s = std::make_shared<GLSO>(9);
  rt::set(*s, "invalidated", rt::Value(true));
  EXPECT_EQ(s->id, -1);
  // id read by name shows the same -1.
  EXPECT_EQ(rt::get(*s, "id"), rt::Value(-1));
}

}  // namespace

#include "platform/native/GLEntryPoints.h"

namespace {

TEST(GlEntryPoints, EverySlotHasANativeBodyUnderItsNameAndCount) {
  auto entries = zerv::native::gl_entry_points();
  EXPECT_EQ(entries.size(), 133u);
  // loader_over matches name and count over the table; every GL_FFI slot must resolve to a
  // function through it, and zerv_gl_get_buffer_parameter also resolves with count 2.
  auto load = zerv::native::loader_over(entries);
  for (int i = 0; i < GL_FFI::entry_count; ++i) {
    const auto& e = GL_FFI::info(static_cast<GL_FFI::Entry>(i));
    EXPECT_TRUE(load("zerv", e.name, e.argc).is_function()) << e.name;
  }
  EXPECT_TRUE(load("zerv", "zerv_gl_get_buffer_parameter", 2).is_function());
}

TEST(GlEntryPoints, ImageSizesFollowTheRowAlignment) {
  using zerv::native::gl_image_bytes;
  // Every row but the last is padded to the alignment: 3 RGB pixels of 3 bytes make 9, padded to
  // 12 at alignment 4, so 12 + 12 + 9 = 33; with alignment 1 it is 27.
  EXPECT_EQ(gl_image_bytes(3, 3, GL_FFI::RGB, GL_FFI::UNSIGNED_BYTE, 4), 33u);
  EXPECT_EQ(gl_image_bytes(3, 3, GL_FFI::RGB, GL_FFI::UNSIGNED_BYTE, 1), 27u);
  // 2 RGBA float pixels are 32 bytes per row, already aligned, so two rows give 64.
  EXPECT_EQ(gl_image_bytes(2, 2, GL_FFI::RGBA, GL_FFI::FLOAT, 4), 64u);
  // A 5_6_5 pixel packs into 2 bytes, giving one 10-byte row, and the last row is not padded to
  // 16.
  EXPECT_EQ(gl_image_bytes(5, 1, GL_FFI::RGB, GL_FFI::UNSIGNED_SHORT_5_6_5, 8), 10u);
  EXPECT_EQ(gl_image_bytes(0, 7, GL_FFI::RGBA, GL_FFI::UNSIGNED_BYTE, 4), 0u);
}

}  // namespace

#include "platform/RegisterTypes.h"
#include "platform/native/NativeEntryPoints.h"

namespace {

TEST(GlEntryPoints, AFakeEnteredInTheRegistryIsFoundWithoutRebinding) {
  // The fake is added after the slots are loaded and the call still reaches it, so the slot finds
  // the registry entry without another load_all.
  zerv::register_types();
  GL_FFI::load_all();
  std::vector<rt::Args> calls;
  zerv::native::NativeEntryPoints::add("zerv_gl_clear", 1, [&](const rt::Args& a) {
    calls.push_back(a);
    return rt::Value();
  });
  GL_FFI::clear(GL_FFI::COLOR_BUFFER_BIT);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (rt::Args{16384}));
  // Reset removes the fake so it does not reach later tests.
  zerv::native::NativeEntryPoints::reset();
}

}  // namespace

namespace {

using zerv::native::GLTypedEntry;

// What the typed native bodies installed by a case received, in order.
std::vector<rt::Args> typed_calls;

// A typed native body that records its parameters instead of calling OpenGL.
template <typename... P>
rt::Function typed_recorder(const char* name, int argc) {
  // The second field is true for entries registered with count -1, whose by-value list is one
  // array holding the arguments; the recorder turns each parameter back into a Value.
  return GLTypedEntry<P...>{name, argc < 0,
                            [](P... p) { typed_calls.push_back(rt::Args{rt::Value(p)...}); }};
}

struct TypedCase {
  const char* what;
  const char* entry;
  int argc;
  rt::Function body;
  std::function<void()> call;
  rt::Args expected;  // as the body receives them, and as a replacement receives them by value
};

const rt::Value& storage() {
  // The function-local static outlives every case, so views built on it stay valid inside lambdas
  // that capture nothing.
  static const rt::Value bytes(std::string(128, 'x'));
  return bytes;
}

// Each case names an entry, the count it is registered under (-1 for more than five arguments), a
// typed body over matching parameter types, a call through GL_FFI, and the parameters the body
// should receive.
std::vector<TypedCase> typed_cases() {
  using G = GL_FFI;
  const rt::Value none;
  return {
      {"integers", "zerv_gl_draw_arrays", 3, typed_recorder<int, int, int>("zerv_gl_draw_arrays", 3),
       [] { G::drawArrays(G::TRIANGLES, 6, 12); }, {4, 6, 12}},
      {"numbers", "zerv_gl_clear_color", 4,
       typed_recorder<double, double, double, double>("zerv_gl_clear_color", 4),
       [] { G::clearColor(0.25, 0.5, 0.75, 1); }, {0.25, 0.5, 0.75, 1.0}},
      {"flags", "zerv_gl_color_mask", 4,
       typed_recorder<bool, bool, bool, bool>("zerv_gl_color_mask", 4),
       [] { G::colorMask(true, false, true, false); }, {true, false, true, false}},
      {"a missing uniform location stays null", "zerv_gl_uniform4f", 5,
       typed_recorder<const rt::Value&, double, double, double, double>("zerv_gl_uniform4f", 5),
       [] { G::uniform4f(rt::Value(), 1, 2, 3, 4); }, {none, 1.0, 2.0, 3.0, 4.0}},
      {"no handle is id 0", "zerv_gl_bind_texture", 2,
       typed_recorder<int, int>("zerv_gl_bind_texture", 2),
       [] { G::bindTexture(G::TEXTURE_2D, nullptr); }, {0x0DE1, 0}},
      {"a view as its triple", "zerv_gl_buffer_sub_data", 5,
       typed_recorder<int, int, const rt::Value&, int, int>("zerv_gl_buffer_sub_data", 5),
       [] { G::bufferSubData(G::ARRAY_BUFFER, 16, GLView{storage(), 8, 32}); },
       {0x8892, 16, storage(), 8, 32}},
      {"no view", "zerv_gl_buffer_data", 5,
       typed_recorder<int, const rt::Value&, int, int, int>("zerv_gl_buffer_data", 5),
       [] { G::bufferData(G::ARRAY_BUFFER, std::nullopt, G::STREAM_DRAW); },
       {0x8892, none, 0, 0, 0x88E0}},
      {"more than five arguments", "zerv_gl_vertex_attrib_pointer", -1,
       typed_recorder<int, int, int, bool, int, int>("zerv_gl_vertex_attrib_pointer", -1),
       [] { G::vertexAttribPointer(1, 2, G::FLOAT, false, 16, 8); }, {1, 2, 0x1406, false, 16, 8}},
      {"a matrix", "zerv_gl_uniform_matrix", -1,
       typed_recorder<const rt::Value&, bool, const rt::Value&, int, int, int>(
           "zerv_gl_uniform_matrix", -1),
       [] { G::uniformMatrix4fv(rt::Value(3), false, GLView{storage(), 64, 64}); },
       {3, false, storage(), 64, 64, 4}},
      {"no arguments", "zerv_gl_finish", 0, typed_recorder<>("zerv_gl_finish", 0),
       [] { G::finish(); }, {}},
  };
}

// Every entry point answered by the recorder, but the case's own by its typed body, as the
// native table does; with a context, so the typed body runs.
class GlTypedEntry : public GlCallLayer, public ::testing::WithParamInterface<size_t> {
 protected:
  void SetUp() override {
    GlCallLayer::SetUp();
    c = typed_cases()[GetParam()];
    // The recorder loader is kept and wrapped: only the case's entry under its exact name and
    // count gets the typed body, and every other lookup still reaches the recorder.
    auto recorder = zerv::native::NativeBridge::instance().load;
    zerv::native::NativeBridge::instance().load =
        [recorder, c = c](const std::string& lib, const std::string& name, int argc) {
          return name == c.entry && argc == c.argc ? rt::Value(c.body) : recorder(lib, name, argc);
        };
    // Reloading after the loader swap binds the case's slot to the typed body.
    GL_FFI::load_all();
    // The typed body runs only with ready set, as the last test shows.
    zerv::native::GLState::instance().ready = true;
    typed_calls.clear();
  }
  void TearDown() override {
    // GLState is reset before the base TearDown reloads the slots.
    zerv::native::GLState::reset();
    GlCallLayer::TearDown();
  }
  // The entry's slot replaced by name, as a program replaces it.
  static void replace_by_name(const char* entry, const rt::Value& fn) {
    // Calling the static found under the entry's name with one argument replaces the slot; with
    // none, as below, it returns the current one.
    GL_FFI::class_info().find_static(entry)->call({fn});
  }
  TypedCase c;
};

TEST_P(GlTypedEntry, TheNativeBodyGetsTheParametersAsTheValueListWouldCarryThem) {
  SCOPED_TRACE(c.what);
  c.call();
  ASSERT_EQ(typed_calls.size(), 1u);
  EXPECT_EQ(typed_calls[0], c.expected);
  // The recorder saw nothing: the call went to the typed body alone.
  EXPECT_TRUE(gl.calls.empty());

  // Called by value, as by name, the body converts the list to the same parameters.
  typed_calls.clear();
  // Entries with count -1 take one array holding the arguments, so the list is wrapped the same
  // way.
  const rt::Args list = c.argc < 0 ? rt::Args{rt::Value::array(c.expected)} : c.expected;
  rt::Value(c.body).call(list);
  ASSERT_EQ(typed_calls.size(), 1u);
  EXPECT_EQ(typed_calls[0], c.expected);
}

TEST_P(GlTypedEntry, AReplacementByNameIsWhatIsCalledUntilTheNativeBodyIsPutBack) {
  SCOPED_TRACE(c.what);
  // The current slot value is saved so it can be put back.
  const rt::Value native = GL_FFI::class_info().find_static(c.entry)->call({});
  std::vector<rt::Args> replaced;
  replace_by_name(c.entry, rt::Value(rt::Function([&](const rt::Args& a) {
                    replaced.push_back(a);
                    return rt::Value();
                  })));
  c.call();
  ASSERT_EQ(replaced.size(), 1u);
  if (c.argc < 0) {  // one array holding them
    ASSERT_EQ(replaced[0].size(), 1u);
    EXPECT_EQ(*replaced[0][0].as_array(), c.expected);
  } else {
    EXPECT_EQ(replaced[0], c.expected);
  }
  EXPECT_TRUE(typed_calls.empty());

  replace_by_name(c.entry, native);
  c.call();
  // Once the native body is back, the replacement is no longer called.
  EXPECT_EQ(replaced.size(), 1u);
  ASSERT_EQ(typed_calls.size(), 1u);
  EXPECT_EQ(typed_calls[0], c.expected);
}

TEST_P(GlTypedEntry, WithoutAContextTheNativeBodyIsNotCalled) {
  zerv::native::GLState::instance().ready = false;
  c.call();
  // Neither the call through GL_FFI nor a direct call on the body reaches it while ready is false.
  rt::Value(c.body).call(c.argc < 0 ? rt::Args{rt::Value::array(c.expected)} : c.expected);
  EXPECT_TRUE(typed_calls.empty());
}

// One instance per case; each instance rebuilds the case list in SetUp and picks its own entry by
// index.
INSTANTIATE_TEST_SUITE_P(Cases, GlTypedEntry, ::testing::Range<size_t>(0, typed_cases().size()));

}  // namespace
