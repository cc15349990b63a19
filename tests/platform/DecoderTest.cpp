// The native decoders: images through stb_image, OGG, WAV and raw PCM, whole and in portions,
// and every kind of bad input they must refuse without harm.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include "platform/api/buffers/ArrayBuffer.h"
#include "platform/native/ByteBuffer.h"
#include "platform/native/DecoderLog.h"
#include "platform/native/NativeAudioDecoder.h"
#include "platform/native/NativeImageDecoder.h"
#include "tests/platform/DecoderTestSupport.h"

using namespace testsupport;
using zerv::api::buffers::ArrayBuffer;
using zerv::native::NativeAudioDecoder;
using zerv::native::NativeImageDecoder;

namespace testsupport {
std::vector<uint8_t> make_png(int w, int h, int comp, const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &out, w, h, comp, pixels.data(), w * comp);
  return out;
}
}  // namespace testsupport

namespace {

rt::RecordPtr rec(const rt::Value& v) {
  return v.as_record();
}
std::shared_ptr<ArrayBuffer> buf(const rt::Value& v) {
  return v.object_as<ArrayBuffer>();
}
rt::RecordPtr data_of(const rt::Value& info) {
  return rec(rec(info)->get("data"));
}

class DecoderTest : public ::testing::Test {
 protected:
  void TearDown() override { NativeAudioDecoder::reset(); }
  rt::Value ogg(const std::string& name, bool load = true) {
    return NativeAudioDecoder::load_info(1, fixture(name), load, nullptr, 0, false);
  }
  rt::Value wav_bytes(const std::vector<uint8_t>& bytes, bool load = true) {
    return NativeAudioDecoder::load_info(2, "mem.wav", load, bytes.data(), bytes.size(), true);
  }
  ScratchDir dir;
};

TEST(ByteBufferTest, GrowsFromInlineToHeapZeroingAndRefusesOverflow) {
  zerv::io::ByteBuffer b;
  EXPECT_FALSE(b.on_heap());
  ASSERT_TRUE(b.append("0123456789abcdef", 16));
  EXPECT_FALSE(b.on_heap());
  ASSERT_TRUE(b.append("x", 1));
  EXPECT_TRUE(b.on_heap());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(b.data()), 17), "0123456789abcdefx");
  ASSERT_TRUE(b.resize(40));
  for (size_t i = 17; i < 40; ++i) EXPECT_EQ(b.data()[i], 0);
  EXPECT_FALSE(b.resize(size_t(1) << 40));
  EXPECT_FALSE(b.append("y", SIZE_MAX));
  EXPECT_EQ(b.length(), 40u);
  zerv::io::ByteBuffer moved(std::move(b));
  EXPECT_EQ(moved.length(), 40u);
  EXPECT_EQ(b.length(), 0u);
  EXPECT_FALSE(b.on_heap());
}

TEST_F(DecoderTest, PngFromBytesAndFileGivesRgbaPixels) {
  std::vector<uint8_t> px{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 9, 8, 7, 6};
  auto png = make_png(2, 2, 4, px);
  rt::Value img = NativeImageDecoder::load_bytes("mem.png", png.data(), png.size(), 4);
  ASSERT_TRUE(img.is_record());
  EXPECT_EQ(rec(img)->get("width").as_int(), 2);
  EXPECT_EQ(rec(img)->get("height").as_int(), 2);
  EXPECT_EQ(rec(img)->get("bpp").as_int(), 4);
  EXPECT_EQ(rec(img)->get("id").as_string(), "mem.png");
  auto data = buf(rec(img)->get("data"));
  ASSERT_EQ(data->get_length(), 16);
  EXPECT_TRUE(std::equal(px.begin(), px.end(), data->data()));

  std::string path = dir.write("rgb.png", make_png(3, 1, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
  rt::Value own = NativeImageDecoder::load_file(path, 0);
  ASSERT_TRUE(own.is_record());
  EXPECT_EQ(rec(own)->get("bpp").as_int(), 3);
  EXPECT_EQ(rec(own)->get("bpp_source").as_int(), 3);
  EXPECT_EQ(buf(rec(own)->get("data"))->get_length(), 9);
  rt::Value rgba = NativeImageDecoder::load_file(path, 4);
  EXPECT_EQ(rec(rgba)->get("bpp").as_int(), 4);
  EXPECT_EQ(rec(rgba)->get("bpp_source").as_int(), 3);
  EXPECT_EQ(buf(rec(rgba)->get("data"))->data()[3], 255);
}

TEST_F(DecoderTest, OggLoadsWholeWithPaddingAndInfo) {
  rt::Value info = ogg("tone_mono.ogg");
  ASSERT_TRUE(info.is_record());
  auto d = data_of(info);
  EXPECT_EQ(rec(info)->get("format").as_int(), 1);
  EXPECT_EQ(d->get("channels").as_int(), 1);
  EXPECT_EQ(d->get("rate").as_int(), 44100);
  EXPECT_EQ(d->get("bits_per_sample").as_int(), 16);
  // An odd number of mono samples: the decoded size is 2 mod 4 and gains two zero bytes.
  const int pcm = d->get("length_pcm").as_int();
  EXPECT_EQ(pcm % 4, 2);
  EXPECT_GT(pcm, 8000);
  EXPECT_EQ(d->get("length").as_int(),
            static_cast<int>(read_file(fixture("tone_mono.ogg")).size()));
  auto bytes = buf(d->get("bytes"));
  ASSERT_EQ(bytes->get_length(), pcm + 2);
  EXPECT_EQ(bytes->data()[pcm], 0);
  EXPECT_EQ(bytes->data()[pcm + 1], 0);
}

TEST_F(DecoderTest, OggPortionsAreConsecutiveAndCompleteOnlyAfterTheEnd) {
  rt::Value whole = ogg("tone_mono.ogg");
  rt::Value info = ogg("tone_mono.ogg", false);
  auto d = data_of(info);
  EXPECT_EQ(buf(d->get("bytes"))->get_length(), 0);
  const int total = d->get("length_pcm").as_int();
  std::vector<uint8_t> joined;
  bool complete = false;
  while (!complete) {
    rt::Value part = NativeAudioDecoder::read_bytes(1, info, -1, 4096);
    ASSERT_TRUE(part.is_record());
    complete = rec(part)->get("complete").as_bool();
    auto b = buf(rec(part)->get("bytes"));
    int left = total - static_cast<int>(joined.size());
    // A read that runs into the end brings the last bytes (padded) and completes.
    EXPECT_EQ(b->get_length(), left >= 4096 ? 4096 : left + 4096 % 4);
    joined.insert(joined.end(), b->data(), b->data() + std::min(left, b->get_length()));
    ASSERT_LT(joined.size(), 100000u);
  }
  ASSERT_EQ(joined.size(), static_cast<size_t>(total));
  EXPECT_TRUE(std::equal(joined.begin(), joined.end(), buf(data_of(whole)->get("bytes"))->data()));

  // Read exactly to the end: not complete; the next read gives nothing and complete.
  rt::Value exact = NativeAudioDecoder::read_bytes(1, info, 0, total);
  EXPECT_FALSE(rec(exact)->get("complete").as_bool());
  rt::Value after = NativeAudioDecoder::read_bytes(1, info, -1, 4096);
  EXPECT_TRUE(rec(after)->get("complete").as_bool());
  EXPECT_EQ(buf(rec(after)->get("bytes"))->get_length(), 0);
}

TEST_F(DecoderTest, OggSeekPlacesTheDecoderAtTheSample) {
  rt::Value info = ogg("tone_stereo.ogg", false);
  ASSERT_TRUE(info.is_record());
  rt::Value whole = ogg("tone_stereo.ogg");
  ASSERT_TRUE(NativeAudioDecoder::seek_bytes(1, info, 176400));
  rt::Value part = NativeAudioDecoder::read_bytes(1, info, -1, 64);
  auto expected = buf(data_of(whole)->get("bytes"))->data() + 176400;
  EXPECT_TRUE(std::equal(expected, expected + 64, buf(rec(part)->get("bytes"))->data()));
}

// Damage after the headers makes vorbisfile report holes or read errors mid-stream: the read
// goes on or ends cleanly, never moves backwards and never writes past its buffer.
TEST_F(DecoderTest, OggHolesAndErrorsMidStreamEndTheReadCleanly) {
  auto good = read_file(fixture("tone_stereo.ogg"));
  std::vector<std::vector<uint8_t>> damaged;
  for (size_t at : {good.size() * 7 / 10, good.size() * 8 / 10, good.size() * 9 / 10}) {
    auto v = good;
    for (size_t i = at; i < at + 64 && i < v.size(); ++i) v[i] ^= 0xFF;
    damaged.push_back(v);
    damaged.emplace_back(good.begin(), good.begin() + static_cast<long>(at));
  }
  int opened = 0;
  for (const auto& bytes : damaged) {
    rt::Value info =
        NativeAudioDecoder::load_info(1, "damaged.ogg", true, bytes.data(), bytes.size(), true);
    if (info.is_null()) continue;  // refused at open: fine as long as it says why
    ++opened;
    const int pcm = data_of(info)->get("length_pcm").as_int();
    auto b = buf(data_of(info)->get("bytes"));
    EXPECT_LE(b->get_length(), pcm + pcm % 4);
    EXPECT_EQ(b->get_length() % 2, 0);
    // Portions after a seek into the damaged part also end.
    NativeAudioDecoder::seek_bytes(1, info, pcm / 2);
    for (int i = 0; i < 200; ++i) {
      rt::Value part = NativeAudioDecoder::read_bytes(1, info, -1, 4096);
      ASSERT_TRUE(part.is_record());
      EXPECT_LE(buf(rec(part)->get("bytes"))->get_length(), 4096);
      if (rec(part)->get("complete").as_bool()) break;
    }
  }
  EXPECT_GT(opened, 0);
}

TEST_F(DecoderTest, OggFromBytesOwnsItsCopy) {
  auto bytes = read_file(fixture("tone_mono.ogg"));
  rt::Value info = NativeAudioDecoder::load_info(1, "mem", false, bytes.data(), bytes.size(), true);
  ASSERT_TRUE(info.is_record());
  // The caller's memory may go away; reads still work from the source's own bytes.
  std::fill(bytes.begin(), bytes.end(), 0);
  bytes.clear();
  bytes.shrink_to_fit();
  rt::Value part = NativeAudioDecoder::read_bytes(1, info, 0, 1024);
  ASSERT_TRUE(part.is_record());
  EXPECT_EQ(buf(rec(part)->get("bytes"))->get_length(), 1024);
}

TEST_F(DecoderTest, WavWithListChunkFirstAndLongFormatChunkParses) {
  std::vector<uint8_t> pcm(1000);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<uint8_t>(i);
  std::vector<uint8_t> chunks;
  chunk(chunks, "LIST", {'I', 'N', 'F', 'O', 'x'});  // odd size, padded
  chunk(chunks, "fmt ", fmt_body(2, 22050, 16, 2));  // 18-byte format chunk
  chunk(chunks, "fact", {1, 2, 3, 4});
  chunk(chunks, "data", pcm);
  std::string path = dir.write("odd.wav", riff(chunks));
  rt::Value info = NativeAudioDecoder::load_info(2, path, true, nullptr, 0, false);
  ASSERT_TRUE(info.is_record()) << zerv::io::last_decoder_error();
  auto d = data_of(info);
  EXPECT_EQ(d->get("channels").as_int(), 2);
  EXPECT_EQ(d->get("rate").as_int(), 22050);
  EXPECT_EQ(d->get("bitrate").as_int(), 22050 * 4);
  EXPECT_EQ(d->get("bits_per_sample").as_int(), 16);
  EXPECT_EQ(d->get("length_pcm").as_int(), 1000);
  auto b = buf(d->get("bytes"));
  EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), b->data()));

  // Portions: a read asking for at least the rest is complete at once; seek 0 returns.
  rt::Value part = NativeAudioDecoder::read_bytes(2, info, 990, 4096);
  EXPECT_TRUE(rec(part)->get("complete").as_bool());
  auto pb = buf(rec(part)->get("bytes"));
  ASSERT_EQ(pb->get_length(), 10 + 2);
  EXPECT_EQ(pb->data()[0], static_cast<uint8_t>(990));
  EXPECT_EQ(pb->data()[10], 0);
  ASSERT_TRUE(NativeAudioDecoder::seek_bytes(2, info, 0));
  rt::Value first = NativeAudioDecoder::read_bytes(2, info, -1, 4);
  EXPECT_FALSE(rec(first)->get("complete").as_bool());
  EXPECT_EQ(buf(rec(first)->get("bytes"))->data()[1], 1);
}

TEST_F(DecoderTest, WavDataSizeIsClampedToWhatTheFileHolds) {
  std::vector<uint8_t> chunks;
  chunk(chunks, "fmt ", fmt_body(1, 8000, 16));
  chunk(chunks, "data", std::vector<uint8_t>(100, 7), 0xFFFFFFF0u);
  rt::Value info = wav_bytes(riff(chunks));
  ASSERT_TRUE(info.is_record());
  EXPECT_EQ(data_of(info)->get("length_pcm").as_int(), 100);
  EXPECT_EQ(buf(data_of(info)->get("bytes"))->get_length(), 100);
}

TEST_F(DecoderTest, PcmIsSixteenBitMonoOfTheWholeStream) {
  std::vector<uint8_t> pcm(10, 3);
  rt::Value info = NativeAudioDecoder::load_info(3, "x.pcm", true, pcm.data(), pcm.size(), true);
  auto d = data_of(info);
  EXPECT_EQ(d->get("rate").as_int(), 44100);
  EXPECT_EQ(d->get("bitrate").as_int(), 88200);
  EXPECT_EQ(d->get("channels").as_int(), 1);
  EXPECT_EQ(d->get("length_pcm").as_int(), 10);
  EXPECT_EQ(buf(d->get("bytes"))->get_length(), 12);
  rt::Value part = NativeAudioDecoder::read_bytes(3, info, 4, 4);
  EXPECT_FALSE(rec(part)->get("complete").as_bool());
  EXPECT_EQ(buf(rec(part)->get("bytes"))->get_length(), 4);
}

TEST_F(DecoderTest, HandlesAreCheckedAndSourcesReleased) {
  std::vector<uint8_t> pcm(8, 1);
  rt::Value info = NativeAudioDecoder::load_info(3, "x.pcm", false, pcm.data(), pcm.size(), true);
  EXPECT_EQ(NativeAudioDecoder::source_count(), 1u);
  // Another format's entry point, a forged handle and a missing one find nothing.
  EXPECT_TRUE(NativeAudioDecoder::read_bytes(2, info, 0, 4).is_null());
  auto forged = rt::Record::make({{"handle", 123456.0}});
  EXPECT_TRUE(NativeAudioDecoder::read_bytes(3, rt::Value(forged), 0, 4).is_null());
  EXPECT_FALSE(NativeAudioDecoder::seek_bytes(3, rt::Value(rt::Record::make()), 0));
  EXPECT_TRUE(NativeAudioDecoder::release(info));
  EXPECT_EQ(NativeAudioDecoder::source_count(), 0u);
  EXPECT_TRUE(NativeAudioDecoder::read_bytes(3, info, 0, 4).is_null());
  EXPECT_FALSE(NativeAudioDecoder::release(info));
}

// Every decoder against broken files: each gives null, names the file in its error, and
// leaves no source behind.
TEST_F(DecoderTest, BadInputIsRefusedWithAnErrorNamingTheFile) {
  auto png = make_png(4, 4, 4, std::vector<uint8_t>(64, 200));
  auto ogg_bytes = read_file(fixture("tone_mono.ogg"));
  std::vector<uint8_t> fmt_only;
  chunk(fmt_only, "fmt ", fmt_body(1, 8000, 16));
  std::vector<uint8_t> short_fmt;
  chunk(short_fmt, "fmt ", {1, 0, 1, 0});
  chunk(short_fmt, "data", {1, 2});
  std::vector<uint8_t> zero_channels;
  chunk(zero_channels, "fmt ", fmt_body(0, 8000, 16));
  chunk(zero_channels, "data", {1, 2});
  std::vector<uint8_t> runaway;
  chunk(runaway, "LIST", {}, 0x7FFFFFF0);

  auto cut = [](std::vector<uint8_t> v, size_t n) {
    v.resize(std::min(n, v.size()));
    return v;
  };
  auto flip = [](std::vector<uint8_t> v, size_t from) {
    for (size_t i = from; i < v.size(); i += 7) v[i] ^= 0x5A;
    return v;
  };
  struct Case {
    const char* name;
    int kind;  // 0 image, 1 ogg, 2 wav, 3 pcm
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases{
      {"truncated.png", 0, cut(png, png.size() / 2)},
      {"corrupt.png", 0, flip(png, 40)},
      {"empty.png", 0, {}},
      {"header-only.png", 0, cut(png, 8)},
      {"truncated.ogg", 1, cut(ogg_bytes, 200)},
      {"corrupt.ogg", 1, flip(ogg_bytes, 0)},
      {"empty.ogg", 1, {}},
      {"text.ogg", 1, {'h', 'e', 'l', 'l', 'o'}},
      {"empty.wav", 2, {}},
      {"not-riff.wav", 2, {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
      {"no-data.wav", 2, riff(fmt_only)},
      {"short-fmt.wav", 2, riff(short_fmt)},
      {"zero-channels.wav", 2, riff(zero_channels)},
      {"runaway-chunk.wav", 2, riff(runaway)},
      {"truncated.wav", 2, cut(riff(fmt_only), 20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool from_file : {false, true}) {
      zerv::io::clear_decoder_error();
      std::string id = from_file ? dir.write(c.name, c.bytes) : std::string(c.name);
      rt::Value out =
          c.kind == 0
              ? (from_file ? NativeImageDecoder::load_file(id, 4)
                           : NativeImageDecoder::load_bytes(id, c.bytes.data(), c.bytes.size(), 4))
              : NativeAudioDecoder::load_info(c.kind, id, true, c.bytes.data(), c.bytes.size(),
                                              !from_file);
      EXPECT_TRUE(out.is_null());
      EXPECT_NE(zerv::io::last_decoder_error().find(id), std::string::npos)
          << zerv::io::last_decoder_error();
      EXPECT_EQ(NativeAudioDecoder::source_count(), 0u);
    }
  }
  // A missing file and a folder are refused by every decoder.
  for (const std::string& path : {dir.path("missing.ogg"), dir.root().string()}) {
    for (int kind = 0; kind <= 3; ++kind) {
      zerv::io::clear_decoder_error();
      rt::Value out = kind == 0
                          ? NativeImageDecoder::load_file(path, 4)
                          : NativeAudioDecoder::load_info(kind, path, true, nullptr, 0, false);
      EXPECT_TRUE(out.is_null());
      EXPECT_NE(zerv::io::last_decoder_error().find(path), std::string::npos);
    }
  }
  // A 0-byte PCM file is a valid empty sound.
  rt::Value empty =
      NativeAudioDecoder::load_info(3, dir.write("empty.pcm", {}), true, nullptr, 0, false);
  ASSERT_TRUE(empty.is_record());
  EXPECT_EQ(data_of(empty)->get("length_pcm").as_int(), 0);
  // Negative read lengths are refused.
  EXPECT_TRUE(NativeAudioDecoder::read_bytes(3, empty, 0, -5).is_null());
}

}  // namespace
