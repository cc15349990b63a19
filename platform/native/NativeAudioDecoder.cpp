#include "platform/native/NativeAudioDecoder.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>

#include "platform/api/buffers/ArrayBuffer.h"
#include "platform/native/DecoderLog.h"

namespace zerv::audio {

AudioSource::~AudioSource() {
  if (stream) io::iosrc_close(stream);
}

OggSource::~OggSource() {
  // ov_clear closes the stream through the close callback.
  if (opened && file) ov_clear(file.get());
  if (opened) stream = nullptr;
}

}  // namespace zerv::audio

namespace zerv::native {

using audio::AudioSource;
using audio::OggSource;
using audio::PcmSource;
using audio::WavSource;

namespace {

constexpr int64_t INT32_LIMIT = std::numeric_limits<int32_t>::max();

using SourceTable = std::map<int64_t, std::unique_ptr<AudioSource>>;

SourceTable& sources() {
  static SourceTable all;
  return all;
}
int64_t g_next_handle = 1;

uint32_t u32le(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
int16_t i16le(const uint8_t* p) {
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}

const char* format_name(int format) {
  return format == NativeAudioDecoder::OGG   ? "ogg"
         : format == NativeAudioDecoder::WAV ? "wav"
                                             : "pcm";
}

// The table entry of the info's handle when it holds a source of that format; end() otherwise.
SourceTable::iterator find_entry(int format, const rt::Value& info) {
  if (!info.is_record()) return sources().end();
  rt::Value h = info.as_record()->get("handle");
  if (!h.is_number()) return sources().end();
  double d = h.as_number();
  if (!std::isfinite(d) || d < 1 || d > 9.0e15) return sources().end();
  auto it = sources().find(static_cast<int64_t>(d));
  if (it == sources().end() || it->second->format != format) return sources().end();
  return it;
}

AudioSource* find_source(int format, const rt::Value& info) {
  auto it = find_entry(format, info);
  return it == sources().end() ? nullptr : it->second.get();
}

// --- vorbisfile stream callbacks ------------------------------------------------------------

size_t ogg_read(void* ptr, size_t size, size_t count, void* user) {
  auto* src = static_cast<OggSource*>(user);
  int64_t got = io::iosrc_read(src->stream, ptr, size, count);
  if (got < 0) {
    errno = EIO;
    return 0;
  }
  return static_cast<size_t>(got);
}

int ogg_seek(void* user, ogg_int64_t offset, int whence) {
  auto* src = static_cast<OggSource*>(user);
  int origin = whence == SEEK_CUR ? 1 : whence == SEEK_END ? 2 : 0;
  return io::iosrc_seek(src->stream, offset, origin) < 0 ? -1 : 0;
}

int ogg_close(void* user) {
  auto* src = static_cast<OggSource*>(user);
  io::decoder_log(2, "/ zerv / ogg closing the file source for %s", src->id.c_str());
  int r = io::iosrc_close(src->stream);
  src->stream = nullptr;
  return r;
}

long ogg_tell(void* user) {
  auto* src = static_cast<OggSource*>(user);
  return static_cast<long>(io::iosrc_tell(src->stream) - src->start_offset);
}

const char* ogg_open_error(int code) {
  switch (code) {
    case OV_EVERSION:
      return "vorbis version mismatch";
    case OV_EBADHEADER:
      return "invalid vorbis header";
    case OV_ENOTVORBIS:
      return "not vorbis data";
    case OV_EFAULT:
      return "internal logic fault (bug or heap/stack corruption.";
    case OV_EREAD:
      return "failed to read from media";
    default:
      return "unknown ogg error";
  }
}

// Reads larger than this go straight into the output; smaller ones through a scratch block,
// since vorbisfile refuses a space smaller than one frame (at most 255 channels of 16 bits).
constexpr int OGG_SCRATCH = 512;
// How much of a read is reserved before decoding: the rest grows with what really decodes,
// so a length taken from a lying header costs nothing until the audio is there.
constexpr int64_t OGG_FIRST_RESERVE = 1 << 20;

// One call into vorbisfile: decoded bytes, 0 at the end, or a negative vorbisfile error.
long ogg_decode(OggSource& s, uint8_t* dest, int room) {
  int section = 0;
  long got = ov_read(s.file.get(), reinterpret_cast<char*>(dest), room, 0, 2, 1, &section);
  return got > room ? room : got;
}

bool ogg_seek_pcm(OggSource& s, int64_t to) {
  io::decoder_log(3, "/ zerv / seeking in %s ogg source to %d/%d (%f)", s.id.c_str(),
                  static_cast<int>(to), s.length_pcm,
                  s.length_pcm ? static_cast<double>(to) / s.length_pcm : 0.0);
  if (s.channels <= 0) return false;
  s.carry.clear();
  to = std::max<int64_t>(to, 0);
  // vorbisfile refuses a seek past the end and leaves its position wherever it was; the end
  // is a position like any other, from which reads give nothing.
  s.at_end = to >= s.length_pcm;
  if (s.at_end) return true;
  const int64_t frame = 2 * static_cast<int64_t>(s.channels);
  int r = ov_pcm_seek(s.file.get(), to / frame);
  if (r == 0) {
    // A byte offset inside a frame: decode that frame and keep only its part from the offset.
    if (int64_t skip = to % frame) {
      uint8_t scratch[OGG_SCRATCH];
      long got = ogg_decode(s, scratch, OGG_SCRATCH);
      if (got > skip) s.carry.assign(scratch + skip, scratch + got);
    }
    return true;
  }
  const char* name = r == OV_ENOSEEK    ? "OV_ENOSEEK"
                     : r == OV_EBADLINK ? "OV_EBADLINK"
                     : r == OV_EINVAL   ? "OV_EINVAL"
                     : r == OV_EFAULT   ? "OV_EFAULT"
                     : r == OV_EREAD    ? "OV_EREAD"
                                        : nullptr;
  if (name) io::decoder_fail("/ zerv / audio / ogg seek error %s in %s", name, s.id.c_str());
  return false;
}

// Output size for a read of `length` bytes: length + (length mod 4), checked.
bool padded_size(int64_t length, size_t& out) {
  if (length < 0) return false;
  int64_t padded = length + (length % 4);
  if (padded > static_cast<int64_t>(io::ByteBuffer::max_size)) return false;
  out = static_cast<size_t>(padded);
  return true;
}

// Decodes up to `length` bytes from the current position into `out`: exactly `length` while
// the sound lasts, whatever the frame size, because the part of a frame that does not fit
// is carried to the next read. Holes in the stream are skipped; a decoder error ends the read
// as complete (nothing more can come), and the running total only ever grows. A short read is
// padded to total + (length mod 4); a read that decodes nothing returns no bytes.
bool ogg_read_into(OggSource& s, int64_t length, io::ByteBuffer& out, bool& complete,
                   int64_t& decoded) {
  size_t padded = 0;
  if (!padded_size(length, padded) ||
      !out.reserve(static_cast<size_t>(std::min<int64_t>(padded, OGG_FIRST_RESERVE)))) {
    io::decoder_fail("/ zerv / ogg / %s : cannot hold a read of %lld bytes", s.id.c_str(),
                     static_cast<long long>(length));
    return false;
  }
  complete = s.at_end;
  int64_t total = 0;
  int holes = 0;
  bool held = true;
  auto put = [&](const uint8_t* from, int64_t count) {
    held = out.append(from, static_cast<size_t>(count));
    if (held) total += count;
    return held;
  };
  while (held && !complete && total < length) {
    if (!s.carry.empty()) {
      int64_t take = std::min<int64_t>(static_cast<int64_t>(s.carry.size()), length - total);
      if (put(s.carry.data(), take)) s.carry.erase(s.carry.begin(), s.carry.begin() + take);
      continue;
    }
    int64_t left = length - total;
    long got = 0;
    if (left >= OGG_SCRATCH) {
      int room = static_cast<int>(std::min<int64_t>(4096, left));
      held = out.resize(static_cast<size_t>(total + room));
      if (!held) break;
      got = ogg_decode(s, out.data() + total, room);
      if (got > 0) total += got;
      out.resize(static_cast<size_t>(total));
    } else {
      uint8_t scratch[OGG_SCRATCH];
      got = ogg_decode(s, scratch, OGG_SCRATCH);
      if (got > 0) {
        int64_t take = std::min<int64_t>(got, left);
        if (put(scratch, take)) s.carry.assign(scratch + take, scratch + got);
      }
    }
    if (got == 0) complete = true;
    if (got == OV_HOLE && ++holes < 64) continue;
    if (got < 0) {
      io::decoder_fail("/ zerv / ogg / %s : decoding failed (%ld) after %lld bytes", s.id.c_str(),
                       got, static_cast<long long>(total));
      complete = true;
    }
  }
  if (!held) {
    io::decoder_fail("/ zerv / ogg / %s : cannot hold a read of %lld bytes", s.id.c_str(),
                     static_cast<long long>(length));
    return false;
  }
  decoded = total;
  // The bytes past the decoded ones are the zeros the resize adds.
  size_t size = total == 0 ? 0 : total < length ? static_cast<size_t>(total + length % 4) : padded;
  return out.resize(size);
}

// --- OGG page scan ----------------------------------------------------------------------------

uint32_t ogg_crc(uint32_t crc, const uint8_t* bytes, size_t size) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = r & 0x80000000u ? (r << 1) ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  for (size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ bytes[i]) & 0xFF];
  return crc;
}

struct OggPage {
  size_t size = 0;  // 0: no well-formed page starts here
  uint32_t serial = 0;
  bool opens_stream = false;
  int64_t granule = -1;  // -1: no packet ends on the page
  const uint8_t* body = nullptr;
  size_t body_size = 0;
};

// The page starting at `at`, checked as vorbisfile checks one: capture pattern, version and
// checksum.
OggPage ogg_page_at(const uint8_t* bytes, size_t size, size_t at) {
  OggPage page;
  const uint8_t* head = bytes + at;
  if (size - at < 27 || std::memcmp(head, "OggS", 4) != 0 || head[4] != 0) return page;
  size_t header = 27 + head[26];
  if (size - at < header) return page;
  size_t body = 0;
  for (size_t i = 27; i < header; ++i) body += head[i];
  if (size - at < header + body) return page;
  const uint8_t zeros[4] = {0, 0, 0, 0};
  uint32_t crc = ogg_crc(0, head, 22);
  crc = ogg_crc(crc, zeros, 4);
  crc = ogg_crc(crc, head + 26, header + body - 26);
  if (crc != u32le(head + 22)) return page;
  page.size = header + body;
  page.serial = u32le(head + 14);
  page.opens_stream = (head[5] & 0x02) != 0;
  page.granule = static_cast<int64_t>(static_cast<uint64_t>(u32le(head + 6)) |
                                      static_cast<uint64_t>(u32le(head + 10)) << 32);
  page.body = head + header;
  page.body_size = body;
  return page;
}

// Whether the granule positions (sample counts) of the Vorbis streams never go below zero nor
// backwards. vorbisfile takes a stream's length from its last granule position and its seeks
// from the others: with a negative last one it reported no sound at all, and with one that went
// backwards a whole load stopped at the smaller count while reads in portions went on to the
// real end. Neither can be trusted, so such a file is refused.
bool ogg_granules_in_order(const uint8_t* bytes, size_t size) {
  static constexpr uint8_t VORBIS_ID[7] = {0x01, 'v', 'o', 'r', 'b', 'i', 's'};
  std::map<uint32_t, int64_t> last;  // per Vorbis stream, its latest granule position
  for (size_t at = 0; at + 4 <= size; ++at) {
    if (bytes[at] != 'O') continue;
    OggPage page = ogg_page_at(bytes, size, at);
    if (!page.size) continue;
    at += page.size - 1;
    if (page.opens_stream && page.body_size >= sizeof VORBIS_ID &&
        std::memcmp(page.body, VORBIS_ID, sizeof VORBIS_ID) == 0)
      last[page.serial] = 0;
    auto stream = last.find(page.serial);
    if (stream == last.end() || page.granule == -1) continue;
    if (page.granule < stream->second) return false;
    stream->second = page.granule;
  }
  return true;
}

// Whether every page in the bytes belongs to the streams that open the file. vorbisfile walks
// a chained file (streams one after another) link by link and, when a later link's headers are
// broken, loses what it allocated for that link; such files are refused before it sees them.
// Pages are looked for at every offset, as vorbisfile's backward search may find them.
bool ogg_single_link(const uint8_t* bytes, size_t size) {
  std::vector<uint32_t> opening;
  bool in_opening = true;
  size_t next = 0;  // where the forward walk expects its next page
  for (size_t at = 0; at + 4 <= size; ++at) {
    if (bytes[at] != 'O') continue;
    OggPage page = ogg_page_at(bytes, size, at);
    if (!page.size) continue;
    if (at >= next) {
      // A page of the walk from the start, which is how the opening streams are found.
      if (in_opening && page.opens_stream)
        opening.push_back(page.serial);
      else
        in_opening = false;
      next = at + page.size;
    }
    if (std::find(opening.begin(), opening.end(), page.serial) == opening.end() && !opening.empty())
      return false;
  }
  return true;
}

bool ogg_info(OggSource& s, bool load, io::ByteBuffer& out) {
  s.callbacks = ov_callbacks{ogg_read, ogg_seek, ogg_close, ogg_tell};
  int64_t size = io::iosrc_size(s.stream);
  if (size < 0 || size > INT32_LIMIT) {
    io::decoder_fail("/ zerv / %s : the ogg stream's size cannot be read", s.id.c_str());
    return false;
  }
  s.length = static_cast<int32_t>(size);
  io::ByteBuffer whole;
  const uint8_t* bytes = s.memory.data();
  if (s.memory.empty() && size > 0) {
    if (!whole.resize(static_cast<size_t>(size)) || io::iosrc_seek(s.stream, 0, 0) != 0 ||
        io::iosrc_read(s.stream, whole.data(), static_cast<size_t>(size), 1) != 1) {
      io::decoder_fail("/ zerv / %s : the ogg stream cannot be read", s.id.c_str());
      return false;
    }
    bytes = whole.data();
  }
  if (!ogg_single_link(bytes, static_cast<size_t>(size))) {
    io::decoder_fail(
        "/ zerv / %s : chained ogg streams (several streams one after another) are "
        "not supported",
        s.id.c_str());
    return false;
  }
  if (!ogg_granules_in_order(bytes, static_cast<size_t>(size))) {
    io::decoder_fail(
        "/ zerv / %s : the ogg stream's granule positions go backwards or below zero, so how "
        "much sound it holds cannot be known",
        s.id.c_str());
    return false;
  }
  whole.release();
  io::iosrc_seek(s.stream, 0, 0);
  s.file = std::make_unique<OggVorbis_File>();
  std::memset(s.file.get(), 0, sizeof(OggVorbis_File));
  int r = ov_open_callbacks(&s, s.file.get(), nullptr, 0, s.callbacks);
  if (r < 0) {
    // On failure vorbisfile has not taken the stream; the source's destructor closes it.
    io::decoder_fail("/ zerv / %s result:%d   code:%s : %s", "ogg file failed to open!?", r,
                     ogg_open_error(r), s.id.c_str());
    return false;
  }
  s.opened = true;
  vorbis_info* vi = ov_info(s.file.get(), -1);
  if (!vi || vi->channels <= 0 || vi->rate <= 0) {
    io::decoder_fail("/ zerv / %s : the ogg stream has no usable stream information", s.id.c_str());
    return false;
  }
  s.info = *vi;
  if (vorbis_comment* vc = ov_comment(s.file.get(), -1)) {
    s.vendor = vc->vendor ? vc->vendor : "";
    for (int i = 0; i < vc->comments; ++i)
      if (vc->user_comments[i]) s.comments.emplace_back(vc->user_comments[i]);
  }
  s.channels = vi->channels;
  s.rate = static_cast<int32_t>(vi->rate);
  s.bitrate = static_cast<int32_t>(std::clamp<long>(vi->bitrate_nominal, 0, INT32_LIMIT));
  s.bits_per_sample = 16;
  ogg_int64_t samples = ov_pcm_total(s.file.get(), -1);
  if (samples < 0 || samples > INT32_LIMIT / (2 * s.channels)) {
    io::decoder_fail("/ zerv / %s : the ogg stream's decoded size is unknown or too large",
                     s.id.c_str());
    return false;
  }
  int64_t pcm = samples * s.channels * 2;
  s.length_pcm = static_cast<int32_t>(pcm);
  ogg_seek_pcm(s, 0);
  io::decoder_log(3, "/ zerv /       version         %d \n", vi->version);
  io::decoder_log(3, "/ zerv /       channels        %d \n", vi->channels);
  io::decoder_log(3, "/ zerv /       rate (hz)       %lu \n", static_cast<unsigned long>(vi->rate));
  io::decoder_log(3, "/ zerv /       bitrate         %lu \n",
                  static_cast<unsigned long>(vi->bitrate_nominal));
  io::decoder_log(3, "/ zerv /       length          %lld \n", static_cast<long long>(size));
  io::decoder_log(3, "/ zerv /       uncompressed    %lld \n", static_cast<long long>(pcm));
  if (!load) return true;
  bool complete = false;
  int64_t decoded = 0;
  return ogg_read_into(s, s.length_pcm, out, complete, decoded);
}

// --- WAV ------------------------------------------------------------------------------------

constexpr unsigned WAVE_FORMAT_PCM = 0x0001;
constexpr unsigned WAVE_FORMAT_EXTENSIBLE = 0xFFFE;
// The sub-format GUID of an extensible format chunk after its two tag bytes.
constexpr uint8_t KSDATAFORMAT_TAIL[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                           0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

std::string wav_format_name(unsigned tag) {
  const char* name = tag == 0x0001   ? "PCM"
                     : tag == 0x0002 ? "Microsoft ADPCM"
                     : tag == 0x0003 ? "IEEE float"
                     : tag == 0x0006 ? "A-law"
                     : tag == 0x0007 ? "mu-law"
                     : tag == 0x0011 ? "IMA ADPCM"
                     : tag == 0x0031 ? "GSM 6.10"
                     : tag == 0x0050 ? "MPEG"
                     : tag == 0x0055 ? "MPEG layer 3"
                     : tag == 0xFFFE ? "an unknown extensible format"
                                     : "an unknown format";
  char text[96];
  std::snprintf(text, sizeof text, "%s (format tag 0x%04X)", name, tag);
  return text;
}

bool read_block(io::IoSrc* stream, void* dest, size_t size) {
  return io::iosrc_read(stream, dest, size, 1) == 1;
}

// Reads `length` bytes from the current position of a WAV or PCM stream, for a read that asked
// for `asked` bytes: the bytes that arrive (their count in `decoded`), followed by zeroed
// padding of their count mod 4, but never past asked + (asked mod 4).
bool read_plain(AudioSource& s, int64_t length, int64_t asked, io::ByteBuffer& out,
                int64_t& decoded) {
  size_t size = 0, limit = 0;
  if (!padded_size(length, size) || !padded_size(asked, limit) || !out.resize(size)) {
    io::decoder_fail("/ zerv / %s / %s : cannot hold a read of %lld bytes", format_name(s.format),
                     s.id.c_str(), static_cast<long long>(length));
    return false;
  }
  int64_t got = length ? io::iosrc_read(s.stream, out.data(), 1, static_cast<size_t>(length)) : 0;
  decoded = std::max<int64_t>(got, 0);
  padded_size(decoded, size);
  return out.resize(std::min(size, limit));
}

bool wav_info(WavSource& s, bool load, io::ByteBuffer& out) {
  auto fail = [&](const char* what) {
    io::decoder_fail("/ zerv / %s : %s\n", s.id.c_str(), what);
    return false;
  };
  int64_t stream_size = io::iosrc_size(s.stream);
  uint8_t head[24];
  if (!read_block(s.stream, head, 12) || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "WAVE", 4) != 0)
    return fail("RIFF or WAVE header not found, is this a WAV file?");
  // Chunks are padded to an even size; the next header follows the pad byte.
  int64_t pos = 12;
  uint32_t fmt_size = 0;
  while (true) {
    if (io::iosrc_seek(s.stream, pos, 0) != pos || !read_block(s.stream, head, 24))
      return fail("Invalid WAV format!");
    uint32_t size = u32le(head + 4);
    if (std::memcmp(head, "fmt ", 4) == 0) {
      fmt_size = size;
      break;
    }
    pos += 8 + static_cast<int64_t>(size) + (size & 1);
  }
  if (fmt_size < 16) return fail("the format chunk is shorter than 16 bytes");
  const uint8_t* body = head + 8;
  s.channels = i16le(body + 2);
  s.rate = static_cast<int32_t>(std::min<uint32_t>(u32le(body + 4), INT32_LIMIT));
  s.bitrate = static_cast<int32_t>(std::min<uint32_t>(u32le(body + 8), INT32_LIMIT));
  s.bits_per_sample = i16le(body + 14);
  if (s.channels <= 0 || s.rate <= 0 || s.bits_per_sample <= 0)
    return fail("the format chunk gives no channels, rate or sample size");
  unsigned tag = static_cast<uint16_t>(i16le(body));
  if (tag == WAVE_FORMAT_EXTENSIBLE) {
    // The real encoding is the sub-format: its first two bytes hold the plain format tag.
    uint8_t ext[24];
    tag = fmt_size >= 40 && read_block(s.stream, ext, sizeof ext) &&
                  std::memcmp(ext + 10, KSDATAFORMAT_TAIL, sizeof KSDATAFORMAT_TAIL) == 0
              ? static_cast<uint16_t>(i16le(ext + 8))
              : WAVE_FORMAT_EXTENSIBLE;
  }
  if (tag != WAVE_FORMAT_PCM || s.channels > 2 ||
      (s.bits_per_sample != 8 && s.bits_per_sample != 16)) {
    io::decoder_fail(
        "/ zerv / %s : cannot play WAV data in %s with %d channels of %d bits; "
        "only 8- or 16-bit PCM in one or two channels plays\n",
        s.id.c_str(), wav_format_name(tag).c_str(), s.channels, s.bits_per_sample);
    return false;
  }
  pos += 8 + static_cast<int64_t>(fmt_size) + (fmt_size & 1);
  while (true) {
    if (io::iosrc_seek(s.stream, pos, 0) != pos || !read_block(s.stream, head, 8))
      return fail("Invalid WAV data header");
    uint32_t size = u32le(head + 4);
    if (std::memcmp(head, "data", 4) == 0) {
      s.data_start = pos + 8;
      // A header may claim more than the file holds: keep what is really there.
      int64_t held = std::max<int64_t>(0, stream_size - s.data_start);
      int64_t length = std::min<int64_t>({static_cast<int64_t>(size), held, INT32_LIMIT});
      if (length < size) {
        io::decoder_log(1, "/ zerv / %s : data chunk claims %u bytes, %lld are present",
                        s.id.c_str(), size, static_cast<long long>(held));
      }
      s.length = s.length_pcm = static_cast<int32_t>(length);
      break;
    }
    pos += 8 + static_cast<int64_t>(size) + (size & 1);
  }
  if (!load) return true;
  int64_t decoded = 0;
  return read_plain(s, s.length_pcm, s.length_pcm, out, decoded);
}

bool pcm_info(PcmSource& s, bool load, io::ByteBuffer& out) {
  int64_t size = io::iosrc_size(s.stream);
  if (size < 0 || size > INT32_LIMIT) {
    io::decoder_fail("/ zerv / %s : the pcm stream's size cannot be read or is too large",
                     s.id.c_str());
    return false;
  }
  io::iosrc_seek(s.stream, 0, 0);
  s.length = s.length_pcm = static_cast<int32_t>(size);
  s.rate = 44100;
  s.bitrate = 88200;
  s.channels = 1;
  s.bits_per_sample = 16;
  if (!load) return true;
  int64_t decoded = 0;
  return read_plain(s, s.length_pcm, s.length_pcm, out, decoded);
}

rt::Value bytes_value(const io::ByteBuffer& out) {
  return rt::Value(
      api::buffers::ArrayBuffer::from(std::span<const uint8_t>(out.data(), out.length())));
}

}  // namespace

rt::Value NativeAudioDecoder::load_info(int format, const std::string& id, bool load,
                                        const uint8_t* bytes, size_t length, bool from_bytes) {
  std::unique_ptr<AudioSource> src;
  if (format == OGG)
    src = std::make_unique<OggSource>();
  else if (format == WAV)
    src = std::make_unique<WavSource>();
  else if (format == PCM)
    src = std::make_unique<PcmSource>();
  else
    return {};
  src->format = format;
  src->id = id;
  if (from_bytes) {
    if (!bytes && length) {
      io::decoder_fail("/ zerv / invalid source for %s", id.c_str());
      return {};
    }
    src->memory.assign(bytes, bytes + length);
    src->stream = io::iosrc_from_mem(src->memory.data(), src->memory.size());
  } else {
    src->stream = io::iosrc_from_file(id, "rb");
  }
  if (!src->stream) {
    io::decoder_fail("/ zerv / cannot open %s file from %s", format_name(format), id.c_str());
    return {};
  }
  io::ByteBuffer out;
  bool ok = format == OGG   ? ogg_info(static_cast<OggSource&>(*src), load, out)
            : format == WAV ? wav_info(static_cast<WavSource&>(*src), load, out)
                            : pcm_info(static_cast<PcmSource&>(*src), load, out);
  if (!ok) return {};  // the source and its stream go with `src`
  auto data = rt::Record::make({{"channels", src->channels},
                                {"rate", src->rate},
                                {"bitrate", src->bitrate},
                                {"bits_per_sample", src->bits_per_sample},
                                {"bytes", bytes_value(out)},
                                {"length", src->length},
                                {"length_pcm", src->length_pcm}});
  int64_t handle = g_next_handle++;
  sources()[handle] = std::move(src);
  return rt::Value(rt::Record::make(
      {{"id", id}, {"format", format}, {"handle", static_cast<double>(handle)}, {"data", data}}));
}

rt::Value NativeAudioDecoder::read_bytes(int format, const rt::Value& info, int32_t start,
                                         int32_t length) {
  AudioSource* src = find_source(format, info);
  if (!src || length < 0) return {};
  io::ByteBuffer out;
  bool complete = false;
  int64_t decoded = 0;
  if (format == OGG) {
    auto& s = static_cast<OggSource&>(*src);
    if (start != -1) ogg_seek_pcm(s, start);
    if (!ogg_read_into(s, length, out, complete, decoded)) return {};
  } else {
    const char* name = format_name(format);
    int64_t base = format == WAV ? static_cast<WavSource*>(src)->data_start : 0;
    if (start != -1) {
      io::decoder_log(3, "/ zerv / %s / start was %d, skipping there first", name, start);
      int64_t clamped = std::clamp<int64_t>(start, 0, src->length_pcm);
      io::iosrc_seek(src->stream, base + clamped, 0);
    }
    int64_t position = io::iosrc_tell(src->stream);
    int64_t remaining = std::max<int64_t>(0, base + src->length_pcm - position);
    int64_t size = std::min<int64_t>(length, remaining);
    complete = length >= remaining;
    if (size >= 1) {
      io::decoder_log(2, "/ zerv / %s / reading %d bytes from %d", name, static_cast<int>(size),
                      start);
      if (!read_plain(*src, size, length, out, decoded)) return {};
      complete = complete || decoded < size;
      io::decoder_log(2, "/ zerv / %s / total read %d bytes, complete? %d", name,
                      static_cast<int>(size), complete ? 1 : 0);
    }
  }
  return rt::Value(rt::Record::make({{"bytes", bytes_value(out)},
                                     {"complete", complete},
                                     {"length", static_cast<double>(decoded)}}));
}

bool NativeAudioDecoder::seek_bytes(int format, const rt::Value& info, int32_t to) {
  AudioSource* src = find_source(format, info);
  if (!src) return false;
  if (format == OGG) return ogg_seek_pcm(static_cast<OggSource&>(*src), to);
  int64_t clamped = std::clamp<int64_t>(to, 0, src->length_pcm);
  if (format == WAV) {
    auto* w = static_cast<WavSource*>(src);
    io::decoder_log(3, "/ zerv / wav jumping to %d+%d/%d", static_cast<int>(w->data_start), to,
                    w->length_pcm);
    return io::iosrc_seek(src->stream, w->data_start + clamped, 0) >= 0;
  }
  return io::iosrc_seek(src->stream, clamped, 0) >= 0;
}

bool NativeAudioDecoder::release(const rt::Value& info) {
  if (!info.is_record()) return false;
  rt::Value format = info.as_record()->get("format");
  if (!format.is_number()) return false;
  auto it = find_entry(format.as_int(), info);
  if (it == sources().end()) return false;
  sources().erase(it);
  return true;
}

size_t NativeAudioDecoder::source_count() {
  return sources().size();
}

void NativeAudioDecoder::reset() {
  sources().clear();
}

}  // namespace zerv::native
