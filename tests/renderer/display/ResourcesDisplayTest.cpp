// Shaders, textures and render textures on a real OpenGL context (Xvfb, Mesa): the built-in
// shaders build, uploads read back, filters and wrap modes sample as they say, and a render
// texture drawn off screen holds what was drawn into it. Pixels are compared with a few units
// of tolerance per channel.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>

#include "platform/api/buffers/Float32Array.h"
#include "platform/api/buffers/Uint8Array.h"
#include "platform/assets/AssetImage.h"
#include "platform/assets/AssetRecords.h"
#include "platform/assets/Assets.h"
#include "platform/api/Promises.h"
#include "renderer/math/Color.h"
#include "platform/gl/GL_FFI.h"
#include "platform/native/GLEntryPoints.h"
#include "platform/native/WindowEntryPoints.h"
#include "platform/native/WindowSDL2.h"
#include "platform/native/window/Windowing.h"
#include "platform/windowing/Windowing.h"
#include "renderer/core/BuiltinResources.h"
#include "renderer/core/RenderState.h"
#include "renderer/core/RenderTexture.h"
#include "renderer/core/RendererHooks.h"
#include "renderer/core/Shader.h"
#include "renderer/core/Texture.h"
#include "renderer/spatial/SpatialHooks.h"
#include "tests/platform/PlatformFakes.h"
#include "tests/support/DisplayWindow.h"

using GL = zerv::modules::opengl::native::GL_FFI;
using calvane::BuiltinResources;
using calvane::Shader;
using calvane::ShaderPtr;
using calvane::Texture;
using calvane::TexturePtr;
using zerv::api::buffers::Float32Array;
using zerv::api::buffers::Uint8Array;

namespace {

constexpr int W = 320;
constexpr int H = 200;
using Pixel = std::array<int, 4>;

// No Renderer is made here: each test draws straight through GL with a RenderState of its own,
// starting from a cleared black window with blending off.
class ResourcesOnGl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testsupport::DisplayWindow::open(W, H); }
  static void TearDownTestSuite() { testsupport::DisplayWindow::close(); }
  void SetUp() override {
    // Statics are reset before the state is made, and again on teardown, so bindings from another
    // test do not carry in.
    calvane::RenderState::reset_statics();
    calvane::RenderStateHost host;
    host.target_height = [] { return double(H); };
    state = calvane::RenderState::create(host);
    calvane::RendererHooks::state = [this] { return state; };
    calvane::SpatialHooks::screen_size = [] { return calvane::ScreenSize{W, H}; };
    GL::viewport(0, 0, W, H);
    GL::disable(GL::BLEND);
    GL::clearColor(0, 0, 0, 1);
    GL::clear(GL::COLOR_BUFFER_BIT);
  }
  void TearDown() override {
    // A GL error left pending by any step of the test fails that test here.
    EXPECT_EQ(GL::getError(), GL::NO_ERROR);
    calvane::RendererHooks::reset();
    calvane::SpatialHooks::reset();
    calvane::RenderState::reset_statics();
  }

  // A build that fails is reported with the shader's log, but the shader is still returned so the
  // other checks can run.
  static ShaderPtr built_in(const std::string& id, const char* fragment) {
    auto s =
        Shader::create(rt::Record::make({{"id", id}, {"vert_id", "default"}, {"frag_id", id}}));
    bool built = s->from_string(BuiltinResources::text("default.vert.glsl"),
                                BuiltinResources::text(fragment));
    EXPECT_TRUE(built) << s->log;
    return s;
  }
  // Pixels are given as 0..255 values per channel. The same filter is used for min and mag, and
  // the same wrap for s and t; the defaults are the values the tests below label nearest and edge.
  static TexturePtr texture(int w, int h, std::vector<double> rgba, int filter = 9728,
                            int clamp = 33071) {
    return Texture::create(rt::Record::make({{"id", "t"},
                                             {"width", w},
                                             {"height", h},
                                             {"filter_min", filter},
                                             {"filter_mag", filter},
                                             {"clamp_s", clamp},
                                             {"clamp_t", clamp},
                                             {"pixels", rt::Value(Uint8Array(rgba).view())}}));
  }
  // A quad over the clip rectangle (x0, y0)-(x1, y1), texture coordinates u0..u1 by 0..1,
  // in one colour, through `shader` with identity matrices.
  void quad(Shader& shader, double x0, double y0, double x1, double y1, double u0, double u1,
            std::array<double, 4> rgba = {1, 1, 1, 1}, double v0 = 0, double v1 = 1) {
    // The corners are in triangle-strip order. With identity matrices the positions are clip
    // coordinates, so (-1, -1)..(1, 1) fills the viewport. u runs u0..u1 along x and v runs v0..v1
    // along y.
    std::vector<double> pos, uv, col;
    for (auto [x, y, u, v] : std::vector<std::array<double, 4>>{
             {x0, y0, u0, v0}, {x1, y0, u1, v0}, {x0, y1, u0, v1}, {x1, y1, u1, v1}}) {
      pos.insert(pos.end(), {x, y, 0, 1});
      uv.insert(uv.end(), {u, v, 0, 0});
      col.insert(col.end(), rgba.begin(), rgba.end());
    }
    shader.activate();
    shader.apply_uniforms();
    Float32Array identity({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    GL::uniformMatrix4fv(shader.projectionmatrix_attribute, false, identity);
    GL::uniformMatrix4fv(shader.modelviewmatrix_attribute, false, identity);
    // Attribute 0 is position, 1 is uv and 2 is colour, in the order of the list. The three
    // buffers are made on the first call, since the fixture is fresh for each test, and each later
    // call uploads into them again.
    int index = 0;
    for (auto* stream : {&pos, &uv, &col}) {
      if (buffers.size() < 3) buffers.push_back(GL::createBuffer());
      GL::bindBuffer(GL::ARRAY_BUFFER, buffers[index]);
      GL::bufferData(GL::ARRAY_BUFFER, Float32Array(*stream), GL::STREAM_DRAW);
      GL::vertexAttribPointer(index, 4, GL::FLOAT, false, 0, 0);
      GL::enableVertexAttribArray(index);
      ++index;
    }
    GL::drawArrays(GL::TRIANGLE_STRIP, 0, 4);
  }
  // Unlike a top-left origin, y here counts GL rows from the bottom of the window.
  static Pixel pixel(int x, int y) {
    Uint8Array px(4);
    GL::readPixels(x, y, 1, 1, GL::RGBA, GL::UNSIGNED_BYTE, px);
    return {px[0], px[1], px[2], px[3]};
  }
  static void expect_near(const Pixel& got, const Pixel& want, const std::string& where) {
    // All four channels are compared here, alpha included, each within 3 units.
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(got[c], want[c], 3) << where << " channel " << c;
  }

  std::shared_ptr<calvane::RenderState> state;
  std::vector<std::shared_ptr<zerv::modules::opengl::native::GLBuffer>> buffers;
};


TEST_F(ResourcesOnGl, TheBuiltInShadersBuildWithTheirUniforms) {
  auto plain = built_in("default", "default.frag.glsl");
  auto textured = built_in("textured", "default.frag.textured.glsl");
  auto sdf = built_in("bitmapfont", "default.frag.bitmapfont.glsl");
  for (const auto& s : {plain, textured, sdf}) {
    EXPECT_GE(s->projectionmatrix_attribute.as_int(), 0) << s->id;
    EXPECT_GE(s->modelviewmatrix_attribute.as_int(), 0) << s->id;
  }
  EXPECT_GE(textured->tex_attribute[0].as_int(), 0);
  // The second texture sampler is absent from the textured shader, so its location comes back null
  // rather than a number.
  EXPECT_TRUE(textured->tex_attribute[1].is_null());  // the binding answers -1 as null
  for (const char* name : {"smoothness", "thickness", "outline", "outline_color", "glow_color",
                           "glow_threshold", "glow_amount"})
    EXPECT_GE(sdf->location(name).as_int(), 0) << name;
}

TEST_F(ResourcesOnGl, TheDriversCompileLogReachesTheShaderLog) {
  auto s = Shader::create(
      rt::Record::make({{"id", "bad"}, {"vert_id", "default"}, {"frag_id", "oops"}}));
  EXPECT_FALSE(s->from_string(BuiltinResources::text("default.vert.glsl"),
                              "#version 120\nvoid main() { gl_FragColor = nothing; }\n"));
  // rfind at position 0 is a prefix test: the log must begin with the header that names the shader
  // and its fragment id.
  EXPECT_EQ(s->log.rfind("\tFailed to compile shader `bad`:\n\n\t// start -- (frag / oops)", 0), 0u)
      << s->log;
  EXPECT_EQ(s->program, nullptr);
}

// A 4 by 2 texture holds 32 bytes.
TEST_F(ResourcesOnGl, UploadsReadBackWhole) {
  std::vector<double> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0,  255, 255, 10, 20, 30, 40,
                              1,   2, 3, 4,   5, 6,   7, 8,   9, 10, 11,  12,  13, 14, 15, 16};
  auto t = texture(4, 2, rgba);
  Uint8Array all(32);
  t->fetch(all);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(all[i], rgba[i]) << i;
  Uint8Array part(8);
  // Region x 1, y 1, 2 wide and 1 high: row 1 starts at byte 16, so x 1 starts at byte 20, which
  // holds 5. Two pixels run to byte 27, which holds 12.
  t->fetch(part, 1, 1, 2, 1);
  EXPECT_EQ(part[0], 5);
  EXPECT_EQ(part[7], 12);
}

// Each colour is scaled by alpha / 255. For 200, 100, 50 at alpha 128, that gives about 100, 50,
// 25, with alpha kept. The second pixel has alpha 0, so its colour becomes 0.
TEST_F(ResourcesOnGl, PremultipliedImagesUploadPremultiplied) {
  auto t = Texture::create(rt::Record::make({{"id", "p"}, {"load_premultiply_alpha", true}}));
  auto image = std::make_shared<zerv::types::ImageDesc>();
  image->width = image->width_actual = 2;
  image->height = image->height_actual = 1;
  image->pixels = Uint8Array({200, 100, 50, 128, 255, 255, 255, 0});
  auto assets = std::make_shared<zerv::system::assets::Assets>(nullptr);
  zerv::system::assets::AssetImage asset(assets, "p.png", image);
  t->from_asset(asset);
  Uint8Array back(8);
  t->fetch(back);
  EXPECT_EQ((std::vector<int>{back[0], back[1], back[2], back[3], back[4], back[7]}),
            (std::vector<int>{100, 50, 25, 128, 0, 0}));
}

// With nearest, points just left and right of the middle fall in different texels. With linear,
// the middle is half red, half blue. x 2 lies before the first texel's centre, so the edge wrap
// keeps it pure red.
TEST_F(ResourcesOnGl, FiltersSampleAsSet) {
  auto textured = built_in("textured", "default.frag.textured.glsl");
  // Two texels, red then blue, over the whole window.
  std::vector<double> red_blue = {255, 0, 0, 255, 0, 0, 255, 255};
  auto nearest = texture(2, 1, red_blue, 9728);
  nearest->bind();
  quad(*textured, -1, -1, 1, 1, 0, 1);
  expect_near(pixel(W / 2 - 2, H / 2), {255, 0, 0, 255}, "nearest, left of the middle");
  expect_near(pixel(W / 2 + 2, H / 2), {0, 0, 255, 255}, "nearest, right of the middle");
  auto linear = texture(2, 1, red_blue, 9729);
  linear->bind();
  quad(*textured, -1, -1, 1, 1, 0, 1);
  expect_near(pixel(W / 2, H / 2), {127, 0, 128, 255}, "linear, the middle");
  expect_near(pixel(2, H / 2), {255, 0, 0, 255}, "linear, the left edge");
}

// At x = 5W/8 the quad's u is 1.25. With repeat, it wraps to 0.25, the red texel. With edge, it
// clamps to 1, the blue texel. Changing the wrap on the existing texture must take effect without
// making a new one.
TEST_F(ResourcesOnGl, WrapModesRepeatOrClamp) {
  auto textured = built_in("textured", "default.frag.textured.glsl");
  std::vector<double> red_blue = {255, 0, 0, 255, 0, 0, 255, 255};
  // Texture coordinates 0..2 across the window: quarters red, blue, then red again or blue.
  auto repeat = texture(2, 1, red_blue, 9728, 10497);
  repeat->bind();
  quad(*textured, -1, -1, 1, 1, 0, 2);
  expect_near(pixel(W * 5 / 8, H / 2), {255, 0, 0, 255}, "repeat, third quarter");
  auto edge = texture(2, 1, red_blue, 9728, 33071);
  edge->bind();
  quad(*textured, -1, -1, 1, 1, 0, 2);
  expect_near(pixel(W * 5 / 8, H / 2), {0, 0, 255, 255}, "edge, third quarter");
  edge->set_clamp_s(calvane::ClampType::repeat);
  quad(*textured, -1, -1, 1, 1, 0, 2);
  expect_near(pixel(W * 5 / 8, H / 2), {255, 0, 0, 255}, "edge switched to repeat");
}

TEST_F(ResourcesOnGl, ARenderTextureHoldsWhatWasDrawnOffScreen) {
  auto plain = built_in("default", "default.frag.glsl");
  auto textured = built_in("textured", "default.frag.textured.glsl");
  auto target = calvane::RenderTexture::create(rt::Record::make(
      {{"id", "off"}, {"width", 64}, {"height", 32}, {"filter_min", 9728}, {"filter_mag", 9728}}));
  // While the render texture's buffer is bound, drawing goes into it, so the viewport is narrowed
  // to its 64 by 32.
  target->bindBuffer();
  GL::viewport(0, 0, 64, 32);
  GL::clearColor(0, 1, 0, 1);
  GL::clear(GL::COLOR_BUFFER_BIT | GL::DEPTH_BUFFER_BIT);
  quad(*plain, -1, -1, 0, 1, 0, 1, {1, 0, 0, 1});  // left half red
  target->unbindBuffer();
  GL::viewport(0, 0, W, H);
  // Nothing reached the window.
  expect_near(pixel(10, 10), {0, 0, 0, 255}, "window after drawing off screen");
  Uint8Array back(64 * 32 * 4);
  target->fetch(back);
  // Rows are 64 pixels of 4 bytes. (5, 5) lies in the red left half, and (60, 28) lies in the
  // green that was cleared.
  auto at = [&](int x, int y) {
    int i = (y * 64 + x) * 4;
    return Pixel{back[i], back[i + 1], back[i + 2], back[i + 3]};
  };
  expect_near(at(5, 5), {255, 0, 0, 255}, "render texture, left");
  expect_near(at(60, 28), {0, 255, 0, 255}, "render texture, right");
  // Drawn as a texture over the window, it shows the same halves.
  target->bind();
  quad(*textured, -1, -1, 1, 1, 0, 1);
  expect_near(pixel(W / 4, H / 2), {255, 0, 0, 255}, "window, left");
  expect_near(pixel(W * 3 / 4, H / 2), {0, 255, 0, 255}, "window, right");
  // Destroying the render texture is checked through its framebuffer, which must end up marked
  // invalidated.
  target->destroy(true);
  EXPECT_TRUE(target->fbo->invalidated);
}

TEST_F(ResourcesOnGl, TheDistanceFieldShaderInksGlyphsAndOutlinesThem) {
  auto sdf = built_in("bitmapfont", "default.frag.bitmapfont.glsl");
  auto assets = std::make_shared<zerv::system::assets::Assets>(nullptr);
  auto png = *BuiltinResources::get("default.png");
  Uint8Array bytes(static_cast<double>(png.size()));
  std::copy(png.begin(), png.end(), bytes.data());
  std::shared_ptr<zerv::system::assets::AssetImage> page;
  zerv::system::assets::AssetImage::load_from_bytes(assets, "default.png", bytes)
      ->then([&](const rt::Value& v) { page = v.object_as<zerv::system::assets::AssetImage>(); },
             nullptr);
  // The image loads through a promise, so promises are stepped until it resolves, at most 8 times;
  // the assert stops the test if it never does.
  for (int i = 0; i < 8 && !page; ++i) zerv::api::Promises::step();
  ASSERT_TRUE(page);
  auto t = Texture::create(rt::Record::make({{"id", "vesk.font.png"}}));
  t->from_asset(*page);
  // The glyph "O" of the default font (char id=79 x=70 y=190 width=26 height=28) over the
  // whole window: ink on its ring, none in its middle.
  double u0 = 70.0 / 275, u1 = 96.0 / 275, v0 = 190.0 / 512, v1 = 218.0 / 512;
  // Alpha blending lets the distance field's coverage show the black clear colour outside the
  // glyph's ink.
  GL::enable(GL::BLEND);
  GL::blendFunc(GL::SRC_ALPHA, GL::ONE_MINUS_SRC_ALPHA);
  sdf->set_float("smoothness", 1.0);
  sdf->set_float("thickness", 0.5);
  // Walks every second pixel of the middle row and stops at the first one that matches.
  auto scan = [&](auto&& wanted) {
    for (int x = 0; x < W; x += 2)
      if (wanted(pixel(x, H / 2))) return true;
    return false;
  };
  t->bind();
  quad(*sdf, -1, -1, 1, 1, u0, u1, {1, 1, 1, 1}, v0, v1);
  EXPECT_LT(pixel(W / 2, H / 2)[0], 40) << "the middle of the O";
  EXPECT_TRUE(scan([](const Pixel& p) { return p[0] > 220 && p[1] > 220; })) << "the ring";
  // An outline colours the ring's edge.
  sdf->set_float("outline", 0.5);
  sdf->set_color("outline_color", calvane::Color::create(1, 0, 0, 1));
  // The window is cleared first, so white ring pixels from the first draw cannot satisfy the check
  // for a red outline.
  GL::clear(GL::COLOR_BUFFER_BIT);
  quad(*sdf, -1, -1, 1, 1, u0, u1, {1, 1, 1, 1}, v0, v1);
  EXPECT_TRUE(scan([](const Pixel& p) { return p[0] > 150 && p[1] < 60; })) << "a red outline";
  GL::disable(GL::BLEND);
}

}  // namespace
