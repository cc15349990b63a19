/*
 * Adds the renderer's type tables to the class registry in five batches. First come the maths and
 * spatial types with the colour models, then the render state with its primitive and blend tables
 * and the balanced tree. After those come the GPU resources, then the batching and geometry core,
 * and last the concrete geometry shapes.
 */
#include "renderer/RegisterTypes.h"

#include "renderer/core/BatchGroup.h"
#include "renderer/core/BatchState.h"
#include "renderer/core/Batcher.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/core/RenderConstants.h"
#include "renderer/core/RenderState.h"
#include "renderer/core/RenderPath.h"
#include "renderer/core/RenderTexture.h"
#include "renderer/core/Renderer.h"
#include "renderer/core/RendererStats.h"
#include "renderer/core/Rendering.h"
#include "renderer/core/Shader.h"
#include "renderer/core/Texture.h"
#include "renderer/core/Uniform.h"
#include "renderer/geometry/ArcGeometry.h"
#include "renderer/geometry/CircleGeometry.h"
#include "renderer/geometry/CompositeGeometry.h"
#include "renderer/geometry/Geometry.h"
#include "renderer/geometry/GeometryKey.h"
#include "renderer/geometry/GeometryState.h"
#include "renderer/geometry/LineGeometry.h"
#include "renderer/geometry/PlaneGeometry.h"
#include "renderer/geometry/QuadGeometry.h"
#include "renderer/geometry/QuadPackGeometry.h"
#include "renderer/geometry/RectangleGeometry.h"
#include "renderer/geometry/RingGeometry.h"
#include "renderer/geometry/TextGeometry.h"
#include "renderer/geometry/TextureCoord.h"
#include "renderer/geometry/UVMappedGeometry.h"
#include "renderer/geometry/Vertex.h"
#include "renderer/math/Circle.h"
#include "renderer/math/Color.h"
#include "renderer/math/ColorHSL.h"
#include "renderer/math/ColorHSV.h"
#include "renderer/math/ComponentOrder.h"
#include "renderer/math/Matrix.h"
#include "renderer/math/MatrixTransform.h"
#include "renderer/math/Quaternion.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vec.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Camera.h"
#include "renderer/spatial/EnumValue.h"
#include "renderer/spatial/Identified.h"
#include "renderer/spatial/Ray.h"
#include "renderer/spatial/Spatial.h"
#include "renderer/spatial/Transform.h"
#include "renderer/structural/BalancedBST.h"
#include "runtime/Reflect.h"

namespace calvane {

// Each batch is an initializer_list of pointers to the static tables, because a reference cannot
// be a list element; each pointer is dereferenced back into a reference for add.
void register_types() {
  // This is the same registry instance the platform's own types go into, so renderer and platform
  // classes share one by-name table.
  auto& registry = rt::ClassRegistry::instance();
  // Two of these tables come from free functions, projection_type_info and fov_type_info, rather
  // than from a class's info().
  for (const rt::TypeInfo* info :
       {&Vector::info(), &Vec::info(), &ComponentOrder::info(), &Quaternion::info(),
        &Matrix::info(), &MatrixTransform::info(), &Rectangle::info(), &Circle::info(),
        &Identified::info(), &Spatial::info(), &Transform::info(), &Camera::info(), &Ray::info(),
        &projection_type_info(), &fov_type_info(), &Color::info(), &ColorHSV::info(),
        &ColorHSL::info()})
    registry.add(*info);
  // ValueBST is the one entry from the vesk::structural namespace; the others here belong to
  // calvane.
  for (const rt::TypeInfo* info : {&RenderState::info(), &PrimitiveType::info(), &BlendMode::info(),
                                   &BlendEquation::info(), &vesk::structural::ValueBST::info()})
    registry.add(*info);
  // The resource classes expose their table through type_table() instead of info(). The loop does
  // not care, since both return a TypeInfo reference.
  for (const rt::TypeInfo* info :
       {&Texture::type_table(), &RenderTexture::type_table(), &Shader::type_table(),
        &Uniform::type_table(), &BitmapFont::type_table()})
    registry.add(*info);
  // Tables are added in list order. CompositeGeometry closes the core batch, ahead of the shapes
  // that follow.
  for (const rt::TypeInfo* info :
       {&Renderer::info(), &RenderPath::info(), &RendererStats::info(), &utils::Rendering::info(),
        &Batcher::info(), &BatchState::info(), &BatchGroup::info(), &geometry::Geometry::info(),
        &geometry::GeometryState::info(), &geometry::GeometryKey::info(), &geometry::Vertex::info(),
        &geometry::TextureCoord::info(), &geometry::TextureCoordSet::info(),
        &geometry::CompositeGeometry::info()})
    registry.add(*info);
  using namespace geometry;
  // The using-directive lets the shapes go unqualified. PackedQuad is registered alongside
  // QuadPackGeometry, and TextGeometry comes last.
  for (const rt::TypeInfo* info :
       {&UVMappedGeometry::info(), &QuadGeometry::info(), &PackedQuad::info(),
        &QuadPackGeometry::info(), &PlaneGeometry::info(), &LineGeometry::info(),
        &RectangleGeometry::info(), &CircleGeometry::info(), &RingGeometry::info(),
        &ArcGeometry::info(), &TextGeometry::info()})
    registry.add(*info);
}

}  // namespace calvane
