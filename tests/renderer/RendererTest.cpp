// The renderer's frame, batcher list and targets, over recording GL entry points.
#include <gtest/gtest.h>

#include "renderer/core/Rendering.h"
#include "renderer/core/Shader.h"
#include "tests/renderer/RendererFakes.h"

namespace {

class RendererFrame : public rfakes::RendererTest {};

// One process() call is a whole frame: it clears when should_clear is set, counts the batchers
// drawn and zeroes draw_calls. With stop set it returns before any GL call and leaves the stats
// alone.
TEST_F(RendererFrame, AFrameClearsResetsAndDrawsEachBatcher) {
  // Seeded above zero so that the 0 below shows the frame resets the counter rather than only
  // adding to it.
  renderer->stats->draw_calls = 7;
  renderer->process();
  // trace keeps only the named entry points. 16384 is GL_COLOR_BUFFER_BIT, so with depth off the
  // clear asks for colour alone.
  EXPECT_EQ(trace({"zerv_gl_clear_color", "zerv_gl_clear"}).back(), "clear:16384");
  // Only the renderer's own default batcher exists here, so one batcher is counted.
  EXPECT_EQ(renderer->stats->batchers, 1);
  EXPECT_EQ(renderer->stats->draw_calls, 0);

  renderer->should_clear = false;
  gl.calls.clear();
  renderer->process();
  EXPECT_EQ(gl.count("zerv_gl_clear"), 0u);

  // With stop set the frame is skipped whole: no GL call is made, and draw_calls keeps the 3
  // written just before.
  renderer->stop = true;
  renderer->stats->draw_calls = 3;
  gl.calls.clear();
  renderer->process();
  EXPECT_TRUE(gl.calls.empty());
  EXPECT_EQ(renderer->stats->draw_calls, 3);
}

// The default shaders hold their sources from init on but are compiled only when first drawn
// with, or when start-up asks for them while it waits; each is then what `from_string` builds.
TEST_F(RendererFrame, TheDefaultShadersAreCompiledOnFirstUseOrWhenAskedFor) {
  const std::vector<calvane::ShaderPtr> defaults = {renderer->shaders.plain.shader,
                                                    renderer->shaders.textured.shader,
                                                    renderer->shaders.bitmapfont.shader};
  EXPECT_EQ(gl.count("zerv_gl_compile_shader"), 0u);
  for (const auto& shader : defaults) {
    ASSERT_TRUE(shader);
    EXPECT_TRUE(shader->build_pending()) << shader->id;
    EXPECT_EQ(shader->program, nullptr) << shader->id;
  }
  EXPECT_EQ(renderer->shaders.textured.shader->frag_source,
            renderer->shaders.textured.source.frag);
  // A frame that draws with the plain shader compiles that one alone.
  renderer->shaders.plain.shader->activate();
  // Each program compiles two stages and links once, so the plain shader alone gives 2 compiles
  // and 1 link.
  EXPECT_EQ(gl.count("zerv_gl_compile_shader"), 2u);
  EXPECT_EQ(gl.count("zerv_gl_link_program"), 1u);
  // Only the two shaders still pending are built: 2 + 2 × 2 = 6 compiles and 1 + 2 = 3 links.
  renderer->build_default_shaders();
  EXPECT_EQ(gl.count("zerv_gl_compile_shader"), 6u);
  EXPECT_EQ(gl.count("zerv_gl_link_program"), 3u);
  for (const auto& shader : defaults) {
    EXPECT_FALSE(shader->build_pending()) << shader->id;
    ASSERT_NE(shader->program, nullptr) << shader->id;
    EXPECT_FALSE(shader->projectionmatrix_attribute.is_null()) << shader->id;
  }
  // A second call finds nothing pending, so the compile count stays at 6.
  renderer->build_default_shaders();
  EXPECT_EQ(gl.count("zerv_gl_compile_shader"), 6u);
}

TEST_F(RendererFrame, WithDepthTheClearAlsoClearsDepth) {
  depth = true;
  // 16640 is 16384 plus the depth bit 256, and the depth clear value sent is 1.
  renderer->clear(nullptr);
  EXPECT_EQ(trace({"zerv_gl_clear", "zerv_gl_clear_depth"}),
            (std::vector<std::string>{"clear:16640", "clear_depth:1"}));
}

// With no options, create_batcher names the batcher "batcher", puts it on layer 2 and adds it to
// the list. no_add true keeps it out, so removing that one changes nothing. The list stays sorted
// by layer, with creation order breaking ties.
TEST_F(RendererFrame, BatchersDrawByLayerThenCreation) {
  auto top = renderer->create_batcher(nullptr);
  auto added = renderer->create_batcher(rt::Record::make({{"no_add", false}}));
  auto alone = renderer->create_batcher(rt::Record::make({{"no_add", true}}));
  EXPECT_EQ(top->name, "batcher");
  EXPECT_EQ(top->layer, 2);
  ASSERT_EQ(renderer->batchers.size(), 3u);
  EXPECT_EQ(renderer->batchers[0], renderer->batcher);
  EXPECT_EQ(renderer->batchers[2], added);
  // set_layer re-sorts the list, so layer 0 moves this batcher ahead of the default one.
  added->set_layer(0);
  EXPECT_EQ(renderer->batchers[0], added);
  renderer->remove_batch(alone);
  EXPECT_EQ(renderer->batchers.size(), 3u);
  auto options = rt::Record::make();
  renderer->create_batcher(options);
  // The layer chosen is written back into the options record the caller passed.
  EXPECT_EQ(options->get("layer").to_number(), 2);
}

TEST_F(RendererFrame, ResizesFollowTheScreenOnlyWithoutATarget) {
  renderer->internal_resized(800, 600);
  EXPECT_EQ(renderer->target_size->x, 800);
  EXPECT_EQ(renderer->target_size->y, 600);
  // Dropping the target gives target_size an x of 960, not the 800 from the resize just above.
  renderer->set_target(nullptr);
  EXPECT_EQ(renderer->target_size->x, 960);
}

TEST(RenderingUtils, Conversions) {
  using calvane::utils::Rendering;
  EXPECT_EQ(Rendering::get_elements_for_type(1, 10), 2);
  EXPECT_EQ(Rendering::get_elements_for_type(4, 131072), 32768);
  // Blend mode 2 maps to 0, while 771 passes through unchanged.
  EXPECT_EQ(Rendering::gl_blend_mode_from_BlendMode(2), 0);
  EXPECT_EQ(Rendering::gl_blend_mode_from_BlendMode(771), 771);
  EXPECT_NEAR(Rendering::fovx_to_y(90, 1), 90, 1e-9);
}

TEST(RendererStatsText, ListsEveryCounter) {
  calvane::RendererStats s;
  s.batchers = 2;
  s.vert_count = 9;
  // Each counter prints on its own tab-indented line in a fixed order, with unset ones as 0.
  EXPECT_EQ(s.toString(),
            "Renderer Statistics\n\tbatcher count : 2\n\ttotal geometry : 0\n\tvisible geometry : "
            "0\n\tdynamic batched geometry : 0\n\tstatic batched geometry : 0\n\ttotal draw "
            "calls : 0\n\ttotal vertices : 9");
}

}  // namespace
