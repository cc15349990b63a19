// The native decoders: images through stb_image, OGG, WAV and raw PCM, whole and in portions,
// and every kind of bad input they must refuse without harm.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>

#include "platform/api/buffers/ArrayBuffer.h"
#include "platform/native/ByteBuffer.h"
#include "platform/native/DecoderLog.h"
#include "platform/native/NativeAudioDecoder.h"
#include "platform/native/NativeImageDecoder.h"
#include "tests/platform/DecoderTestSupport.h"
#include "tests/support/LargestBlock.h"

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

// A PNG chunk with its checksum.
void png_chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
  auto be32 = [&](uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  be32(static_cast<uint32_t>(body.size()));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  be32(static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}
// A PNG of the given header fields over `data` as its one IDAT (none when data is empty and
// `idat` is false).
std::vector<uint8_t> png_of(uint32_t w, uint32_t h, uint8_t depth, uint8_t color,
                            const std::vector<uint8_t>& data, bool idat = true) {
  std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  for (uint32_t v : {w, h})
    for (int i = 3; i >= 0; --i) ihdr.push_back(static_cast<uint8_t>(v >> (8 * i)));
  ihdr.insert(ihdr.end(), {depth, color, 0, 0, 0});
  png_chunk(out, "IHDR", ihdr);
  if (idat) png_chunk(out, "IDAT", data);
  png_chunk(out, "IEND", {});
  return out;
}
std::vector<uint8_t> deflate(const std::vector<uint8_t>& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> out(size);
  compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
  out.resize(size);
  return out;
}

// Rewrites the granule position of the file's page `index` (from 0), with the page's checksum:
// CRC-32 (polynomial 0x04C11DB7, not reflected) over the page with its own field zero.
void set_granule(std::vector<uint8_t>& bytes, int index, int64_t granule) {
  size_t at = 0;
  for (int seen = -1; at + 4 <= bytes.size(); ++at)
    if (std::memcmp(bytes.data() + at, "OggS", 4) == 0 && ++seen == index) break;
  ASSERT_LT(at + 27, bytes.size()) << "no page " << index;
  uint8_t* page = bytes.data() + at;
  size_t end = at + 27 + page[26];
  for (int i = 0; i < page[26]; ++i) end += page[27 + i];
  for (int i = 0; i < 8; ++i)
    page[6 + i] = static_cast<uint8_t>(static_cast<uint64_t>(granule) >> (8 * i));
  std::memset(page + 22, 0, 4);
  uint32_t crc = 0;
  for (size_t i = at; i < end; ++i) {
    crc ^= static_cast<uint32_t>(bytes[i]) << 24;
    for (int k = 0; k < 8; ++k) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  for (int i = 0; i < 4; ++i) page[22 + i] = static_cast<uint8_t>(crc >> (8 * i));
}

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

// vorbisfile decodes whole frames and refuses a space smaller than one; portions of any size
// still come back full and join up to the whole sound, for any channel count.
TEST_F(DecoderTest, OggPortionsOfAnySizeJoinUpToTheWholeSound) {
  struct Case {
    const char* file;
    int portion;
  };
  for (const Case& c : std::vector<Case>{{"tone_stereo.ogg", 4099},
                                         {"tone_stereo.ogg", 1001},
                                         {"tone_stereo.ogg", 3},
                                         {"tone_mono.ogg", 4099},
                                         {"tone_6ch.ogg", 4096},
                                         {"tone_6ch.ogg", 7}}) {
    SCOPED_TRACE(std::string(c.file) + " in portions of " + std::to_string(c.portion));
    rt::Value whole = ogg(c.file);
    rt::Value info = ogg(c.file, false);
    ASSERT_TRUE(info.is_record());
    const int total = data_of(info)->get("length_pcm").as_int();
    auto expected = buf(data_of(whole)->get("bytes"))->data();
    std::vector<uint8_t> joined;
    bool complete = false;
    while (!complete && joined.size() <= static_cast<size_t>(total)) {
      rt::Value part = NativeAudioDecoder::read_bytes(1, info, -1, c.portion);
      ASSERT_TRUE(part.is_record());
      complete = rec(part)->get("complete").as_bool();
      const int decoded = rec(part)->get("length").as_int();
      if (!complete) {
        ASSERT_EQ(decoded, c.portion);
      }
      joined.insert(joined.end(), buf(rec(part)->get("bytes"))->data(),
                    buf(rec(part)->get("bytes"))->data() + decoded);
    }
    ASSERT_EQ(joined.size(), static_cast<size_t>(total));
    EXPECT_TRUE(std::equal(joined.begin(), joined.end(), expected));
  }
}

// A seek or read at or past the end leaves the source at the end: nothing more, complete. A
// seek inside a frame starts the next read at that very byte.
TEST_F(DecoderTest, OggSeeksAndReadsPastTheEndStayThereAndOffsetsInsideFramesHold) {
  rt::Value whole = ogg("tone_stereo.ogg");
  rt::Value info = ogg("tone_stereo.ogg", false);
  const int total = data_of(info)->get("length_pcm").as_int();
  auto expected = buf(data_of(whole)->get("bytes"))->data();
  for (int past : {total, total + 1, total + 100000}) {
    SCOPED_TRACE(past);
    rt::Value read = NativeAudioDecoder::read_bytes(1, info, past, 4096);
    EXPECT_TRUE(rec(read)->get("complete").as_bool());
    EXPECT_EQ(buf(rec(read)->get("bytes"))->get_length(), 0);
    ASSERT_TRUE(NativeAudioDecoder::seek_bytes(1, info, past));
    rt::Value after = NativeAudioDecoder::read_bytes(1, info, -1, 4096);
    EXPECT_TRUE(rec(after)->get("complete").as_bool());
    EXPECT_EQ(buf(rec(after)->get("bytes"))->get_length(), 0);
  }
  for (int at : {6, 4097, total - 3}) {
    SCOPED_TRACE(at);
    ASSERT_TRUE(NativeAudioDecoder::seek_bytes(1, info, at));
    rt::Value part = NativeAudioDecoder::read_bytes(1, info, -1, 64);
    const int decoded = rec(part)->get("length").as_int();
    EXPECT_EQ(decoded, std::min(64, total - at));
    EXPECT_TRUE(
        std::equal(expected + at, expected + at + decoded, buf(rec(part)->get("bytes"))->data()));
  }
}

// The last page's granule position claims about 2 GB of sound over a few kilobytes: the load
// decodes what is there, allocating for that, not for the claim.
TEST_F(DecoderTest, AnOggThatClaimsGigabytesAllocatesOnlyForWhatItHolds) {
  auto bytes = read_file(fixture("noise_pages.ogg"));  // two pages of sound
  set_granule(bytes, 3, 0x3FFFFFF0);
  const int actual = data_of(ogg("noise_pages.ogg"))->get("length_pcm").as_int();
  rt::Value info;
  size_t largest = largest_block_during([&] {
    info = NativeAudioDecoder::load_info(1, "liar.ogg", true, bytes.data(), bytes.size(), true);
  });
  ASSERT_TRUE(info.is_record()) << zerv::io::last_decoder_error();
  const int claimed = data_of(info)->get("length_pcm").as_int();
  EXPECT_GT(claimed, 2000000000);
  EXPECT_LT(largest, size_t(8) << 20);
  // Without the true end to trim it, the last block decodes whole: a little past the sound.
  auto b = buf(data_of(info)->get("bytes"));
  EXPECT_GE(b->get_length(), actual);
  EXPECT_LE(b->get_length(), actual + 8192);
}

// Sample counts that go below zero or backwards leave the length of the sound unknown: such a
// file is refused by name, whether loaded whole or opened for portions, where before a whole
// load gave nothing or stopped early while portions gave everything.
TEST_F(DecoderTest, AnOggWhoseGranulePositionsGoBackwardsOrNegativeIsRefused) {
  struct Case {
    const char* what;
    const char* file;
    int page;  // pages 0 and 1 hold the headers
    int64_t granule;
  };
  for (const Case& c : std::vector<Case>{
           {"negative last", "tone_stereo.ogg", 2, -2},
           {"far negative last", "tone_mono.ogg", 2, INT64_MIN},
           {"last below the one before", "noise_pages.ogg", 3, 5000},
           {"middle above the last", "noise_pages.ogg", 2, 40000},
           {"negative middle", "noise_pages.ogg", 2, -7},
       }) {
    SCOPED_TRACE(c.what);
    auto bytes = read_file(fixture(c.file));
    set_granule(bytes, c.page, c.granule);
    for (bool load : {true, false}) {
      rt::Value info =
          NativeAudioDecoder::load_info(1, "backwards.ogg", load, bytes.data(), bytes.size(), true);
      EXPECT_TRUE(info.is_null());
      EXPECT_NE(zerv::io::last_decoder_error().find("backwards.ogg"), std::string::npos);
      EXPECT_NE(zerv::io::last_decoder_error().find("granule"), std::string::npos);
    }
  }
  EXPECT_EQ(NativeAudioDecoder::source_count(), 0u);
  // A page on which no packet ends carries -1, which says nothing of the count: still fine.
  auto bytes = read_file(fixture("noise_pages.ogg"));
  set_granule(bytes, 2, -1);
  rt::Value info =
      NativeAudioDecoder::load_info(1, "spanning.ogg", true, bytes.data(), bytes.size(), true);
  ASSERT_TRUE(info.is_record()) << zerv::io::last_decoder_error();
  EXPECT_EQ(data_of(info)->get("length_pcm").as_int(),
            data_of(ogg("noise_pages.ogg"))->get("length_pcm").as_int());
}

// A chained file whose second stream's headers are broken: vorbisfile would leak what it
// allocated for that stream, so chained files are refused before they reach it.
TEST_F(DecoderTest, AChainedOggIsRefusedWithoutLeaking) {
  auto first = read_file(fixture("tone_mono.ogg"));
  auto second = read_file(fixture("tone_stereo.ogg"));
  std::vector<uint8_t> chained = first;
  chained.insert(chained.end(), second.begin(), second.begin() + 200);
  rt::Value info =
      NativeAudioDecoder::load_info(1, "chained.ogg", true, chained.data(), chained.size(), true);
  EXPECT_TRUE(info.is_null());
  EXPECT_NE(zerv::io::last_decoder_error().find("chained.ogg"), std::string::npos);
  EXPECT_NE(zerv::io::last_decoder_error().find("chained"), std::string::npos);
  EXPECT_EQ(NativeAudioDecoder::source_count(), 0u);
}

// WAV data the audio layer cannot play is refused by name, never passed on as 16-bit PCM.
TEST_F(DecoderTest, WavFormatsThatCannotPlayAreRefusedNamingFileAndFormat) {
  struct Case {
    const char* file;
    const char* format;
  };
  for (const Case& c : std::vector<Case>{{"wav_ima_adpcm.wav", "IMA ADPCM"},
                                         {"wav_alaw.wav", "A-law"},
                                         {"wav_float.wav", "IEEE float"},
                                         {"wav_pcm24.wav", "24 bits"},
                                         {"wav_quad.wav", "4 channels"}}) {
    SCOPED_TRACE(c.file);
    zerv::io::clear_decoder_error();
    rt::Value info = NativeAudioDecoder::load_info(2, fixture(c.file), true, nullptr, 0, false);
    EXPECT_TRUE(info.is_null());
    const std::string& error = zerv::io::last_decoder_error();
    EXPECT_NE(error.find(c.file), std::string::npos) << error;
    EXPECT_NE(error.find(c.format), std::string::npos) << error;
  }
  // 16-bit stereo plays, as a plain format chunk and as an extensible one naming PCM.
  EXPECT_TRUE(NativeAudioDecoder::load_info(2, fixture("wav_stereo16.wav"), true, nullptr, 0, false)
                  .is_record());
  std::vector<uint8_t> fmt = fmt_body(2, 8000, 16);
  fmt[0] = 0xFE;
  fmt[1] = 0xFF;
  put16(fmt, 22);
  put16(fmt, 16);
  put32(fmt, 3);
  fmt.insert(fmt.end(), {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71});
  std::vector<uint8_t> chunks;
  chunk(chunks, "fmt ", fmt);
  chunk(chunks, "data", std::vector<uint8_t>(40, 5));
  rt::Value extensible = wav_bytes(riff(chunks));
  ASSERT_TRUE(extensible.is_record()) << zerv::io::last_decoder_error();
  EXPECT_EQ(data_of(extensible)->get("length_pcm").as_int(), 40);
}

// A portion is never longer than the asked length plus that length mod 4, and says how many
// of its bytes are sound.
TEST_F(DecoderTest, WavAndPcmPortionsStayWithinTheAskedLengthAndItsPadding) {
  std::vector<uint8_t> pcm(23);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<uint8_t>(i + 1);
  std::vector<uint8_t> chunks;
  chunk(chunks, "fmt ", fmt_body(1, 8000, 16));
  chunk(chunks, "data", pcm);
  auto wav = riff(chunks);
  struct Case {
    int start, asked, decoded, size;
  };
  // 23 bytes: from 15, 8 asked and 8 there; from 16, 7 there: padded to 8, not 10.
  for (const Case& c : std::vector<Case>{{15, 8, 8, 8},
                                         {16, 8, 7, 8},
                                         {20, 5, 3, 6},
                                         {22, 2, 1, 2},
                                         {0, 6, 6, 8},
                                         {23, 4, 0, 0}}) {
    for (int format : {2, 3}) {
      SCOPED_TRACE(std::to_string(format) + ": " + std::to_string(c.start) + "+" +
                   std::to_string(c.asked));
      rt::Value info = format == 2 ? wav_bytes(wav, false)
                                   : NativeAudioDecoder::load_info(3, "x.pcm", false, pcm.data(),
                                                                   pcm.size(), true);
      rt::Value part = NativeAudioDecoder::read_bytes(format, info, c.start, c.asked);
      auto b = buf(rec(part)->get("bytes"));
      EXPECT_EQ(rec(part)->get("length").as_int(), c.decoded);
      ASSERT_EQ(b->get_length(), c.size);
      for (int i = 0; i < c.decoded; ++i) EXPECT_EQ(b->data()[i], pcm[c.start + i]);
      for (int i = c.decoded; i < c.size; ++i) EXPECT_EQ(b->data()[i], 0);
    }
  }
}

// Only PNG decodes; every other image kind is refused by name before any decoding, however
// large its header says it is.
TEST_F(DecoderTest, OnlyPngDecodesAndOtherFormatsAreRefusedByName) {
  const std::string pnm = "P6\n46000 46000\n255\n";
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases{
      {"huge.ppm", std::vector<uint8_t>(pnm.begin(), pnm.end())},
      {"a.bmp", {'B', 'M', 0x3A, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 0x28, 0, 0, 0, 1, 0, 0, 0}},
      {"a.gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}},
      {"a.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0}},
      {"a.psd", {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zerv::io::clear_decoder_error();
    size_t largest = largest_block_during([&] {
      EXPECT_TRUE(
          NativeImageDecoder::load_bytes(c.name, c.bytes.data(), c.bytes.size(), 4).is_null());
    });
    EXPECT_LT(largest, size_t(1) << 20);
    const std::string& error = zerv::io::last_decoder_error();
    EXPECT_NE(error.find(c.name), std::string::npos) << error;
    EXPECT_NE(error.find("not a PNG"), std::string::npos) << error;
  }
}

// A PNG's header and chunk sizes are checked before decoding, and no block the decoder asks
// for may exceed what the header can need: lying sizes are refused without their allocation.
TEST_F(DecoderTest, PngSizesThatLieAreRefusedWithoutTheirAllocation) {
  std::vector<uint8_t> row_of_zeros(4 * 16 + 1, 0);
  std::vector<uint8_t> runaway = png_of(16, 1, 8, 6, deflate(row_of_zeros));
  // The data chunk claims 2 GB and the file ends after a few bytes of it.
  size_t idat = 8 + 25;
  runaway[idat] = 0x7F;
  runaway[idat + 1] = runaway[idat + 2] = runaway[idat + 3] = 0xF0;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  std::vector<Case> cases{
      {"wide.png", png_of(46000, 46000, 8, 6, deflate(row_of_zeros)), "46000x46000"},
      {"tall.png", png_of(1, 20000, 8, 0, deflate(row_of_zeros)), "1x20000"},
      {"thin-data.png", png_of(8000, 4000, 8, 6, deflate(row_of_zeros)), "cannot hold"},
      {"runaway-chunk.png", runaway, "past the end"},
      // 64 MB of zeros deflate to about 64 KB: a bomb for a 1 x 1 image.
      {"bomb.png", png_of(1, 1, 8, 0, deflate(std::vector<uint8_t>(64 << 20, 0))), "inflates"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zerv::io::clear_decoder_error();
    size_t largest = largest_block_during([&] {
      EXPECT_TRUE(
          NativeImageDecoder::load_bytes(c.name, c.bytes.data(), c.bytes.size(), 4).is_null());
    });
    EXPECT_LT(largest, size_t(4) << 20);
    const std::string& error = zerv::io::last_decoder_error();
    EXPECT_NE(error.find(c.name), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

// An empty data chunk before the image data is legal and decodes; the decoder must not be
// handed it (it would copy into a block it has not allocated yet).
TEST_F(DecoderTest, APngWithAnEmptyFirstDataChunkDecodes) {
  std::vector<uint8_t> px{255, 0, 0, 255, 0, 255, 0, 128};
  auto png = make_png(2, 1, 4, px);
  std::vector<uint8_t> empty_idat;
  png_chunk(empty_idat, "IDAT", {});
  png.insert(png.begin() + 8 + 25, empty_idat.begin(), empty_idat.end());
  rt::Value img = NativeImageDecoder::load_bytes("empty-idat.png", png.data(), png.size(), 4);
  ASSERT_TRUE(img.is_record()) << zerv::io::last_decoder_error();
  auto data = buf(rec(img)->get("data"));
  ASSERT_EQ(data->get_length(), 8);
  EXPECT_TRUE(std::equal(px.begin(), px.end(), data->data()));
}

}  // namespace
