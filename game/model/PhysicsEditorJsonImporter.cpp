/*
 * Reads one body's outline from a cached polygon JSON resource found through
 * ParcelManager::findJson and flattens the number pairs in every fixture's "shape" into vectors.
 * LoadGeometryFromJson calls LoadVerticesFromJson and turns each vector into a PolygonImporter
 * corner, so both functions fail in the same way when the resource is absent. classInfo exposes
 * both functions by name, taking the id and the body as the first two arguments, converted to
 * strings.
 */
#include "game/model/PhysicsEditorJsonImporter.h"

#include <stdexcept>

#include "engine/resources/JSONResource.h"
#include "game/model/ParcelManager.h"
#include "game/model/PolygonImporter.h"
#include "renderer/core/RenderConstants.h"

namespace importers {

namespace {
// A non-number entry reads as 0, so a shape like [3, "a"] yields the corner (3, 0) instead of
// being skipped.
double number_at(const rt::Array& list, size_t i) {
  return list[i].is_number() ? list[i].as_number() : 0;
}
}  // namespace

std::vector<calvane::VectorPtr> PhysicsEditorJsonImporter::LoadVerticesFromJson(
    const std::string& id, const std::string& body) {
  std::vector<calvane::VectorPtr> result;
  const auto resource = ParcelManager::findJson(id);
  // Only a missing resource or a missing asset throws. A loaded file whose top level is not an
  // object, or that lacks the body, returns an empty list without an error.
  if (!resource || !resource->asset) throw std::runtime_error("Could not find polygon JSON " + id);
  const rt::Value& parsed = resource->asset->json;
  if (!parsed.is_record()) return result;
  const rt::Value fixtures = parsed.as_record()->get(body);
  if (!fixtures.is_array()) return result;
  for (const rt::Value& fixture : *fixtures.as_array()) {
    // Fixtures that are not objects, or that have no array "shape", are skipped while the others
    // still add their corners. The corners of all fixtures run together in one list:
    // [{shape:[0,0,1,0]}, {shape:[1,1]}] gives (0,0), (1,0), (1,1).
    if (!fixture.is_record()) continue;
    const rt::Value shape = fixture.as_record()->get("shape");
    if (!shape.is_array()) continue;
    const rt::Array& numbers = *shape.as_array();
    // An odd last number has no partner and is left out.
    for (size_t j = 0; j + 1 < numbers.size(); j += 2)
      result.push_back(calvane::Vector::create(number_at(numbers, j), number_at(numbers, j + 1)));
  }
  return result;
}

calvane::geometry::GeometryPtr PhysicsEditorJsonImporter::LoadGeometryFromJson(
    const std::string& id, const std::string& body) {
  // Each call makes a new geometry. An empty vertex list leaves it with no vertices and does not
  // raise an error.
  auto geometry = calvane::geometry::Geometry::create(
      rt::Record::make({{"primitive_type", calvane::PrimitiveType::line_loop}, {"depth", 102}}));
  for (const calvane::VectorPtr& v : LoadVerticesFromJson(id, body))
    geometry->add(utility::PolygonImporter::corner(v->x, v->y));
  return geometry;
}

const rt::TypeInfo& PhysicsEditorJsonImporter::classInfo() {
  // Both bindings use this helper: argument 0 is the resource id and argument 1 is the body name.
  auto args = [](const rt::Args& a) {
    return std::pair(rt::Convert<std::string>::from(rt::arg(a, 0)),
                     rt::Convert<std::string>::from(rt::arg(a, 1)));
  };
  static const rt::TypeInfo info =
      rt::TypeBuilder<PhysicsEditorJsonImporter>("importers.PhysicsEditorJsonImporter")
          .static_fn("LoadVerticesFromJson",
                     [args](const rt::Args& a) {
                       auto [id, body] = args(a);
                       rt::Array out;
                       // Each vector becomes one array element, in corner order.
                       for (const auto& v : LoadVerticesFromJson(id, body)) out.emplace_back(v);
                       return rt::Value::array(std::move(out));
                     })
          .static_fn("LoadGeometryFromJson",
                     [args](const rt::Args& a) {
                       auto [id, body] = args(a);
                       return rt::Value(LoadGeometryFromJson(id, body));
                     })
          .build();
  return info;
}

}  // namespace importers
