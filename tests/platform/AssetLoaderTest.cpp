// The platform asset loaders and the native asset module over the decoders.
#include <gtest/gtest.h>

#include "platform/api/DebugError.h"
#include "platform/api/ExceptionValue.h"
#include "platform/api/buffers/ArrayBuffer.h"
#include "platform/assets/AssetBytes.h"
#include "platform/assets/AssetImage.h"
#include "platform/assets/AssetJSON.h"
#include "platform/assets/AssetText.h"
#include "platform/assets/Assets.h"
#include "platform/assets/IO.h"
#include "platform/assets/NativeAssets.h"
#include "platform/native/DecoderLog.h"
#include "platform/native/NativeAudioDecoder.h"
#include "platform/types/Error.h"
#include "tests/platform/DecoderTestSupport.h"
#include "tests/platform/PlatformTestSupport.h"

using namespace testsupport;
using namespace zerv::system::assets;
using zerv::api::buffers::Uint8Array;

namespace testsupport {
// The bytes it returns decode as a w by h image with comp channels holding `pixels`, which the
// image test checks value by value.
std::vector<uint8_t> make_png(int w, int h, int comp, const std::vector<uint8_t>& pixels);
}

namespace {

// Unwraps a rejection reason into the platform Error. A reason that is not an exception value, or
// not an Error, throws, so a rejection of the wrong kind fails the test outright instead of
// comparing against a default.
zerv::types::Error error_of(const rt::Value& reason) {
  auto e = zerv::api::ExceptionValue::of(reason);
  auto err = e ? e->as<zerv::types::Error>() : std::nullopt;
  if (!err) throw std::runtime_error("not a platform error");
  return *err;
}

// Assets and IO are given the raw app pointer, so `app` must outlive both. TearDown resets the
// audio decoder so decoder state from one test does not carry into the next.
class AssetLoaderTest : public platform_test::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    app = std::make_shared<zerv::Zerv>();
    app->io = std::make_shared<zerv::system::io::IO>(app.get());
    app->assets = std::make_shared<Assets>(app.get());
  }
  void TearDown() override {
    zerv::native::NativeAudioDecoder::reset();
    PlatformTest::TearDown();
  }
  // Returns the resolved asset, or null on rejection with the reason stored through `reason`. It
  // steps the promise queue a fixed six times, which the loads in these tests need in order to
  // settle.
  template <class T>
  std::shared_ptr<T> settle_asset(const zerv::api::PromisePtr& p, rt::Value* reason = nullptr) {
    std::shared_ptr<T> out;
    p->then([&](const rt::Value& v) { out = v.object_as<T>(); },
            [&](const rt::Value& r) {
              if (reason) *reason = r;
            });
    for (int i = 0; i < 6; ++i) zerv::api::Promises::step();
    return out;
  }
  std::shared_ptr<zerv::Zerv> app;
  ScratchDir dir;
};

// Each loader call makes its own asset object, so loading the same path twice gives two distinct
// assets. destroy clears loaded and resets json to null.
TEST_F(AssetLoaderTest, BytesTextAndJsonLoadAsSeparateAssets) {
  std::string path = dir.write("doc.json", {'{', '"', 'a', '"', ':', '1', '}'});
  auto bytes = settle_asset<AssetBytes>(app->assets->bytes(path));
  ASSERT_NE(bytes, nullptr);
  EXPECT_TRUE(bytes->loaded);
  EXPECT_EQ(bytes->bytes.length(), 7);
  EXPECT_EQ(bytes->type, 1);
  auto text = settle_asset<AssetText>(app->assets->text(path));
  EXPECT_EQ(text->text, "{\"a\":1}");
  auto json = settle_asset<AssetJSON>(app->assets->json(path));
  EXPECT_EQ(json->json.as_record()->get("a").as_int(), 1);
  auto again = settle_asset<AssetJSON>(app->assets->json(path));
  EXPECT_NE(json, again);
  json->destroy();
  EXPECT_FALSE(json->loaded);
  EXPECT_TRUE(json->json.is_null());
}

// A failed reload rejects but leaves the asset as it was: still loaded and still holding "before".
// A parse failure rejects with the parse case and a message naming the file, and the JSON keeps 3.
TEST_F(AssetLoaderTest, FailedReloadsKeepPreviousContent) {
  std::string path = dir.write("t.txt", {'o', 'l', 'd'});
  auto text = std::make_shared<AssetText>(app->assets, path, "before");
  std::filesystem::remove(path);
  rt::Value reason;
  auto p = text->reload();
  p->then(nullptr, [&](const rt::Value& r) { reason = r; });
  for (int i = 0; i < 6; ++i) zerv::api::Promises::step();
  EXPECT_EQ(error_of(reason).message(), "data_load file cannot be opened " + path);
  EXPECT_TRUE(text->loaded);
  EXPECT_EQ(text->text, "before");

  std::string bad = dir.write("bad.json", {'{', 'x'});
  auto json = std::make_shared<AssetJSON>(app->assets, bad, rt::Value(3));
  rt::Value parse_reason;
  json->reload()->then(nullptr, [&](const rt::Value& r) { parse_reason = r; });
  for (int i = 0; i < 6; ++i) zerv::api::Promises::step();
  EXPECT_EQ(error_of(parse_reason).index(), zerv::types::Error::parse);
  EXPECT_NE(error_of(parse_reason).message().find("bad.json"), std::string::npos);
  EXPECT_EQ(json->json.as_int(), 3);
  // An asset built with no content starts unloaded, and a null asset system is refused with
  // DebugError at construction.
  EXPECT_FALSE(std::make_shared<AssetText>(app->assets, "x")->loaded);
  EXPECT_THROW(AssetText(nullptr, "x"), zerv::api::DebugError);
}

// The root is prepended both to the loaded image's id and to the failure message.
// image_from_pixels is synchronous and returns an already loaded 4-bytes-per-pixel image.
TEST_F(AssetLoaderTest, ImagesFromFilesBytesAndPixels) {
  auto png = make_png(2, 1, 4, {1, 2, 3, 4, 5, 6, 7, 8});
  dir.write("img.png", png);
  app->assets->root = dir.root().string() + "/";
  auto image = settle_asset<AssetImage>(app->assets->image("img.png"));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->image->width, 2);
  EXPECT_EQ(image->image->width_actual, 2);
  EXPECT_EQ(image->image->pixels.length(), 8);
  EXPECT_EQ(image->image->id, app->assets->root + "img.png");

  auto from_bytes = settle_asset<AssetImage>(app->assets->image_from_bytes("mem", Uint8Array(png)));
  EXPECT_EQ(from_bytes->image->pixels[4], 5);
  auto from_pixels = app->assets->image_from_pixels("px", 3, 2, Uint8Array(6.0));
  EXPECT_TRUE(from_pixels->loaded);
  EXPECT_EQ(from_pixels->image->bpp, 4);
  EXPECT_EQ(from_pixels->image->height_actual, 2);

  rt::Value reason;
  auto missing = std::make_shared<AssetImage>(app->assets, "none.png");
  missing->reload()->then(nullptr, [&](const rt::Value& r) { reason = r; });
  for (int i = 0; i < 6; ++i) zerv::api::Promises::step();
  EXPECT_FALSE(missing->loaded);
  EXPECT_EQ(error_of(reason).message(),
            "failed to load " + app->assets->root + "none.png : does the file exist?");

  // Undecodable bytes give a fixed message, and the decoder's own detail, which names the label
  // "junk", goes to last_decoder_error.
  settle_asset<AssetImage>(app->assets->image_from_bytes("junk", Uint8Array({1, 2, 3})), &reason);
  EXPECT_EQ(error_of(reason).message(),
            "failed to load image from bytes, native code returned null.");
  EXPECT_NE(zerv::io::last_decoder_error().find("junk"), std::string::npos)
      << "the decoder names the problem on its own line";
}

// The order of the checks shows in which argument is reported. load with both null names _id, so
// the id is checked before the system. load_from_bytes with a null system names _bytes, so bytes
// are checked first there. An empty Uint8Array counts as null.
TEST_F(AssetLoaderTest, NullArgumentsAreRefusedInOrder) {
  auto expect_null = [](const std::function<void()>& f, const std::string& text) {
    try {
      f();
      ADD_FAILURE() << text;
    } catch (const zerv::api::DebugError& e) {
      EXPECT_EQ(e.argument(), text);
    }
  };
  expect_null([&] { AssetImage::load(nullptr, std::nullopt); }, "_id was null");
  expect_null([&] { AssetImage::load(nullptr, "x"); }, "_system was null");
  expect_null([&] { AssetImage::load_from_bytes(nullptr, "x", Uint8Array()); }, "_bytes was null");
  expect_null([&] { AssetImage::load_from_pixels(app->assets, "x", 1, 1, Uint8Array()); },
              "_pixels was null");
  expect_null([&] { app->assets->module->image_info_from_bytes(std::nullopt, Uint8Array(1.0)); },
              "_id was null");
  expect_null([&] { app->assets->module->audio_info_from_bytes(Uint8Array(), 2); },
              "_bytes was null");
}

// The format comes from the extension of the last path part, matched case-sensitively: ".ogg"
// gives 1, while ".WAV" and "dir.ogg/noext" give 0.
TEST_F(AssetLoaderTest, SoundsThroughTheNativeModule) {
  auto& module = *app->assets->module;
  EXPECT_EQ(module.format_of("music/a.ogg"), 1);
  EXPECT_EQ(module.format_of("a.WAV"), 0);
  EXPECT_EQ(module.format_of("dir.ogg/noext"), 0);
  // Loaded as a stream, the info has no samples but a positive PCM length. Portions read 4096
  // bytes until the source is released; after that, and for an unknown description, they fail.
  auto info = module.audio_load_info(fixture("tone_mono.ogg"), false);
  EXPECT_EQ(info.format, 1);
  EXPECT_EQ(info.data.samples.length(), 0);
  EXPECT_GT(info.data.length_pcm, 0);
  auto portion = module.audio_load_portion(info, -1, 4096);
  ASSERT_TRUE(portion.has_value());
  EXPECT_EQ(portion->bytes.length(), 4096);
  EXPECT_TRUE(module.audio_seek_source(info, 0));
  EXPECT_TRUE(module.audio_release_source(info));
  EXPECT_FALSE(module.audio_load_portion(info, -1, 4).has_value());

  try {
    module.audio_load_info(dir.path("a.WAV"));
    ADD_FAILURE();
  } catch (const zerv::types::Error& e) {
    EXPECT_EQ(e.message(), "failed to load " + dir.path("a.WAV") + " : does the file exist?");
  }
  // A 4-byte data chunk gives 4 bytes of samples, and the id is built as "audio_info_from_bytes/"
  // plus the second argument.
  std::vector<uint8_t> wav = riff([] {
    std::vector<uint8_t> c;
    chunk(c, "fmt ", fmt_body(1, 8000, 16));
    chunk(c, "data", {1, 2, 3, 4});
    return c;
  }());
  auto from_bytes = module.audio_info_from_bytes(Uint8Array(wav), 2);
  EXPECT_EQ(from_bytes.id, "audio_info_from_bytes/2");
  EXPECT_EQ(from_bytes.data.samples.length(), 4);
  try {
    module.audio_info_from_bytes(Uint8Array({9, 9}), 2);
    ADD_FAILURE();
  } catch (const zerv::types::Error& e) {
    EXPECT_EQ(e.message(), "failed to process bytes for audio_info_from_bytes/2");
    // The problem is named on the decoder's own log line, not in the fixed message.
    EXPECT_NE(zerv::io::last_decoder_error().find("RIFF"), std::string::npos);
  }
  zerv::types::AudioDesc unknown;
  EXPECT_FALSE(module.audio_seek_source(unknown, 0));
  EXPECT_FALSE(module.audio_load_portion(unknown, 0, 4).has_value());
}

// The entry points take bytes with an offset and a length; a window outside the bytes is
// refused with an error naming the label, before any decoder reads.
TEST_F(AssetLoaderTest, ByteWindowsOutsideTheirBufferAreRefused) {
  // The four windows each break the 8-byte buffer: offset -1, length 9, 6+4 = 10 past the end, and
  // a negative length. Each returns null, and the image entry point logs the label.
  zerv::core::native::assets::Assets module(app->assets.get());  // enters the entry points
  auto image = zerv::native::NativeEntryPoints::find("zerv_assets_image_info_from_bytes__5");
  auto ogg = zerv::native::NativeEntryPoints::find("zerv_assets_audio_load_info_ogg__5");
  ASSERT_TRUE(image && ogg);
  auto buffer = zerv::api::buffers::ArrayBuffer::_new(8);
  for (auto [offset, length] :
       {std::pair{-1, 4}, std::pair{0, 9}, std::pair{6, 4}, std::pair{2, -1}}) {
    zerv::io::clear_decoder_error();
    EXPECT_TRUE((*image)({"label.png", rt::Value(buffer), offset, length, 4}).is_null());
    EXPECT_NE(zerv::io::last_decoder_error().find("label.png"), std::string::npos);
    EXPECT_TRUE((*ogg)({"label.ogg", true, rt::Value(buffer), offset, length}).is_null());
  }
  // A value that is not a buffer also returns null, and no decoder source is left open after any
  // of these refusals.
  EXPECT_TRUE((*ogg)({"label.ogg", true, rt::Value(42), 0, 0}).is_null());
  EXPECT_EQ(zerv::native::NativeAudioDecoder::source_count(), 0u);
}

}  // namespace
