/*
 * Implements Color's channel setters, its integer and hue-based conversions, tweens, random
 * colours and the by-name table. Writes to r, g and b through set_r, set_g and set_b re-derive an
 * HSL or HSV subclass's own view through its fromColor. That includes writes from set, store_rgb
 * and from_int. The subclass's _refresh then writes r, g and b back with `refreshing` raised,
 * which ends the loop after one pass. Alpha is always assigned directly and is never mirrored. The
 * by-name table exposes each of r, g and b twice: as a field that stores plainly and as a property
 * that runs the setter.
 */
#include "renderer/math/Color.h"

#include <cmath>

#include "renderer/math/ByName.h"
#include "renderer/math/ColorHSL.h"
#include "renderer/math/ColorHSV.h"
#include "renderer/math/MathHooks.h"
#include "runtime/Number.h"
#include "runtime/Random.h"

namespace calvane {

Color::Color(double nr, double ng, double nb, double na) : ColorParts(nr, ng, nb, na) {}

template <class C>
double Color::set_channel(C& c, double v) {
  // Stored first, so the mirrored view reads the new value.
  c = v;
  // During a subclass's _refresh, mirroring would call fromColor again and recurse.
  if (refreshing) return c;
  // the hue-based view follows; HSL is asked first
  if (is_hsl) {
    // The flags are public and writable by name. If is_hsl or is_hsv is raised on a plain Color,
    // the cast fails and nothing happens.
    if (auto* hsl = dynamic_cast<ColorHSL*>(this)) hsl->fromColor(*this);
  } else if (is_hsv) {
    if (auto* hsv = dynamic_cast<ColorHSV*>(this)) hsv->fromColor(*this);
  }
  return c;
}

double Color::set_r(double v) {
  return set_channel(r, v);
}
double Color::set_g(double v) {
  return set_channel(g, v);
}
double Color::set_b(double v) {
  return set_channel(b, v);
}

Color& Color::set(std::optional<double> nr, std::optional<double> ng, std::optional<double> nb,
                  std::optional<double> na) {
  // Goes through store_rgb, so on a subclass the hue-based view is re-derived once after each of
  // r, g and b.
  return store_rgb(nr.value_or(r), ng.value_or(g), nb.value_or(b), na.value_or(a));
}

double Color::maxRGB() const {
  return rt::nan_max(r, rt::nan_max(g, b));
}
double Color::minRGB() const {
  return rt::nan_min(r, rt::nan_min(g, b));
}

rt::Value Color::tween_components(std::optional<double> duration, const rt::Value& destination,
                                  std::optional<bool> overwrite,
                                  std::initializer_list<const char*> names) {
  // Only names that destination holds with a non-null value are copied, as numbers. For example,
  // {r: 1} tweens red alone.
  auto properties = rt::Record::make();
  for (const char* name : names) {
    rt::Value v = rt::get(destination, name);
    if (!v.is_null()) properties->set(name, v.to_number());
  }
  // Duration defaults to 0.5 and overwrite to true. If the colour is not owned by a shared_ptr,
  // the lock gives an empty pointer.
  return MathHooks::start_tween(weak_from_this().lock(), duration.value_or(0.5), properties,
                                overwrite.value_or(true));
}

rt::Value Color::tween(std::optional<double> duration, const rt::Value& destination,
                       std::optional<bool> overwrite) {
  // Raised before any component is read from destination.
  if (destination.is_null()) throw Error(" Warning: Color.tween passed a null destination ");
  return tween_components(duration, destination, overwrite, {"r", "g", "b", "a"});
}

ColorPtr Color::clone() const {
  return create(r, g, b, a);
}

Color& Color::rgb(int32_t i) {
  return from_int(i);
}

Color& Color::from_int(int32_t i) {
  // An arithmetic shift with no mask. For example, 0xFF8000 gives r = 1, g = 128/255 ≈ 0.502 and b
  // = 0, while 0x1FF0000 gives r = 511/255 ≈ 2.
  const double red = (i >> 16) / 255.0;
  const double green = ((i >> 8) & 255) / 255.0;
  const double blue = (i & 255) / 255.0;
  // Each setter mirrors on its own, so a hue-based view is re-derived three times.
  set_r(red);
  set_g(green);
  set_b(blue);
  return *this;
}

ColorHSLPtr Color::toColorHSL() {
  // Builds a new object each time; the receiver is not modified.
  auto out = ColorHSL::create();
  out->fromColor(*this);
  return out;
}

ColorHSVPtr Color::toColorHSV() {
  auto out = ColorHSV::create();
  out->fromColor(*this);
  return out;
}

double Color::hue_of(const Color& c, double M, double m) {
  const double d = M - m;
  // A grey (no spread) has hue 0. The test sits before any division by d.
  if (M == m) return 0;
  // Adding 360 and taking fmod folds negatives into [0, 360). For example, r = 1, g = 0, b = 0.5
  // gives (0 - 0.5) * 60 / 1 = -30, then 330.
  if (M == c.r) return std::fmod((c.g - c.b) * 60 / d + 360, 360);
  if (M == c.g) return (c.b - c.r) * 60 / d + 120;
  if (M == c.b) return (c.r - c.g) * 60 / d + 240;
  // Reached only when M matches no channel, for example when a channel is NaN.
  return 0;
}

Color& Color::store_rgb(double nr, double ng, double nb, double na) {
  set_r(nr);
  set_g(ng);
  set_b(nb);
  // Alpha is written after the three setters, so a mirror triggered by them sees the old alpha.
  a = na;
  return *this;
}

Color& Color::fromColorHSV(const ColorHSV& c) {
  const double h = c.h, s = c.s, v = c.v, alpha = c.a;
  // A NaN or infinite hue leaves r, g and b as they are and copies only alpha.
  if (!std::isfinite(h)) {
    a = alpha;
    return *this;
  }
  // Maps the hue onto six 60-degree sectors in [0, 6). For example, h = -30 gives fmod -30, then
  // -0.5, then 5.5, so i = 5 and f = 0.5, which is the default case (v, p, q).
  double H = std::fmod(h, 360) / 60;
  if (H < 0) H += 6;
  const double i = std::floor(H);
  const double f = H - i;
  const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - (1 - f) * s);
  // The % 6 sends an H that rounds up to exactly 6, from a tiny negative hue, back to sector 0.
  switch (static_cast<int>(i) % 6) {
    case 0:
      return store_rgb(v, t, p, alpha);
    case 1:
      return store_rgb(q, v, p, alpha);
    case 2:
      return store_rgb(p, v, t, alpha);
    case 3:
      return store_rgb(p, q, v, alpha);
    case 4:
      return store_rgb(t, p, v, alpha);
    default:
      return store_rgb(v, p, q, alpha);
  }
}

Color& Color::fromColorHSL(ColorHSL& c) {
  const double h = c.h, s = c.s, l = c.l, alpha = c.a;
  // q is the top of the channel range and p the bottom (2l - q). They are symmetric about l.
  const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
  const double p = 2 * l - q;
  // k is the hue in turns, wrapped into [0, 1).
  double k = std::fmod(h, 360) / 360;
  if (k < 0) k += 1;
  auto channel = [p, q](double x) {
    // Offsets of ±1/3 can leave [0, 1], so each is wrapped by one turn first.
    if (x < 0) x += 1;
    if (x > 1) x -= 1;
    if (x < 1.0 / 6) return p + (q - p) * 6 * x;
    if (x < 0.5) return q;
    if (x < 2.0 / 3) return p + (q - p) * (2.0 / 3 - x) * 6;
    return p;
  };
  // Red is offset +1/3 and blue -1/3. For example, h = 0, s = 1, l = 0.5 gives q = 1 and p = 0.
  // Red is channel(1/3) = 1, green is channel(0) = 0, and blue is channel(2/3) = 0, so the result
  // is (1, 0, 0).
  return store_rgb(channel(k + 1.0 / 3), channel(k), channel(k - 1.0 / 3), alpha);
}

ColorPtr Color::random(bool with_alpha) {
  rt::Random& source = rt::Random::instance();
  // Draws happen in order r, g, b, then alpha only when asked; otherwise alpha is 1.
  const double nr = source.next_double(), ng = source.next_double(), nb = source.next_double();
  const double na = with_alpha ? source.next_double() : 1.0;
  return create(nr, ng, nb, na);
}

std::string Color::toString() const {
  return "{ r:" + rt::number_to_string(r) + " , g:" + rt::number_to_string(g) +
         " , b:" + rt::number_to_string(b) + " , a:" + rt::number_to_string(a) + " }";
}

// ---- access by name ----

namespace {
using namespace byname;
using rt::Args;
using rt::Value;

rt::TypeInfo build_info() {
  rt::TypeBuilder<Color> b("calvane.Color");
  // Missing arguments default to 1 (opaque white), not to num's usual 0.
  b.factory([](const Args& a) {
    return Color::create(num(a, 0, 1), num(a, 1, 1), num(a, 2, 1), num(a, 3, 1));
  });
  // The plain fields store without the hue-based view following; the properties run the setters.
  channel_field(b, "r", &Color::r);
  channel_field(b, "g", &Color::g);
  channel_field(b, "b", &Color::b);
  using Setter = double (Color::*)(double);
  using Read = double (*)(const Color&);
  // Each row pairs a channel reader with its setter. Both the property write and the set_<name>
  // method go through that setter, so a hue-based view follows.
  for (auto [name, field, setter] :
       {std::tuple<const char*, Read, Setter>{"r", [](const Color& c) -> double { return c.r; },
                                              &Color::set_r},
        {"g", [](const Color& c) -> double { return c.g; }, &Color::set_g},
        {"b", [](const Color& c) -> double { return c.b; }, &Color::set_b}}) {
    b.property(name, Get<Color>([field](Color& c) { return Value(field(c)); }),
               Put<Color>([setter](Color& c, const Value& v) { (c.*setter)(v.to_number()); }));
    // Returns the stored value; a missing argument stores 0.
    b.method(std::string("set_") + name,
             [setter](Color& c, const Args& a) { return Value((c.*setter)(num(a, 0))); });
  }
  channel_field(b, "a", &Color::a);
  // The flags are plain writable fields. If refreshing is left true, mirroring is suppressed for
  // every later channel write.
  b.field("is_hsl", &Color::is_hsl)
      .field("is_hsv", &Color::is_hsv)
      .field("refreshing", &Color::refreshing)
      .method("set",
              [](Color& c, const Args& a) {
                return self(c.set(maybe(a, 0), maybe(a, 1), maybe(a, 2), maybe(a, 3)));
              })
      .method("maxRGB", [](Color& c, const Args&) { return Value(c.maxRGB()); })
      .method("minRGB", [](Color& c, const Args&) { return Value(c.minRGB()); })
      .method("tween",
              [](Color& c, const Args& a) {
                // A null or missing overwrite passes no value, so tween's default of true applies.
                const Value& overwrite = rt::arg(a, 2);
                return c.tween(
                    maybe(a, 0), rt::arg(a, 1),
                    overwrite.is_null() ? std::nullopt : std::optional(overwrite.to_flag()));
              })
      .method("clone", [](Color& c, const Args&) { return Value(c.clone()); })
      .method("rgb", [](Color& c, const Args& a) { return self(c.rgb(integer(a, 0, 0xffffff))); })
      .method("toColorHSL", [](Color& c, const Args&) { return Value(c.toColorHSL()); })
      .method("toColorHSV", [](Color& c, const Args&) { return Value(c.toColorHSV()); })
      .method("fromColorHSV",
              [](Color& c, const Args& a) {
                // need raises the quoted message when the argument is missing or is not a
                // ColorHSV.
                return self(c.fromColorHSV(
                    need<ColorHSV>(a, 0, "Color.fromColorHSV: a ColorHSV is required")));
              })
      .method("fromColorHSL",
              [](Color& c, const Args& a) {
                return self(c.fromColorHSL(
                    need<ColorHSL>(a, 0, "Color.fromColorHSL: a ColorHSL is required")));
              })
      .method("from_int", [](Color& c, const Args& a) { return self(c.from_int(integer(a, 0))); })
      .method("toString", [](Color& c, const Args&) { return Value(c.toString()); })
      .static_fn("random",
                 [](const Args& a) { return Value(Color::random(rt::arg(a, 0).to_flag())); })
      .listed({"r", "g", "b", "a", "is_hsl", "is_hsv", "refreshing"});
  return b.build();
}
}  // namespace

const rt::TypeInfo& Color::info() {
  // Built once, on first use.
  static const rt::TypeInfo table = build_info();
  return table;
}
const rt::TypeInfo& Color::type_info() const {
  return info();
}

}  // namespace calvane
