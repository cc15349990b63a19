#pragma once
// calvane::geometry::TextureCoord and TextureCoordSet: a vertex's texture coordinates
// (u, v and two further components w, t) in eight slots, of which only uv0 is drawn.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <string>

#include "renderer/geometry/MadeOnUse.h"
#include "renderer/math/PackMark.h"
#include "runtime/Object.h"

namespace calvane::geometry {

class TextureCoord;
class TextureCoordSet;
using TextureCoordPtr = std::shared_ptr<TextureCoord>;
using TextureCoordSetPtr = std::shared_ptr<TextureCoordSet>;

// A coordinate's numbers and the marks of the geometries that packed it.
struct TextureCoordParts {
  Channel<TextureCoordParts, 0> u;
  Channel<TextureCoordParts, 1> v;
  Channel<TextureCoordParts, 2> w;
  Channel<TextureCoordParts, 3> t;
  PackSlot pack_slot;

  TextureCoordParts(double u, double v, double w, double t) : u(u), v(v), w(w), t(t) {}
};
static_assert(std::is_standard_layout_v<TextureCoordParts> && offsetof(TextureCoordParts, v) == 8 &&
              offsetof(TextureCoordParts, w) == 16 && offsetof(TextureCoordParts, t) == 24 &&
              offsetof(TextureCoordParts, pack_slot) == 32);

class TextureCoord : public rt::Object, public TextureCoordParts {
 public:
  explicit TextureCoord(double u = 0, double v = 0, double w = 0, double t = 0)
      : TextureCoordParts(u, v, w, t) {}
  static TextureCoordPtr create(double u = 0, double v = 0, double w = 0, double t = 0) {
    return std::make_shared<TextureCoord>(u, v, w, t);
  }

  virtual TextureCoordPtr clone() const;
  virtual TextureCoord& set(double u, double v, double w, double t);
  virtual TextureCoord& set_uv(double u, double v);
  virtual std::string toString() const;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();
};

// The drawn slot of a set and the marks of the geometries that packed through it.
struct TextureCoordSetParts {
  PartRef<TextureCoord, TextureCoordSetParts, 0> uv0;
  PackSlot pack_slot;
};
static_assert(std::is_standard_layout_v<TextureCoordSetParts> &&
              offsetof(TextureCoordSetParts, pack_slot) == sizeof(TextureCoordPtr));

class TextureCoordSet : public rt::Object, public TextureCoordSetParts {
 public:
  TextureCoordSet();
  static TextureCoordSetPtr create() { return std::make_shared<TextureCoordSet>(); }

  // Nothing draws these; each coordinate is made when first reached for.
  MadeOnUse<TextureCoord> uv1, uv2, uv3, uv4, uv5, uv6, uv7;

  virtual TextureCoordSetPtr clone() const;

  // Slot i (0 to 7), for walks over all eight.
  const TextureCoordPtr& get_slot(int i) const;
  void set_slot(int i, TextureCoordPtr c);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();
};

}  // namespace calvane::geometry
