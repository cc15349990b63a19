#include "platform/native/NativeAudioDecoder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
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

bool ogg_seek_pcm(OggSource& s, int64_t to) {
  io::decoder_log(3, "/ zerv / seeking in %s ogg source to %d/%d (%f)", s.id.c_str(),
                  static_cast<int>(to), s.length_pcm,
                  s.length_pcm ? static_cast<double>(to) / s.length_pcm : 0.0);
  if (s.channels <= 0) return false;
  int r = ov_pcm_seek(s.file.get(), to / (2 * s.channels));
  if (r == 0) return true;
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

// Decodes up to `length` bytes from the current position into `out`. Holes in the stream are
// skipped; a decoder error ends the read as complete (nothing more can come), and the running
// total only ever grows.
bool ogg_read_into(OggSource& s, int64_t length, io::ByteBuffer& out, bool& complete) {
  size_t size = 0;
  if (!padded_size(length, size) || !out.resize(size)) {
    io::decoder_fail("/ zerv / ogg / %s : cannot hold a read of %lld bytes", s.id.c_str(),
                     static_cast<long long>(length));
    return false;
  }
  complete = false;
  int64_t total = 0;
  int holes = 0;
  while (total < length) {
    int want = static_cast<int>(std::min<int64_t>(4096, length - total));
    int section = 0;
    long got =
        ov_read(s.file.get(), reinterpret_cast<char*>(out.data() + total), want, 0, 2, 1, &section);
    if (got == 0) {
      complete = true;
      break;
    }
    if (got == OV_HOLE && ++holes < 64) continue;
    if (got < 0) {
      io::decoder_fail("/ zerv / ogg / %s : decoding failed (%ld) after %lld bytes", s.id.c_str(),
                       got, static_cast<long long>(total));
      complete = true;
      break;
    }
    total += std::min<int64_t>(got, want);
  }
  // Shrinking cannot fail; the bytes past the decoded ones are still the zeros of the resize.
  if (total < length) out.resize(static_cast<size_t>(total + (length % 4)));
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
  return ogg_read_into(s, s.length_pcm, out, complete);
}

// --- WAV ------------------------------------------------------------------------------------

uint32_t u32le(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
int16_t i16le(const uint8_t* p) {
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}

bool read_block(io::IoSrc* stream, void* dest, size_t size) {
  return io::iosrc_read(stream, dest, size, 1) == 1;
}

// Reads `length` bytes from the current position of a WAV or PCM stream: the bytes that
// arrive, followed by zeroed padding to length + (length mod 4).
bool read_plain(AudioSource& s, int64_t length, io::ByteBuffer& out, bool& short_read) {
  size_t size = 0;
  if (!padded_size(length, size) || !out.resize(size)) {
    io::decoder_fail("/ zerv / %s / %s : cannot hold a read of %lld bytes", format_name(s.format),
                     s.id.c_str(), static_cast<long long>(length));
    return false;
  }
  int64_t got = length ? io::iosrc_read(s.stream, out.data(), 1, static_cast<size_t>(length)) : 0;
  if (got < 0) got = 0;
  short_read = got < length;
  if (short_read) out.resize(static_cast<size_t>(got + (length % 4)));
  return true;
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
  bool short_read = false;
  return read_plain(s, s.length_pcm, out, short_read);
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
  bool short_read = false;
  return read_plain(s, s.length_pcm, out, short_read);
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
  if (format == OGG) {
    auto& s = static_cast<OggSource&>(*src);
    if (start != -1) ogg_seek_pcm(s, std::max(0, start));
    if (!ogg_read_into(s, length, out, complete)) return {};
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
      bool short_read = false;
      if (!read_plain(*src, size, out, short_read)) return {};
      complete = complete || short_read;
      io::decoder_log(2, "/ zerv / %s / total read %d bytes, complete? %d", name,
                      static_cast<int>(size), complete ? 1 : 0);
    }
  }
  return rt::Value(rt::Record::make({{"bytes", bytes_value(out)}, {"complete", complete}}));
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
