// The texture against a recording GL: construction and its defaults, parameters, uploads,
// binding through the state cache, read-back, names and text form.
#include <gtest/gtest.h>

#include "platform/api/buffers/Uint8Array.h"
#include "platform/assets/AssetImage.h"
#include "platform/assets/AssetRecords.h"
#include "platform/assets/Assets.h"
#include "renderer/RegisterTypes.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Error.h"
#include "runtime/Reflect.h"
#include "tests/renderer/GlFakeSupport.h"

using calvane::Texture;
using zerv::api::buffers::Uint8Array;

namespace {

// Each test runs against the recording GL; calls() lists what has been sent since the last
// forget(), and gl holds the raw records with their arguments.
class TextureTest : public testsupport::RecordingGl {};

TEST_F(TextureTest, ConstructionAppliesAndWritesBackTheDefaults) {
  auto record = options({{"id", "t"}});
  auto t = Texture::create(record);
  // Making a texture creates the GL object, selects the first unit, binds the texture and sends
  // four parameters, two filters and then two clamps.
  EXPECT_EQ(calls(), (std::vector<std::string>{
                         "create_texture()", "active_texture(33984)", "bind_texture(3553,1)",
                         "tex_parameteri(3553,10241,9729)", "tex_parameteri(3553,10240,9729)",
                         "tex_parameteri(3553,10242,33071)", "tex_parameteri(3553,10243,33071)"}));
  EXPECT_EQ(t->format, 6408);
  EXPECT_EQ(t->type, 3553);
  EXPECT_EQ(t->data_type, 5121);
  // Sizes that are never given stay at -1.
  EXPECT_EQ(t->width, -1);
  EXPECT_EQ(t->height_actual, -1);
  // With no size known, the memory estimate is 4.
  EXPECT_EQ(t->memory_use(), 4);
  // Every default applied is also written back into the options record.
  for (const char* key :
       {"resource_type", "texture", "load_premultiply_alpha", "compressed", "format", "type",
        "data_type", "filter_min", "filter_mag", "clamp_s", "clamp_t"})
    EXPECT_TRUE(record->has(key)) << key;
  EXPECT_EQ(record->get("resource_type"), rt::Value(4));
}

TEST_F(TextureTest, SizesAndUploadsFromOptions) {
  struct Case {
    rt::RecordPtr record;
    int width, height;
    size_t uploads;
  };
  Uint8Array pixels(16);
  // A width alone leaves the height at 0 and uploads nothing; pixels without sizes leave both at
  // -1 and also upload nothing; only width, height and pixels together upload, and only once.
  for (const Case& c :
       {Case{options({{"id", "a"}, {"width", 64}}), 64, 0, 0},
        Case{options({{"id", "b"}, {"pixels", rt::Value(pixels.view())}}), -1, -1, 0},
        Case{options(
                 {{"id", "c"}, {"width", 2}, {"height", 2}, {"pixels", rt::Value(pixels.view())}}),
             2, 2, 1}}) {
    // Clears the recorded calls so that each case counts only its own uploads.
    forget();
    auto t = Texture::create(c.record);
    EXPECT_EQ(t->width, c.width);
    EXPECT_EQ(t->width_actual, c.width);
    EXPECT_EQ(t->height, c.height);
    EXPECT_EQ(t->height_actual, c.height);
    EXPECT_EQ(gl.count("zerv_gl_tex_image_2d"), c.uploads);
  }
  // The upload left in the record is the last case's 2 x 2 one.
  auto upload = gl.named("zerv_gl_tex_image_2d")[0].args;
  EXPECT_EQ(rt::Args(upload.begin(), upload.begin() + 8),
            (rt::Args{3553, 0, 6408, 2, 2, 0, 6408, 5121}));
}

TEST_F(TextureTest, SettersBindAndStoreWhileApplyOnlySends) {
  auto t = Texture::create(options({{"id", "t"}}));
  auto other = Texture::create(options({{"id", "u"}}));  // now bound instead of t
  forget();
  // The setter binds t, sends the parameter and stores it, and returns the value.
  EXPECT_EQ(t->set_filter_min(9728), 9728);
  EXPECT_EQ(t->get_filter_min(), 9728);
  // The apply calls only send: they store nothing and bind nothing, because t is already bound.
  t->apply_filter(9729, calvane::FilterSlot::min_filter);
  t->apply_clamp(10497, calvane::ClampSlot::wrap_s);
  EXPECT_EQ(t->get_filter_min(), 9728);
  EXPECT_EQ(calls(), (std::vector<std::string>{
                         "bind_texture(3553,1)", "tex_parameteri(3553,10241,9728)",
                         "tex_parameteri(3553,10241,9729)", "tex_parameteri(3553,10242,10497)"}));
}

TEST_F(TextureTest, BindUsesTheUnitAndKind) {
  auto t = Texture::create(options({{"id", "t"}}));
  forget();
  // The unit value sent is the base value plus the slot: 33984 + 2 = 33986 here, and 33984 + 5 =
  // 33989 for the second bind.
  t->slot = 2;
  t->type = 34067;
  t->bind();
  // With type 1234, the second bind records only the change of unit.
  t->type = 1234;
  t->slot = 5;
  t->bind();
  EXPECT_EQ(calls(), (std::vector<std::string>{"active_texture(33986)", "bind_texture(34067,1)",
                                               "active_texture(33989)"}));
}

TEST_F(TextureTest, ATextureWithoutItsGlObjectBindsNone) {
  auto t = Texture::create(options({{"id", "t"}}));
  // Clearing leaves a handle with id -1, and binding the texture then binds 0.
  t->clear();
  ASSERT_EQ(t->texture->id, -1);
  forget();
  t->bind();
  EXPECT_EQ(calls(), (std::vector<std::string>{"bind_texture(3553,0)"}));
}

TEST_F(TextureTest, ClearDeletesOnceAndKeepsTheDeadHandle) {
  auto t = Texture::create(options({{"id", "t"}}));
  forget();
  t->clear();
  // The second clear sends nothing; the handle stays and is marked invalidated.
  t->clear();
  EXPECT_EQ(calls(), (std::vector<std::string>{"delete_texture(1)"}));
  EXPECT_TRUE(t->texture->invalidated);
}

// A texture let go is deleted as a reload deletes it and keeps its sizes; the next bind makes a
// new GL object and runs the restore once, before binding, so what is drawn is whole.
TEST_F(TextureTest, StorageLetGoIsRestoredByTheNextBind) {
  auto t = Texture::create(options({{"id", "t"}, {"width", 4}, {"height", 2}}));
  auto first = t->texture;
  int restores = 0;
  forget();
  // The restore runs on the next bind, after a new GL object has replaced the first, and uploads 4
  // x 2 x 4 = 32 bytes.
  t->release_storage([&](Texture& self) {
    ++restores;
    EXPECT_NE(self.texture, first);
    self.submit(Uint8Array(32));
  });
  EXPECT_TRUE(t->storage_released());
  // Letting go deletes the GL object but keeps the sizes.
  EXPECT_EQ(calls(), (std::vector<std::string>{"delete_texture(1)"}));
  EXPECT_EQ(t->width, 4);
  EXPECT_EQ(t->height_actual, 2);
  // Let go twice, it is deleted once and the later restore is the one kept.
  t->release_storage([&](Texture& self) {
    restores += 10;
    self.submit(Uint8Array(32));
  });
  EXPECT_EQ(gl.count("zerv_gl_delete_texture"), 1u);
  forget();
  // The restore runs once across two binds, and the second bind sends nothing.
  t->bind();
  t->bind();
  EXPECT_EQ(restores, 10);
  EXPECT_FALSE(t->storage_released());
  // The new object is bound and filled before the bind itself, which then has nothing to do.
  EXPECT_EQ(calls(), (std::vector<std::string>{
                         "create_texture()", "bind_texture(3553,2)",
                         "tex_image_2d(3553,0,6408,4,2,0,6408,5121,obj,0,32)"}));
}

// A texture cleared (destroyed or reloaded) while let go does not come back from the old content.
TEST_F(TextureTest, ClearForgetsTheRestore) {
  auto t = Texture::create(options({{"id", "t"}}));
  bool restored = false;
  // Clearing drops the pending restore, so the bind after it never runs it.
  t->release_storage([&](Texture&) { restored = true; });
  t->clear();
  EXPECT_FALSE(t->storage_released());
  t->bind();
  EXPECT_FALSE(restored);
  // One with no GL object has nothing to let go.
  t->release_storage([&](Texture&) { restored = true; });
  EXPECT_FALSE(t->storage_released());
}

// Which textures the screen on show draws: bound since the last forget_bound.
TEST_F(TextureTest, BoundSinceTellsWhatWasDrawn) {
  auto t = Texture::create(options({{"id", "t"}}));
  // forget_bound resets the flag that bind sets.
  t->forget_bound();
  EXPECT_FALSE(t->bound_since());
  t->bind();
  EXPECT_TRUE(t->bound_since());
  t->forget_bound();
  EXPECT_FALSE(t->bound_since());
}

TEST_F(TextureTest, SubmitPicksTheUploadCallAndTarget) {
  auto t = Texture::create(options({{"id", "t"}, {"width", 4}, {"height", 2}}));
  t->compressed = true;
  // A compressed texture goes through the compressed upload at the level given, here 1.
  t->submit(Uint8Array(32), std::nullopt, 1);
  t->compressed = false;
  t->type = 34067;
  // A cube texture submitted without a target is recorded with target 0; the cube face given on
  // the next line gives 34074.
  t->submit(Uint8Array());
  t->submit(Uint8Array(), calvane::TextureSubmitTarget::cube_minus_z);
  auto compressed = gl.named("zerv_gl_compressed_tex_image_2d")[0].args;
  EXPECT_EQ(rt::Args(compressed.begin(), compressed.begin() + 6),
            (rt::Args{3553, 1, 6408, 4, 2, 0}));
  auto plain = gl.named("zerv_gl_tex_image_2d");
  EXPECT_EQ(plain[0].args[0], rt::Value(0));  // a cube face needs its target
  EXPECT_EQ(plain[1].args[0], rt::Value(34074));
}

TEST_F(TextureTest, FromAssetUploadsAndDropsThePixels) {
  for (bool premultiply : {false, true}) {
    auto t = Texture::create(options({{"id", "t"}, {"load_premultiply_alpha", premultiply}}));
    auto image = std::make_shared<zerv::types::ImageDesc>();
    image->width = image->width_actual = 1;
    image->height = image->height_actual = 2;
    // Two pixels: one half transparent with alpha 128, and one opaque.
    image->pixels = Uint8Array({200, 100, 50, 128, 10, 20, 30, 255});
    auto pixels = image->pixels;
    auto assets = std::make_shared<zerv::system::assets::Assets>(nullptr);
    zerv::system::assets::AssetImage asset(assets, "img.png", image);
    // With false, the pixels stay on the image. Premultiplying scales each colour by alpha / 255,
    // so 200 * 128 / 255 gives 100 and 50 * 128 / 255 gives 25, while the opaque pixel is
    // unchanged.
    t->from_asset(asset, false);
    EXPECT_TRUE(image->pixels);
    std::vector<int> got;
    for (int i = 0; i < 8; ++i) got.push_back(pixels[i]);
    if (premultiply)
      EXPECT_EQ(got, (std::vector<int>{100, 50, 25, 128, 10, 20, 30, 255}));
    else
      EXPECT_EQ(got, (std::vector<int>{200, 100, 50, 128, 10, 20, 30, 255}));
    // By default the image's pixels are dropped after the upload, and memory use becomes 1 x 2 x 4
    // = 8 bytes.
    t->from_asset(asset);
    EXPECT_FALSE(image->pixels);
    EXPECT_EQ(t->height_actual, 2);
    EXPECT_EQ(t->memory_use(), 8);
  }
}

TEST_F(TextureTest, FetchRefusesADestinationThatCannotHoldTheRectangle) {
  auto t = Texture::create(options({{"id", "t"}, {"width", 4}, {"height", 4}}));
  forget();
  // A 4 x 4 texture needs 64 bytes, so an empty buffer, a 63-byte buffer and a negative width are
  // each refused before any GL call.
  EXPECT_THROW(t->fetch(Uint8Array()), calvane::Error);
  EXPECT_THROW(t->fetch(Uint8Array(63)), calvane::Error);
  EXPECT_THROW(t->fetch(Uint8Array(64), 0, 0, -1, 4), calvane::Error);
  EXPECT_TRUE(gl.calls.empty());
  Uint8Array into(8);
  // A 2 x 1 rectangle at (1, 2) needs 2 x 1 x 4 = 8 bytes, which fits.
  t->fetch(into, 1, 2, 2, 1);
  EXPECT_EQ(calls().size(), 6u);
  // The read goes through a temporary framebuffer, with id 2 after the texture's 1: it is created,
  // bound and given the texture, the pixels are read, the cache's framebuffer is bound again, and
  // the temporary one is deleted.
  EXPECT_EQ(calls()[0], "create_framebuffer()");
  EXPECT_EQ(calls()[1], "bind_framebuffer(36160,2)");
  EXPECT_EQ(calls()[2], "framebuffer_texture2D(36160,36064,3553,1,0)");
  auto read = gl.named("zerv_gl_read_pixels")[0].args;
  EXPECT_EQ(rt::Args(read.begin(), read.begin() + 6), (rt::Args{1, 2, 2, 1, 6408, 5121}));
  // The cache's own framebuffer (the default, none yet) is bound again before the delete.
  EXPECT_EQ(calls()[4], "bind_framebuffer(36160,0)");
  EXPECT_EQ(calls()[5], "delete_framebuffer(2)");
  EXPECT_EQ(state->_current_fbo, nullptr);
}

TEST_F(TextureTest, NamesAndTextForm) {
  EXPECT_EQ(Texture::filter_name(9986), "mip_nearest_linear");
  EXPECT_EQ(Texture::clamp_name(33648), "mirror");
  EXPECT_EQ(Texture::type_name(34067), "tex_cube");
  // Values with no known name give nullopt.
  EXPECT_EQ(Texture::clamp_name(0), std::nullopt);
  EXPECT_EQ(Texture::type_name(0), std::nullopt);
  auto t = Texture::create(options({{"id", "page"}, {"width", 64}, {"height", 32}}));
  EXPECT_EQ(t->toString(),
            "Texture(id: page, tex: GLTexture(1), type:tex_2D, size(size: 64x32, actual: 64x32) "
            "filter(min: linear, mag:linear) clamp(s: edge, t: edge) )");
  // The maximum size is whatever the GL parameter query returns.
  gl.results["zerv_gl_get_parameter"] = 8192;
  EXPECT_EQ(Texture::max_size(), 8192);
}

TEST_F(TextureTest, ReachableByName) {
  auto t = Texture::create(options({{"id", "t"}}));
  forget();
  EXPECT_TRUE(rt::set(*t, "filter_mag", rt::Value(9728)));  // a property: runs the setter
  EXPECT_EQ(t->get_filter_mag(), 9728);
  EXPECT_EQ(calls(), (std::vector<std::string>{"tex_parameteri(3553,10240,9728)"}));
  EXPECT_EQ(rt::get(*t, "width"), rt::Value(-1));
  // The method runs by name, and its result comes back as the double 4.0.
  EXPECT_EQ(rt::call(*t, "memory_use"), rt::Value(4.0));
  auto fields = rt::fields_of(*t);
  EXPECT_EQ(fields.front(), "id");
  EXPECT_EQ(fields.back(), "load_premultiply_alpha");
  // Types must be registered before the registry can build a Texture by name from an options
  // record.
  calvane::register_types();
  auto made = rt::ClassRegistry::instance().create("calvane.Texture",
                                                   {rt::Value(options({{"id", "byname"}}))});
  ASSERT_TRUE(made);
  EXPECT_EQ(rt::get(*made, "id"), rt::Value("byname"));
}

}  // namespace
