#pragma once
// The engine's shape factory, published as Vesk::draw: one operation per kind of shape, each
// taking an options record and returning a new geometry that is already in a batcher and drawn
// from the next frame. The factory keeps nothing it returns; the caller drops the geometry
// when it is no longer wanted (or builds it `immediate`).
//
// Every operation but `text` writes its default `id` into the caller's record when the record
// has none, and each writes the renderer's default batcher under `batcher` when it names none,
// so a record used twice keeps what the first call stored. A null record counts as an empty
// one (except for `line`, which needs its two points).
#include <memory>

#include "renderer/geometry/Geometry.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace calvane::geometry {
class LineGeometry;
class RectangleGeometry;
class QuadGeometry;
class RingGeometry;
class CircleGeometry;
class ArcGeometry;
class TextGeometry;
class PlaneGeometry;
}  // namespace calvane::geometry

namespace vesk {

class Core;

class Draw : public rt::Object {
 public:
  explicit Draw(Core* core = nullptr) : core(core) {}

  // The core that made the factory; it owns the factory, so the link is not owning.
  Core* core;

  // Raises std::invalid_argument "draw.line requires p0:Vector, and p1:Vector" when either
  // point is missing, before the record is touched.
  virtual std::shared_ptr<calvane::geometry::LineGeometry> line(const rt::RecordPtr& options);
  // The outline of a rectangle.
  virtual std::shared_ptr<calvane::geometry::RectangleGeometry> rectangle(
      const rt::RecordPtr& options);
  // A filled quad.
  virtual std::shared_ptr<calvane::geometry::QuadGeometry> box(const rt::RecordPtr& options);
  virtual std::shared_ptr<calvane::geometry::RingGeometry> ring(const rt::RecordPtr& options);
  virtual std::shared_ptr<calvane::geometry::CircleGeometry> circle(const rt::RecordPtr& options);
  virtual std::shared_ptr<calvane::geometry::ArcGeometry> arc(const rt::RecordPtr& options);
  // A regular polygon centred on (x, y) with radius r (default 64), `sides` corners (default 3)
  // turned by `angle` degrees: an outline of line segments, or with `solid` a triangle fan.
  // Fewer than 3 sides give a geometry without vertices.
  virtual calvane::geometry::GeometryPtr ngon(const rt::RecordPtr& options);
  // A quad showing `texture` (or its `uv` rectangle, in texture pixels); sized to the texture
  // unless `size` or `w`/`h` say otherwise, placed by `pos` unless `x`/`y` say otherwise.
  virtual std::shared_ptr<calvane::geometry::QuadGeometry> texture(const rt::RecordPtr& options);
  virtual std::shared_ptr<calvane::geometry::TextGeometry> text(const rt::RecordPtr& options);
  virtual std::shared_ptr<calvane::geometry::PlaneGeometry> plane(const rt::RecordPtr& options);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();

 private:
  // The record to build from, with the default id (unless `id` is null) and batcher written in.
  static rt::RecordPtr prepared(const rt::RecordPtr& options, const char* id);
};

using DrawPtr = std::shared_ptr<Draw>;

}  // namespace vesk
