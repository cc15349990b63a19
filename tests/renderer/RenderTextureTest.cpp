// The render texture against a recording GL: its framebuffer and depth buffer, the screen
// size it defaults to, joining the cache, and a framebuffer GL refuses.
#include <gtest/gtest.h>

#include "renderer/core/RenderTexture.h"
#include "renderer/math/Error.h"
#include "tests/renderer/GlFakeSupport.h"

using calvane::RenderTexture;

namespace {

class RenderTextureTest : public testsupport::RecordingGl {};

TEST_F(RenderTextureTest, BuildsAFramebufferOfTheScreenSizeAndJoinsTheCache) {
  // With no size given, the texture takes the 960 x 640 screen size and writes width and
  // resource_type back into the record it was given.
  auto record = options({{"id", "target"}});
  auto t = RenderTexture::create(record);
  EXPECT_EQ(t->width_actual, 960);
  EXPECT_EQ(t->height, 640);
  EXPECT_EQ(record->get("width"), rt::Value(960));
  EXPECT_EQ(record->get("resource_type"), rt::Value(5));
  auto lines = calls();
  // The first seven recorded calls are skipped; tail[0] uploads the texture with null data at the
  // full size.
  std::vector<std::string> tail(lines.begin() + 7, lines.end());
  EXPECT_EQ(tail[0], "tex_image_2d(3553,0,6408,960,640,0,6408,5121,null,0,0)");
  // The texture, framebuffer and renderbuffer get ids 1, 2 and 3. Depth storage 33189 matches the
  // texture size, and both attachments are made before the status check. Afterwards both
  // framebuffer and renderbuffer are bound back to 0.
  EXPECT_EQ(std::vector<std::string>(tail.begin() + 5, tail.end()),
            (std::vector<std::string>{
                "create_framebuffer()", "bind_framebuffer(36160,2)", "create_render_buffer()",
                "bind_renderbuffer(36161,3)", "renderbuffer_storage(36161,33189,960,640)",
                "framebuffer_texture2D(36160,36064,3553,1,0)",
                "framebuffer_renderbuffer(36160,36096,36161,3)",
                "check_framebuffer_status(36160)", "bind_framebuffer(36160,0)",
                "bind_renderbuffer(36161,0)"}));
  // The texture joins the system cache under its id.
  EXPECT_EQ(system->get("target"), t);
  // Four bytes per pixel: 960 * 640 * 4 = 2,457,600.
  EXPECT_EQ(t->memory_use(), 960.0 * 640 * 4);
}

TEST_F(RenderTextureTest, GivenSizeSetsTheDepthStorage) {
  auto t = RenderTexture::create(options({{"id", "small"}, {"width", 256}, {"height", 128}}));
  EXPECT_EQ(gl.named("zerv_gl_renderbuffer_storage")[0].args, (rt::Args{36161, 33189, 256, 128}));
  // 256 * 128 * 4 = 131072.
  EXPECT_EQ(t->memory_use(), 131072);
}

TEST_F(RenderTextureTest, AnIncompleteFramebufferIsUnboundAndDeletedBeforeTheError) {
  // Known status codes are named in the message; an unknown code such as 36059 is printed as its
  // number.
  for (auto [status, message] : std::vector<std::pair<int, std::string>>{
           {36054, "Incomplete framebuffer: FRAMEBUFFER_INCOMPLETE_ATTACHMENT"},
           {36055, "Incomplete framebuffer: FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT"},
           {36057, "Incomplete framebuffer: FRAMEBUFFER_INCOMPLETE_DIMENSIONS"},
           {36061, "Incomplete framebuffer: FRAMEBUFFER_UNSUPPORTED"},
           {36059, "Incomplete framebuffer: 36059"}}) {
    framebuffer_status = status;
    forget();
    try {
      RenderTexture::create(options({{"id", "bad"}}));
      ADD_FAILURE() << "no error for " << status;
    } catch (const calvane::Error& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
    // A refused framebuffer leaves nothing behind: it is not cached, both bindings are cleared,
    // and each of the three GL objects is deleted exactly once.
    EXPECT_EQ(system->get("bad"), nullptr);
    EXPECT_EQ(state->_current_fbo, nullptr);
    EXPECT_EQ(state->_current_rbo, nullptr);
    EXPECT_EQ(gl.count("zerv_gl_delete_texture"), 1u);
    EXPECT_EQ(gl.count("zerv_gl_delete_framebuffer"), 1u);
    EXPECT_EQ(gl.count("zerv_gl_delete_render_buffer"), 1u);
  }
}

TEST_F(RenderTextureTest, BindingGoesThroughTheCacheAndClearDeletesAllThree) {
  auto t = RenderTexture::create(options({{"id", "target"}}));
  forget();
  t->bindBuffer();
  // The second bind matches the cached framebuffer, so only one bind reaches GL.
  t->bindBuffer();
  t->unbindBuffer();
  // clear deletes the texture, the framebuffer and the renderbuffer in that order, and marks both
  // buffer handles invalidated.
  t->clear();
  EXPECT_EQ(calls(), (std::vector<std::string>{"bind_framebuffer(36160,2)",
                                               "bind_framebuffer(36160,0)", "delete_texture(1)",
                                               "delete_framebuffer(2)",
                                               "delete_render_buffer(3)"}));
  EXPECT_TRUE(t->fbo->invalidated);
  EXPECT_TRUE(t->renderbuffer->invalidated);
}

}  // namespace
