#pragma once
// Polygon JSON of a physics-shape editor: an object of bodies, each an array of fixtures whose
// "shape" is a flat list x0, y0, x1, y1, ...
#include <string>
#include <vector>

#include "renderer/geometry/Geometry.h"
#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

namespace importers {

class PhysicsEditorJsonImporter {
 public:
  static const rt::TypeInfo& classInfo();

  PhysicsEditorJsonImporter() = delete;

  // The corners of every fixture of the body, in order (none when the body is not in the file).
  // A file that is not loaded raises an error naming it.
  static std::vector<calvane::VectorPtr> LoadVerticesFromJson(const std::string& id,
                                                              const std::string& body);
  // A new line-loop geometry at depth 102 with one red vertex per corner.
  static calvane::geometry::GeometryPtr LoadGeometryFromJson(const std::string& id,
                                                             const std::string& body);
};

}  // namespace importers
