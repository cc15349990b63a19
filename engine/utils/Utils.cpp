/*
 * Utils holds a GeometryUtils helper and its own seeded Random, and offers id and hash helpers,
 * call-stack text, path and asset-name checks, text wrapping, byte-size text and alpha
 * premultiplication of RGBA bytes. stacktrace and find_assets_image_sequence depend on the
 * call_stack, resource_exists and asset_ids callbacks; when one is empty they return their empty
 * result. The by-name table exposes only part of this, adding defaults where an argument is null.
 */
#include "engine/utils/Utils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "runtime/Clock.h"
#include "runtime/Md5.h"
#include "runtime/Number.h"
#include "runtime/Random.h"
#include "runtime/Reflect.h"
#include "runtime/Regex.h"
#include "runtime/UniqueId.h"

namespace vesk::utils {

// Each Utils seeds its generator with a draw from the general random source scaled to 0..16777215,
// so the starting point is not fixed; set_initial gives a repeatable one.
Utils::Utils(rt::Object* core)
    : geometry(std::make_shared<GeometryUtils>()),
      random(std::make_shared<Random>(rt::Random::instance().next_double() * 16777215)),
      core(core) {}

namespace {
// Turns one record field into text for pos_info; numbers go through rt::number_to_string, and
// anything that is not null, text, number or bool prints "[object]".
std::string text_of(const rt::Value& v) {
  if (v.is_null()) return "null";
  if (v.is_string()) return v.as_string();
  if (v.is_number()) return rt::number_to_string(v.as_number());
  if (v.is_bool()) return v.as_bool() ? "true" : "false";
  return "[object]";
}
}  // namespace

// Gives "file:line:(class:method)" from the record's fileName, lineNumber, className and
// methodName fields; a null record reads every field from a default-constructed rt::Value.
std::string Utils::pos_info(const rt::RecordPtr& p) const {
  auto field = [&p](const char* name) { return text_of(p ? p->get(name) : rt::Value()); };
  return field("fileName") + ":" + field("lineNumber") + ":(" + field("className") + ":" +
         field("methodName") + ")";
}

std::string Utils::uniqueid(std::optional<uint64_t> value) const {
  // Drawn ids come from a shuffled counter, so they look random but never collide.
  return value ? rt::UniqueId::to_base62(*value) : rt::UniqueId::next();
}

// Hashes a fresh uniqueid() with hash, so every call draws a new id.
int32_t Utils::uniquehash() const {
  return hash(uniqueid());
}

// The djb2 step h * 33 + c: the product wraps to 32 bits through unsigned arithmetic, the byte is
// added in double, and a sum above INT32_MAX becomes INT32_MIN. For "a" the first step gives 5381
// * 33 + 97 = 177670. Bytes are read unsigned, so the sum never falls below INT32_MIN.
int32_t Utils::hashdjb2(std::string_view text) const {
  int32_t h = 5381;
  for (unsigned char c : text) {
    const int32_t times33 = static_cast<int32_t>(static_cast<uint32_t>(h) * 33u);
    const double sum = static_cast<double>(times33) + c;
    // Out of range converts to the 32-bit "indefinite" value, as the hash was defined with.
    h = sum > INT32_MAX ? INT32_MIN : static_cast<int32_t>(sum);
  }
  return h;
}

// MD5 in hex of the text of a general random draw times the clock's current value.
std::string Utils::uniqueid2() const {
  return rt::md5_hex(rt::number_to_string(rt::Random::instance().next_double() * rt::Clock::now()));
}

// The stack is reversed after its first entry is dropped, then at most depth entries are written;
// a depth of 0 or below writes none and leaves just "\n". An entry that is not a method position
// adds no text, but the line break after it is still written, leaving an empty line.
std::string Utils::stacktrace(int depth) const {
  std::string out = "\n";
  std::vector<StackItem> stack = call_stack ? call_stack() : std::vector<StackItem>{};
  if (stack.empty()) return out;
  stack.erase(stack.begin());  // this call itself
  std::reverse(stack.begin(), stack.end());
  const size_t count = std::min(stack.size(), static_cast<size_t>(std::max(depth, 0)));
  for (size_t i = 0; i < count; ++i) {
    const StackItem& item = stack[i];
    if (item.is_method_position)
      out += "   at " + item.file + ":" + std::to_string(item.line) + ": " + item.class_name + "." +
             item.method;
    if (i + 1 < count) out += "\n";
  }
  return out;
}

// Not relative: a leading '#' or '/', a drive or scheme marker (":\" or ":/"), or a "//" that
// comes before both the first '#' and the first '?'. Traced: "a//b#c" has no '?', so it is
// relative; in "a//b?q#c" the "//" precedes both, so it is not.
bool Utils::path_is_relative(std::string_view p) const {
  if (!p.empty() && (p[0] == '#' || p[0] == '/')) return false;
  if (p.find(":\\") != std::string_view::npos || p.find(":/") != std::string_view::npos)
    return false;
  const size_t slashes = p.find("//");
  if (slashes == std::string_view::npos) return true;
  const size_t hash_pos = p.find('#');
  if (hash_pos == std::string_view::npos || hash_pos < slashes) return true;
  const size_t query = p.find('?');
  return query == std::string_view::npos || slashes > query;
}

// The spellings name+start, name_start and name-start are tried in that order, and the first whose
// start frame exists decides the result, even when no asset id then matches. Kept ids contain the
// name, case ignored, followed by one digit (after '_' or '-' for the latter two) ending at a word
// boundary, as in walk1.png; they are sorted as strings.
std::vector<std::string> Utils::find_assets_image_sequence(const std::string& name,
                                                           const std::string& ext,
                                                           const std::string& start) const {
  const std::pair<std::string, std::string> candidates[] = {
      {name + start + ext, "(" + name + ")(\\d\\b)"},
      {name + "_" + start + ext, "(" + name + ")(_\\d\\b)"},
      {name + "-" + start + ext, "(" + name + ")(-\\d\\b)"}};
  for (const auto& [first, pattern] : candidates) {
    if (!resource_exists || !resource_exists(first)) continue;
    const rt::Regex regex(pattern, "gi");
    std::vector<std::string> found;
    if (asset_ids)
      for (const std::string& id : asset_ids())
        if (regex.test(id)) found.push_back(id);
    std::sort(found.begin(), found.end());
    return found;
  }
  return {};
}

std::string Utils::text_wrap_column(const std::string& text, const std::string& newline,
                                    int column) const {
  // The column becomes a regex quantifier, which takes 1 to 65535; a wider column wraps as
  // 65535 does (no text line is that long), and one below 1 cannot wrap anything.
  if (column < 1)
    throw std::invalid_argument("text_wrap_column: column must be at least 1, not " +
                                std::to_string(column));
  const std::string n = std::to_string(std::min(column, 65535));
  // The first branch takes up to n characters ending at a run of spaces or a line end, dropping
  // those spaces and one following newline; the second cuts exactly n characters where no such
  // break fits. With column 4 and newline "\n", "aaa bbb" becomes "aaa\nbbb\n" before rt::rtrim
  // works on its end.
  const rt::Regex regex("(.{1," + n + "})(?: +|$)\n?|(.{" + n + "})", "gimu");
  // "$" in the newline text is literal.
  return rt::rtrim(regex.replace(text, "$1$2" + rt::replace_all(newline, "$", "$$")));
}

// Picks the breaks that minimize the sum, over all lines including the last, of the cubed free
// space: best[j] is the lowest cost for the first j words and start[j] is where their last line
// begins. A line of width w fits only while w + 1 <= column. With column 5, "aa bbb" would need
// width 6, so the result is "aa" (cost 2^3 = 8) then "bbb" (cost 1), total 9.
std::vector<std::string> Utils::text_wrap_column_knuth_plass(const std::string& text,
                                                             int column) const {
  std::vector<std::string> words;
  const rt::Regex word("(\\b[^\\s]+\\b)", "gm");
  std::string_view rest = text;
  while (auto m = word.search(rest)) {
    words.push_back(m->group(1));
    rest = rest.substr(m->position(0) + m->length(0));
  }
  // A text of zero or one words comes back whole, even when wider than the column.
  if (words.size() <= 1) return {text};

  const size_t n = words.size();
  std::vector<int64_t> best(n + 1, 0);
  std::vector<size_t> start(n + 1, 0);
  for (size_t j = 1; j <= n; ++j) {
    // Starting at -1 cancels the first word's added space, so width counts the words plus single
    // spaces between them.
    int64_t width = -1;
    std::optional<int64_t> lowest;
    for (size_t i = j; i-- > 0;) {
      width += static_cast<int64_t>(words[i].size()) + 1;
      if (width + 1 > column) break;
      const double slack = static_cast<double>(column - width - 1);
      const int64_t cost =
          static_cast<int64_t>(static_cast<double>(best[i]) + slack * slack * slack);
      if (!lowest || cost <= *lowest) {  // a tie goes to the longer line
        lowest = cost;
        start[j] = i;
      }
    }
    if (lowest) {
      best[j] = *lowest;
    } else {
      // A word that fits no line at all gets a line of its own; every breaking passes there,
      // so its cost takes no part in the choice.
      best[j] = best[j - 1];
      start[j] = j - 1;
    }
  }
  std::vector<std::string> lines;
  // Follows start[] back from the last word, so lines are found in reverse and inserted at the
  // front.
  for (size_t j = n; j > 0; j = start[j]) {
    std::string line;
    for (size_t k = start[j]; k < j; ++k) line += (k > start[j] ? " " : "") + words[k];
    lines.insert(lines.begin(), std::move(line));
  }
  return lines;
}

std::string Utils::bytes_to_string(double bytes, int precision) const {
  // The unit table can be rewritten by name; an empty one leaves the count without a unit.
  auto unit = [this](size_t level) {
    return level < _byte_levels.size() ? " " + _byte_levels[level] : std::string();
  };
  // Below one byte the logarithm has no finite value.
  if (!(bytes >= 1)) return "0" + unit(0);
  // The unit is found by comparing with exact powers of 1024: a logarithm rounds values just
  // below a power up to it (1023.9999999999999 would read "0.999 Kb").
  // Sizes past the largest unit are counted in that unit ("2048 TB"), never in a unit the
  // table does not have.
  const size_t last = _byte_levels.empty() ? 0 : _byte_levels.size() - 1;
  size_t level = 0;
  double unit_size = 1;
  while (level < last && bytes >= unit_size * 1024) {
    unit_size *= 1024;
    ++level;
  }
  // With precision 3, 1536 bytes is 1.5 at level 1; truncation rather than rounding keeps 1.99995
  // at 1.999.
  const double scale = std::pow(10.0, precision);
  const double value = std::trunc(scale * (bytes / unit_size)) / scale;
  return rt::number_to_string(value) + unit(level);
}

// Returns nothing for a non-array; each element keeps only its low eight bits, so 257 becomes 1
// and -1 becomes 255.
std::optional<std::vector<uint8_t>> Utils::array_to_bytes(const rt::Value& list) const {
  if (!list.is_array()) return std::nullopt;
  std::vector<uint8_t> out;
  for (const rt::Value& v : *list.as_array())
    out.push_back(static_cast<uint8_t>(rt::to_int32_nan_min(v.to_number()) & 0xFF));
  return out;
}

namespace {
// Walks whole 4-byte RGBA groups in place, replacing the three colour bytes with
// premultiply(colour, alpha) and leaving alpha as is; a trailing group shorter than 4 bytes is
// left untouched. Returns the same span.
template <typename F>
std::span<uint8_t> each_pixel(std::span<uint8_t> pixels, F&& premultiply) {
  for (size_t i = 0; i + 4 <= pixels.size(); i += 4)
    for (size_t c = 0; c < 3; ++c) pixels[i + c] = premultiply(pixels[i + c], pixels[i + 3]);
  return pixels;
}
}  // namespace

// Alpha 255 keeps each colour and alpha 0 clears it; the division truncates, so 100 at alpha 128
// becomes 12800 / 255 = 50.
std::span<uint8_t> Utils::premultiply_alpha(std::span<uint8_t> pixels) const {
  return each_pixel(pixels,
                    // In integers: c * (a / 255.0) lands a hair under a whole result for some
                    // pairs (85 * 147 / 255 is 49, not 48.99...).
                    [](int c, int a) { return static_cast<uint8_t>(c * a / 255); });
}

// Keeps the low byte of colour times alpha instead of dividing by 255: 2 and 200 give 400 & 255 =
// 144.
std::span<uint8_t> Utils::premultiply_alpha_normalized(std::span<uint8_t> pixels) const {
  return each_pixel(pixels, [](int c, int a) { return static_cast<uint8_t>((c * a) & 0xFF); });
}

namespace {
// A span over the array's own bytes, so the premultiply overloads change that array's data in
// place.
std::span<uint8_t> bytes_of(const zerv::api::buffers::Uint8Array& view) {
  return {view.data(), static_cast<size_t>(view.length())};
}
}  // namespace

// Premultiplies the parameter's bytes and returns that same array.
zerv::api::buffers::Uint8Array Utils::premultiply_alpha(
    zerv::api::buffers::Uint8Array pixels) const {
  premultiply_alpha(bytes_of(pixels));
  return pixels;
}

zerv::api::buffers::Uint8Array Utils::premultiply_alpha_normalized(
    zerv::api::buffers::Uint8Array pixels) const {
  premultiply_alpha_normalized(bytes_of(pixels));
  return pixels;
}

// Built once and shared. By name, uniqueid with a null argument draws a new id, while a number is
// raised to at least 0 before becoming unsigned; bytes_to_string uses precision 3 when its second
// argument is null.
const rt::TypeInfo& Utils::type_info() const {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Utils>("vesk.utils.Utils")
          .field("geometry", &Utils::geometry, false)
          .field("random", &Utils::random, false)
          .listed({"geometry", "random", "core", "_byte_levels"})
          .method("uniqueid",
                  [](Utils& u, const rt::Args& a) {
                    const rt::Value& v = rt::arg(a, 0);
                    return rt::Value(v.is_null() ? u.uniqueid()
                                                 : u.uniqueid(static_cast<uint64_t>(
                                                       std::max(0.0, v.to_number()))));
                  })
          .method("uniquehash", [](Utils& u, const rt::Args&) { return rt::Value(u.uniquehash()); })
          .method("hash",
                  [](Utils& u, const rt::Args& a) {
                    return rt::Value(u.hash(rt::Convert<std::string>::from(rt::arg(a, 0))));
                  })
          .method("hashdjb2",
                  [](Utils& u, const rt::Args& a) {
                    return rt::Value(u.hashdjb2(rt::Convert<std::string>::from(rt::arg(a, 0))));
                  })
          .method("uniqueid2", [](Utils& u, const rt::Args&) { return rt::Value(u.uniqueid2()); })
          .method(
              "path_is_relative",
              [](Utils& u, const rt::Args& a) {
                return rt::Value(u.path_is_relative(rt::Convert<std::string>::from(rt::arg(a, 0))));
              })
          .method("bytes_to_string",
                  [](Utils& u, const rt::Args& a) {
                    const rt::Value& p = rt::arg(a, 1);
                    return rt::Value(u.bytes_to_string(
                        rt::arg(a, 0).to_number(), p.is_null() ? 3 : rt::Convert<int>::from(p)));
                  })
          .build();
  return info;
}

}  // namespace vesk::utils
