/*
 * Turns outline data into red vertices and appends them to a geometry the caller supplies.
 * loadToGeometry reads an outline text resource through ParcelManager::findText and parses it as
 * JSON, polygonsToGeometry scales vectors it is given, and createRectanglePolygon adds four
 * corners. Every vertex is made by corner, so the colour is set in one place. classInfo binds the
 * three functions by name; its helpers demand a geometry argument and treat a missing scale as (1,
 * 1).
 */
#include "game/model/PolygonImporter.h"

#include <stdexcept>

#include "engine/resources/TextResource.h"
#include "game/model/ParcelManager.h"
#include "renderer/math/Color.h"
#include "runtime/Json.h"

namespace utility {

namespace {

// A point that is not an object, or a member that is not a number, reads as 0, so {"x": 5} becomes
// (5, 0) before scaling.
double member(const rt::Value& record, const char* name) {
  if (!record.is_record()) return 0;
  const rt::Value v = record.as_record()->get(name);
  return v.is_number() ? v.as_number() : 0;
}

calvane::geometry::Geometry& geometry_arg(const rt::Args& a, size_t i) {
  auto g = rt::arg(a, i).object_as<calvane::geometry::Geometry>();
  // A missing or wrongly typed geometry argument throws invalid_argument before any vertex is
  // added.
  if (!g) throw std::invalid_argument("PolygonImporter: a geometry is required");
  return *g;
}

calvane::VectorPtr scale_arg(const rt::Args& a, size_t i) {
  auto s = rt::arg(a, i).object_as<calvane::Vector>();
  // Any value that is not a vector means the scale (1, 1).
  return s ? s : calvane::Vector::create(1, 1);
}

rt::Value vectors_value(const std::vector<calvane::VectorPtr>& list) {
  rt::Array out;
  for (const auto& v : list) out.emplace_back(v);
  return rt::Value::array(std::move(out));
}

}  // namespace

calvane::geometry::VertexPtr PolygonImporter::corner(double x, double y) {
  return calvane::geometry::Vertex::create(calvane::Vector::create(x, y),
                                           calvane::Color::create(1, 0, 0, 1));
}

std::vector<calvane::VectorPtr> PolygonImporter::loadToGeometry(
    calvane::geometry::Geometry& geometry, const std::string& id, const calvane::Vector& scale) {
  std::vector<calvane::VectorPtr> result;
  const auto text = ParcelManager::findText(id);
  // No resource, no asset and no text all raise the same error, which names the id.
  if (!text || !text->asset || !text->asset->text)
    throw std::runtime_error("Could not find polygon file " + id);
  rt::Value parsed;
  try {
    // A parse failure is thrown again as runtime_error, which keeps the parser's message. Callers
    // therefore catch one error type for both missing and malformed files.
    parsed = rt::json_parse(*text->asset->text);
  } catch (const rt::JsonError& e) {
    throw std::runtime_error("Polygon file " + id + " is not JSON: " + e.what());
  }
  // Valid JSON that is not an array, such as an object, returns an empty list and leaves the
  // geometry untouched.
  if (!parsed.is_array()) return result;
  // The corners and the vertices take the same scale, as polygonsToGeometry's do.
  for (const rt::Value& point : *parsed.as_array()) {
    // The scale is applied before both uses: with scale (2, 3), the point {x: 1, y: 4} is both
    // returned and added as (2, 12).
    const double x = member(point, "x") * scale.x, y = member(point, "y") * scale.y;
    result.push_back(calvane::Vector::create(x, y));
    geometry.add(corner(x, y));
  }
  return result;
}

void PolygonImporter::polygonsToGeometry(calvane::geometry::Geometry& geometry,
                                         const std::vector<calvane::VectorPtr>& corners,
                                         const calvane::Vector& scale) {
  const size_t count = corners.size();
  // Corners are added in list order and nothing is returned. Every entry must be non-null; the
  // by-name binding below keeps only vector entries, so script callers meet this rule.
  for (size_t i = 0; i < count; ++i)
    geometry.add(corner(corners[i]->x * scale.x, corners[i]->y * scale.y));
}

void PolygonImporter::createRectanglePolygon(double x, double y, double width, double height,
                                             calvane::geometry::Geometry& geometry) {
  // The corners go in order around the rectangle: (0, 0, 2, 1) gives (0,0), (2,0), (2,1), (0,1).
  geometry.add(corner(x, y));
  geometry.add(corner(x + width, y));
  geometry.add(corner(x + width, y + height));
  geometry.add(corner(x, y + height));
}

const rt::TypeInfo& PolygonImporter::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<PolygonImporter>("utility.PolygonImporter")
          .static_fn("loadToGeometry",
                     [](const rt::Args& a) {
                       return vectors_value(loadToGeometry(
                           geometry_arg(a, 0), rt::Convert<std::string>::from(rt::arg(a, 1)),
                           *scale_arg(a, 2)));
                     })
          .static_fn("polygonsToGeometry",
                     [](const rt::Args& a) {
                       std::vector<calvane::VectorPtr> corners;
                       // A second argument that is not an array leaves the list empty, so nothing
                       // is added.
                       if (rt::arg(a, 1).is_array())
                         for (const rt::Value& v : *rt::arg(a, 1).as_array())
                           if (auto p = v.object_as<calvane::Vector>()) corners.push_back(p);
                       polygonsToGeometry(geometry_arg(a, 0), corners, *scale_arg(a, 2));
                     })
          .static_fn("createRectanglePolygon",
                     [](const rt::Args& a) {
                       auto n = [&a](size_t i) { return rt::arg(a, i).to_number(); };
                       // The arguments are x, y, width and height as numbers, followed by the
                       // geometry as the fifth.
                       createRectanglePolygon(n(0), n(1), n(2), n(3), geometry_arg(a, 4));
                     })
          .build();
  return info;
}

}  // namespace utility
