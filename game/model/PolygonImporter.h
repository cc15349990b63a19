#pragma once
// Hit outlines into geometries: the outline files of assets/polygons (one JSON array of corners
// with "x" and "y"), point lists and rectangles built in code. Each corner becomes one red
// vertex, in order; nothing else of the geometry changes.
#include <string>
#include <vector>

#include "renderer/geometry/Geometry.h"
#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

namespace utility {

class PolygonImporter {
 public:
  static const rt::TypeInfo& classInfo();

  PolygonImporter() = delete;

  // Adds the corners of the loaded outline file `id` to the geometry, scaled, and returns them.
  // A file that is not loaded, or not JSON, raises an error naming it; one that is not an array
  // adds nothing.
  static std::vector<calvane::VectorPtr> loadToGeometry(calvane::geometry::Geometry& geometry,
                                                        const std::string& id,
                                                        const calvane::Vector& scale);
  static void polygonsToGeometry(calvane::geometry::Geometry& geometry,
                                 const std::vector<calvane::VectorPtr>& corners,
                                 const calvane::Vector& scale);
  static void createRectanglePolygon(double x, double y, double width, double height,
                                     calvane::geometry::Geometry& geometry);

  // One red vertex at (x, y).
  static calvane::geometry::VertexPtr corner(double x, double y);
};

}  // namespace utility
