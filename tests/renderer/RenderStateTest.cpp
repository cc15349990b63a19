/*
 * Tests for RenderState as a cache of GL state. A request reaches the recording GL entry points
 * only when it differs from what GL last received. The viewport y is flipped against the render
 * target height, a null framebuffer or renderbuffer binds the host's default, and texture bindings
 * are static and shared. The fixture registers every GL entry point and installs the recorders
 * before GL_FFI loads them, then resets the statics. It then creates a state whose hooks read
 * fixture fields at call time, so a test can change the height or the depth setting between
 * requests. The file ends with checks on the batcher constants exposed by name.
 */
#include "renderer/core/RenderState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/gl/GL_FFI.h"
#include "renderer/RegisterTypes.h"
#include "renderer/core/RenderConstants.h"
#include "renderer/math/Rectangle.h"
#include "runtime/Reflect.h"
#include "tests/platform/PlatformFakes.h"

using namespace zerv::modules::opengl::native;
using calvane::RenderState;

namespace {

// A render state over recording GL entry points, with a renderer stand-in whose target height
// and depth configuration the tests change between requests.
class RenderStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every entry point is registered with its name and argument count, so any GL call the state
    // makes is recorded.
    for (int i = 0; i < GL_FFI::entry_count; ++i) {
      const auto& e = GL_FFI::info(static_cast<GL_FFI::Entry>(i));
      gl.add(e.name, e.argc);
    }
    gl.install();
    // This runs after install, so the entry points GL_FFI loads are the recorders.
    GL_FFI::load_all();
    // The static texture bindings are reset so that a binding left by another test cannot make a
    // request look cached.
    RenderState::reset_statics();
    // Each hook reads its fixture field when called, not when the state is created.
    state = RenderState::create({
        .default_fbo = [this] { return default_fbo; },
        .default_rbo = [this] { return default_rbo; },
        .target_height = [this] { return target_height; },
        .depth = [this] { return depth; },
    });
  }
  void TearDown() override {
    // Statics, the native bridge and the GL_FFI entry points are all restored, so later tests do
    // not see this test's recorders.
    RenderState::reset_statics();
    zerv::native::NativeBridge::reset();
    GL_FFI::load_all();
  }

  fakes::EntryRecorder gl;
  // The handles bound when a null framebuffer or renderbuffer is requested: 11 and 12.
  std::shared_ptr<GLFramebuffer> default_fbo = std::make_shared<GLFramebuffer>(11);
  std::shared_ptr<GLRenderbuffer> default_rbo = std::make_shared<GLRenderbuffer>(12);
  // The viewport y is flipped against this height.
  double target_height = 640;
  bool depth = false;
  calvane::RenderStatePtr state;
};

// One request, described for failure messages, together with the GL calls it should make.
struct Step {
  const char* what;
  std::function<void()> request;
  std::vector<fakes::Call> calls;  // the GL calls the request makes; none when cached
};

TEST_F(RenderStateTest, RequestsReachGLOnlyWhenTheValueChanges) {
  auto fbo = std::make_shared<GLFramebuffer>(21);
  auto rbo = std::make_shared<GLRenderbuffer>(22);
  auto program = std::make_shared<GLProgram>(5);
  auto texture = std::make_shared<GLTexture>(7);
  auto same_id = std::make_shared<GLTexture>(7);
  RenderState& s = *state;
  // The steps run in order on one state, each depending on the cache the previous steps left
  // behind. The viewport y sent to GL is height - y - h: 640 - 20 - 50 = 570. Fractional values
  // are truncated, so 0.7 and 10.9 become 0 and 10, giving y = 640 - 0 - 5 = 635. A later 0.2 and
  // 10.5 truncates to the same values and sends nothing.
  const Step steps[] = {
      {"enable BLEND: not cached", [&] { s.enable(3042); }, {}},
      {"enable DEPTH_TEST without depth", [&] { s.enable(2929); }, {}},
      {"enable CULL_FACE", [&] { s.enable(2884); }, {{"zerv_gl_enable", {2884}}}},
      {"enable CULL_FACE again", [&] { s.enable(2884); }, {}},
      {"disable CULL_FACE", [&] { s.disable(2884); }, {{"zerv_gl_disable", {2884}}}},
      {"disable CULL_FACE again", [&] { s.disable(2884); }, {}},
      {"depth on: enable DEPTH_TEST",
       [&] {
         // The depth hook is read when enable runs, so DEPTH_TEST now reaches GL, whereas the
         // earlier request without depth sent nothing.
         depth = true;
         s.enable(2929);
       },
       {{"zerv_gl_enable", {2929}}}},
      {"enable DEPTH_TEST again", [&] { s.enable(2929); }, {}},
      {"disable DEPTH_TEST", [&] { s.disable(2929); }, {{"zerv_gl_disable", {2929}}}},
      {"first depth_func", [&] { s.depth_func(515); }, {{"zerv_gl_depth_func", {515}}}},
      {"same depth_func", [&] { s.depth_func(515); }, {}},
      {"full viewport",
       [&] { s.viewport(0, 0, 960, 640); },
       {{"zerv_gl_viewport", {0, 0, 960, 640}}}},
      {"viewport flipped",
       [&] { s.viewport(10, 20, 100, 50); },
       {{"zerv_gl_viewport", {10, 570, 100, 50}}}},
      {"same viewport", [&] { s.viewport(10, 20, 100, 50); }, {}},
      {"viewport truncated",
       [&] { s.viewport(0.7, 0, 10.9, 5); },
       {{"zerv_gl_viewport", {0, 635, 10, 5}}}},
      {"a request that truncates to what GL has", [&] { s.viewport(0.2, 0, 10.5, 5); }, {}},
      {"same request after the target grew",
       [&] {
         // The cache holds the flipped values, so the same request at height 480 gives y = 480 - 0
         // - 5 = 475, which differs and is sent.
         target_height = 480;
         s.viewport(0.7, 0, 10.9, 5);
       },
       {{"zerv_gl_viewport", {0, 475, 10, 5}}}},
      {"null framebuffer at start", [&] { s.bindFramebuffer(nullptr); }, {}},
      {"render texture framebuffer",
       [&] { s.bindFramebuffer(fbo); },
       {{"zerv_gl_bind_framebuffer", {36160, 21}}}},
      {"same framebuffer", [&] { s.bindFramebuffer(fbo); }, {}},
      {"null binds the default",
       [&] { s.bindFramebuffer(nullptr); },
       {{"zerv_gl_bind_framebuffer", {36160, 11}}}},
      {"null is not the default handle",
       [&] { s.bindFramebuffer(nullptr); },
       {{"zerv_gl_bind_framebuffer", {36160, 11}}}},
      {"null renderbuffer at start", [&] { s.bindRenderbuffer(nullptr); }, {}},
      {"renderbuffer",
       [&] { s.bindRenderbuffer(rbo); },
       {{"zerv_gl_bind_renderbuffer", {36161, 22}}}},
      {"null renderbuffer binds the default",
       [&] { s.bindRenderbuffer(nullptr); },
       {{"zerv_gl_bind_renderbuffer", {36161, 12}}}},
      {"program", [&] { s.useProgram(program); }, {{"zerv_gl_use_program", {5}}}},
      {"same program", [&] { s.useProgram(program); }, {}},
      {"no program", [&] { s.useProgram(nullptr); }, {{"zerv_gl_use_program", {0}}}},
      {"texture unit", [&] { s.activeTexture(33984); }, {{"zerv_gl_active_texture", {33984}}}},
      {"same texture unit", [&] { s.activeTexture(33984); }, {}},
      {"cube-map target",
       [&] { s.bindTexture(34067, texture); },
       {{"zerv_gl_bind_texture", {34067, 7}}}},
      {"unknown target", [&] { s.bindTexture(3552, texture); }, {}},
      {"2D target", [&] { s.bindTexture(3553, texture); }, {{"zerv_gl_bind_texture", {3553, 7}}}},
      {"same texture", [&] { s.bindTexture2D(texture); }, {}},
      {"another handle of the same id",
       [&] { s.bindTexture2D(same_id); },
       {{"zerv_gl_bind_texture", {3553, 7}}}},
      {"unbind 2D", [&] { s.bindTexture2D(nullptr); }, {{"zerv_gl_bind_texture", {3553, 0}}}},
      {"line width at start", [&] { s.lineWidth(1.0); }, {}},
      {"line width", [&] { s.lineWidth(2.5); }, {{"zerv_gl_line_width", {2.5}}}},
      {"depth mask at start", [&] { s.depthMask(true); }, {}},
      {"depth mask off", [&] { s.depthMask(false); }, {{"zerv_gl_depth_mask", {false}}}},
      {"depth mask off again", [&] { s.depthMask(false); }, {}},
  };
  // The recorder is cleared before each step, so only that step's calls are compared.
  for (const auto& step : steps) {
    gl.calls.clear();
    step.request();
    // ASSERT stops the test at the first count mismatch, which keeps the indexing below in range.
    ASSERT_EQ(gl.calls.size(), step.calls.size()) << step.what;
    for (size_t i = 0; i < step.calls.size(); ++i) {
      EXPECT_EQ(gl.calls[i].name, step.calls[i].name) << step.what;
      EXPECT_EQ(gl.calls[i].args, step.calls[i].args) << step.what;
    }
  }
  // The cube-map binding from the 34067 step remains, while the 2D binding was cleared by the
  // unbind.
  EXPECT_EQ(RenderState::bound_texture_cube, texture);
  EXPECT_EQ(RenderState::bound_texture_2D, nullptr);
  // The current framebuffer is the default handle, yet repeating a null request still reached GL,
  // so a null request is not matched against the cached default.
  EXPECT_EQ(s._current_fbo, default_fbo);
  EXPECT_EQ(s._used_program, nullptr);
  EXPECT_FALSE(s._last_depth_mask);
  EXPECT_TRUE(s.depth_mask);  // the named field nothing uses
}

TEST_F(RenderStateTest, DepthTestStaysOffWithoutADepthBuffer) {
  state->enable(2929);
  state->disable(2929);
  EXPECT_FALSE(state->depth_test);
  EXPECT_TRUE(gl.calls.empty());
  // -1 is the starting value of depth_function and _active_texture before any request.
  EXPECT_EQ(state->depth_function, -1);
  EXPECT_EQ(state->_active_texture, -1);
}

// The cache holds what GL received, so a resize or a switch of render target never leaves the
// old flip in force; going back to the first target sends its viewport again too.
TEST_F(RenderStateTest, ViewportFollowsTheTargetHeight) {
  // 640 - 0 - 128 gives y = 512. At height 256 the same request becomes y = 128, back at 640 it
  // becomes 512 again, and only the fourth, identical request is cached.
  state->viewport(0, 0, 256, 128);
  target_height = 256;  // a render texture twice as tall
  state->viewport(0, 0, 256, 128);
  target_height = 640;
  state->viewport(0, 0, 256, 128);
  state->viewport(0, 0, 256, 128);
  auto sent = gl.named("zerv_gl_viewport");
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].args, (rt::Args{0, 512, 256, 128}));
  EXPECT_EQ(sent[1].args, (rt::Args{0, 128, 256, 128}));
  EXPECT_EQ(sent[2].args, (rt::Args{0, 512, 256, 128}));
  const auto& v = *state->_viewport;
  EXPECT_EQ((std::vector<double>{v.x, v.y, v.w, v.h}), (std::vector<double>{0, 512, 256, 128}));
}

TEST_F(RenderStateTest, NaNLineWidthAlwaysReachesGL) {
  // NaN never compares equal, so the cached width never matches and both calls reach GL.
  state->lineWidth(std::nan(""));
  state->lineWidth(std::nan(""));
  EXPECT_EQ(gl.count("zerv_gl_line_width"), 2u);
}

TEST_F(RenderStateTest, TextureBindingsAreSharedByEveryInstance) {
  auto texture = std::make_shared<GLTexture>(3);
  state->bindTexture2D(texture);
  // A second state without hooks still sees the static 2D binding and sends nothing.
  auto other = RenderState::create();
  other->bindTexture2D(texture);
  EXPECT_EQ(gl.count("zerv_gl_bind_texture"), 1u);
}

TEST_F(RenderStateTest, HostlessStateBindsZeroAndFlipsAgainstNothing) {
  // Without hooks, null binds framebuffer 0, the viewport flips against a height of 0 (0 - 2 - 4 =
  // -6), and DEPTH_TEST is never sent, so only three calls are recorded.
  auto bare = RenderState::create();
  bare->bindFramebuffer(std::make_shared<GLFramebuffer>(4));
  bare->bindFramebuffer(nullptr);
  bare->viewport(1, 2, 3, 4);
  bare->enable(2929);
  ASSERT_EQ(gl.calls.size(), 3u);
  EXPECT_EQ(gl.calls[1].args, (rt::Args{36160, 0}));
  EXPECT_EQ(gl.calls[2].args, (rt::Args{1, -6, 3, 4}));
}

TEST_F(RenderStateTest, ReachableByName) {
  // After registration, calls by name go through the same caching and flipping as direct calls.
  calvane::register_types();
  rt::call(*state, "viewport", {10, 20, 100, 50});
  rt::call(*state, "enable", {2884});
  rt::call(*state, "bindTexture", {3553, rt::Value(std::make_shared<GLTexture>(9))});
  EXPECT_EQ(rt::get(*state, "cull_face"), rt::Value(true));
  EXPECT_EQ(gl.named("zerv_gl_viewport")[0].args, (rt::Args{10, 570, 100, 50}));
  auto& registry = rt::ClassRegistry::instance();
  const auto* statics = registry.find("calvane.RenderState");
  ASSERT_NE(statics, nullptr);
  // Statics are read through find_static, which returns the shared binding set by the bindTexture
  // call above.
  auto bound = statics->find_static("bound_texture_2D")->call({});
  EXPECT_EQ(bound.object_as<GLTexture>()->id, 9);
}

TEST(RenderConstants, NamedByTheBatchersModule) {
  calvane::register_types();
  struct Case {
    const char* set;
    const char* name;
    int value;
  };
  const Case cases[] = {
      {"PrimitiveType", "unknown", -1},
      {"PrimitiveType", "line_strip", 3},
      {"PrimitiveType", "triangles", 4},
      {"PrimitiveType", "points", 0},
      {"BlendMode", "src_alpha", 770},
      {"BlendMode", "one_minus_src_alpha", 771},
      {"BlendMode", "src_alpha_saturate", 776},
      {"BlendEquation", "add", 32774},
      {"BlendEquation", "reverse_subtract", 32779},
  };
  for (const auto& c : cases) {
    // Each constant set is registered under calvane._Batcher.<set>_Impl_, and its values are GL
    // enum numbers, with -1 for unknown.
    const auto* table =
        rt::ClassRegistry::instance().find(std::string("calvane._Batcher.") + c.set + "_Impl_");
    ASSERT_NE(table, nullptr) << c.set;
    const auto* constant = table->find_static(c.name);
    ASSERT_NE(constant, nullptr) << c.set << "." << c.name;
    EXPECT_EQ(constant->call({}), rt::Value(c.value)) << c.set << "." << c.name;
  }
  // The C++ enums carry the same values as the GL_FFI constants.
  EXPECT_EQ(calvane::PrimitiveType::triangle_strip, GL_FFI::TRIANGLE_STRIP);
  EXPECT_EQ(calvane::BlendEquation::subtract, GL_FFI::FUNC_SUBTRACT);
}

}  // namespace
