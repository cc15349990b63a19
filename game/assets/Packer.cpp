/*
 * Turns a PackRecord into the layout described in the header and back. compress_pack writes the
 * magic line, the id line and each item's length line and bytes into one vector, then deflates it.
 * read_pack inflates it and walks it with a Reader that keeps one position and checks every length
 * against the bytes left, throwing PackError on any mismatch. uncompress_pack is read_pack plus
 * the report line. The statics use_zip and print hold for both directions, and reset restores
 * them.
 */
#include "game/assets/Packer.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "engine/utils/Utils.h"
#include "runtime/Zlib.h"

namespace {

// expect compares this byte for byte, trailing newline included, so the version line must match
// exactly.
constexpr std::string_view kMagic = "OSTREVEL-PACK 1\n";

void default_print(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

std::string size_text(std::size_t bytes) {
  // Built once, on the first report.
  static const vesk::utils::Utils utils;
  return utils.bytes_to_string(static_cast<double>(bytes));
}

void append(std::vector<uint8_t>& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}

// Reads the layout back, checking every length against what is left.
class Reader {
 public:
  Reader(std::span<const uint8_t> data, const std::string& source)
      : _data(data), _source(source) {}

  [[noreturn]] void fail(const std::string& what) const {
    throw Packer::PackError(_source + ": " + what);
  }

  void expect(std::string_view text) {
    // The size check comes first so the comparison never reads past the end; _pos never exceeds
    // the size, so the subtraction cannot wrap.
    if (_data.size() - _pos < text.size() ||
        std::string_view(reinterpret_cast<const char*>(_data.data() + _pos), text.size()) != text)
      fail("not a pack (bad header)");
    _pos += text.size();
  }

  // "<a> <b>\n"
  std::pair<std::size_t, std::size_t> counts(const char* what) {
    std::size_t a = number(what, ' ');
    std::size_t b = number(what, '\n');
    return {a, b};
  }

  std::span<const uint8_t> take(std::size_t count, const char* what) {
    // Compared against what is left, not as _pos + count, so a huge count from a corrupt pack
    // cannot overflow into passing.
    if (count > _data.size() - _pos) fail(std::string(what) + " runs past the end of the pack");
    auto piece = _data.subspan(_pos, count);
    _pos += count;
    return piece;
  }

  bool at_end() const { return _pos == _data.size(); }

 private:
  std::size_t number(const char* what, char end) {
    const char* first = reinterpret_cast<const char*>(_data.data() + _pos);
    const char* last = reinterpret_cast<const char*>(_data.data() + _data.size());
    std::size_t value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // Rejects no digits, a number out of range, a number that runs to the end, or a wrong
    // terminator: "12 3\n" reads 12 stopped at ' ', then 3 stopped at '\n'.
    if (ec != std::errc() || ptr == first || ptr == last || *ptr != end)
      fail(std::string("bad length line of ") + what);
    _pos += static_cast<std::size_t>(ptr - first) + 1;
    return value;
  }

  std::span<const uint8_t> _data;
  // A reference, so a Reader must not outlive the string it was given.
  const std::string& _source;
  std::size_t _pos = 0;
};

std::string as_text(std::span<const uint8_t> bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

bool Packer::use_zip = true;
std::function<void(const std::string&)> Packer::print = default_print;

void Packer::reset() {
  use_zip = true;
  print = default_print;
}

std::vector<uint8_t> Packer::compress_pack(const PackRecord& pack) {
  std::vector<uint8_t> text;
  append(text, kMagic);
  append(text, std::to_string(pack.id.size()) + " " + std::to_string(pack.items.size()) + "\n");
  append(text, pack.id);
  for (const auto& [id, bytes] : pack.items) {
    append(text, std::to_string(id.size()) + " " + std::to_string(bytes.size()) + "\n");
    append(text, id);
    text.insert(text.end(), bytes.begin(), bytes.end());
  }
  // Taken before the move below, which empties text when zip is off.
  const std::size_t before = text.size();
  std::vector<uint8_t> out = use_zip ? rt::zlib_deflate(std::span<const uint8_t>(text), 9)
                                     : std::move(text);
  if (print)
    print(pack.id + ": packed " + std::to_string(pack.items.size()) + " items / before:" +
          size_text(before) + " / after:" + size_text(out.size()));
  return out;
}

PackRecord Packer::uncompress_pack(std::span<const uint8_t> bytes, const std::string& source) {
  std::size_t after = 0;
  PackRecord pack = read_pack(bytes, source, &after);
  report_unpacked(pack, bytes.size(), after);
  return pack;
}

PackRecord Packer::read_pack(std::span<const uint8_t> bytes, const std::string& source,
                             std::size_t* unpacked_size) {
  std::vector<uint8_t> inflated;
  if (use_zip) {
    try {
      inflated = rt::zlib_inflate(bytes);
    } catch (const rt::ZlibError& e) {
      throw PackError(source + ": " + e.what());
    }
    // From here bytes views inflated, which lives to the end of the function, so every span the
    // Reader hands out stays valid while it is copied.
    bytes = inflated;
  }
  Reader in(bytes, source);
  in.expect(kMagic);
  PackRecord pack;
  auto [id_length, count] = in.counts("the pack id");
  pack.id = as_text(in.take(id_length, "the pack id"));
  for (std::size_t i = 0; i < count; ++i) {
    auto [key_length, size] = in.counts("an item");
    std::string key = as_text(in.take(key_length, "an item's id"));
    auto content = in.take(size, ("item \"" + key + "\"").c_str());
    // emplace returns false on a repeated asset id; the pack is refused, not overwritten.
    if (!pack.items.emplace(key, std::vector<uint8_t>(content.begin(), content.end())).second)
      in.fail("item \"" + key + "\" is packed twice");
  }
  if (!in.at_end()) in.fail("bytes after the last item");
  // The inflated layout's size, or the input's own size when use_zip is off.
  if (unpacked_size) *unpacked_size = bytes.size();
  return pack;
}

void Packer::report_unpacked(const PackRecord& pack, std::size_t before, std::size_t after) {
  if (print)
    print(pack.id + ": unpacked " + std::to_string(pack.items.size()) + " items / before:" +
          size_text(before) + " / after:" + size_text(after));
}
