#pragma once
// calvane::geometry::LineGeometry: one segment from p0 to p1 with a colour at each end.
#include <memory>

#include "renderer/geometry/Geometry.h"

namespace calvane::geometry {

class LineGeometry;
using LineGeometryPtr = std::shared_ptr<LineGeometry>;

class LineGeometry : public Geometry {
 public:
  // Options: the geometry's, plus p0, p1, color, color0, color1, immediate. The colour
  // defaults are written back into the record.
  static LineGeometryPtr create(const rt::RecordPtr& options = nullptr) {
    return Geometry::create<LineGeometry>(options);
  }

  VectorPtr p0;
  VectorPtr p1;

  void init(const rt::RecordPtr& options) override;

  // Moves the end's vertex to the point (copying it) and keeps the point.
  virtual VectorPtr set_p0(VectorPtr point);
  virtual VectorPtr set_p1(VectorPtr point);
  // Rebuilds both vertices from the record's p0, p1, color0, color1 and immediate; a missing
  // point counts as the origin.
  virtual void set(const rt::RecordPtr& options);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();

 private:
  VectorPtr set_end(size_t index, VectorPtr point);
};

}  // namespace calvane::geometry
