#pragma once
// calvane::geometry::TextureCoord and TextureCoordSet: a vertex's texture coordinates
// (u, v and two further components w, t) in eight slots, of which only uv0 is drawn.
#include <memory>
#include <string>

#include "runtime/Object.h"

namespace calvane::geometry {

class TextureCoord;
class TextureCoordSet;
using TextureCoordPtr = std::shared_ptr<TextureCoord>;
using TextureCoordSetPtr = std::shared_ptr<TextureCoordSet>;

class TextureCoord : public rt::Object {
 public:
  explicit TextureCoord(double u = 0, double v = 0, double w = 0, double t = 0)
      : u(u), v(v), w(w), t(t) {}
  static TextureCoordPtr create(double u = 0, double v = 0, double w = 0, double t = 0) {
    return std::make_shared<TextureCoord>(u, v, w, t);
  }

  double u, v, w, t;

  virtual TextureCoordPtr clone() const;
  virtual TextureCoord& set(double u, double v, double w, double t);
  virtual TextureCoord& set_uv(double u, double v);
  virtual std::string toString() const;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();
};

class TextureCoordSet : public rt::Object {
 public:
  TextureCoordSet();
  static TextureCoordSetPtr create() { return std::make_shared<TextureCoordSet>(); }

  TextureCoordPtr uv0, uv1, uv2, uv3, uv4, uv5, uv6, uv7;

  virtual TextureCoordSetPtr clone() const;

  // Slot i (0 to 7) as a member pointer, for walks over all eight.
  static TextureCoordPtr TextureCoordSet::*slot(int i);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();
};

}  // namespace calvane::geometry
