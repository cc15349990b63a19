/*
 * Ties the renderer's constant values to the GL enums at compile time and exposes each constant
 * set to the scripting runtime. Each set becomes a type whose static functions return the values.
 * Every info function builds its table on its first call and returns that same object afterwards.
 */
#include "renderer/core/RenderConstants.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/gl/GL_FFI.h"

namespace calvane {

namespace {

using GL = zerv::modules::opengl::native::GL_FFI;

// The build fails if any primitive type differs from the GL enum of the same name, which is what
// lets the values go to GL unchanged.
static_assert(PrimitiveType::points == GL::POINTS && PrimitiveType::lines == GL::LINES &&
              PrimitiveType::line_loop == GL::LINE_LOOP &&
              PrimitiveType::line_strip == GL::LINE_STRIP &&
              PrimitiveType::triangles == GL::TRIANGLES &&
              PrimitiveType::triangle_strip == GL::TRIANGLE_STRIP &&
              PrimitiveType::triangle_fan == GL::TRIANGLE_FAN);
// Same compile-time check for each blend factor.
static_assert(BlendMode::zero == GL::ZERO && BlendMode::one == GL::ONE &&
              BlendMode::src_color == GL::SRC_COLOR &&
              BlendMode::one_minus_src_color == GL::ONE_MINUS_SRC_COLOR &&
              BlendMode::src_alpha == GL::SRC_ALPHA &&
              BlendMode::one_minus_src_alpha == GL::ONE_MINUS_SRC_ALPHA &&
              BlendMode::dst_alpha == GL::DST_ALPHA &&
              BlendMode::one_minus_dst_alpha == GL::ONE_MINUS_DST_ALPHA &&
              BlendMode::dst_color == GL::DST_COLOR &&
              BlendMode::one_minus_dst_color == GL::ONE_MINUS_DST_COLOR &&
              BlendMode::src_alpha_saturate == GL::SRC_ALPHA_SATURATE);
// Same compile-time check for the blend equations.
static_assert(BlendEquation::add == GL::FUNC_ADD && BlendEquation::subtract == GL::FUNC_SUBTRACT &&
              BlendEquation::reverse_subtract == GL::FUNC_REVERSE_SUBTRACT);

// A constant set by name: each constant a static answering its value, registered under the
// batcher's module as the GL handle types are under theirs.
rt::TypeInfo constant_table(const std::string& name,
                            std::vector<std::pair<const char*, int32_t>> constants) {
  // The type name comes from the set name: "BlendMode" gives calvane._Batcher.BlendMode_Impl_.
  rt::TypeBuilder<rt::Object> b("calvane._Batcher." + name + "_Impl_");
  for (const auto& [n, v] : constants) {
    // Each lambda captures its own copy of the value, so it does not depend on the constants list,
    // which is gone once build returns.
    b.static_fn(n, [v = v](const rt::Args&) { return rt::Value(v); });
  }
  return b.build();
}

}  // namespace

const rt::TypeInfo& PrimitiveType::info() {
  // unknown has no GL counterpart; it is exposed here but not checked by the assertions above.
  static const rt::TypeInfo table =
      constant_table("PrimitiveType", {{"unknown", unknown},
                                       {"line_strip", line_strip},
                                       {"line_loop", line_loop},
                                       {"lines", lines},
                                       {"triangle_strip", triangle_strip},
                                       {"triangles", triangles},
                                       {"triangle_fan", triangle_fan},
                                       {"points", points}});
  return table;
}

const rt::TypeInfo& BlendMode::info() {
  static const rt::TypeInfo table =
      constant_table("BlendMode", {{"zero", zero},
                                   {"one", one},
                                   {"src_color", src_color},
                                   {"one_minus_src_color", one_minus_src_color},
                                   {"src_alpha", src_alpha},
                                   {"one_minus_src_alpha", one_minus_src_alpha},
                                   {"dst_alpha", dst_alpha},
                                   {"one_minus_dst_alpha", one_minus_dst_alpha},
                                   {"dst_color", dst_color},
                                   {"one_minus_dst_color", one_minus_dst_color},
                                   {"src_alpha_saturate", src_alpha_saturate}});
  return table;
}

const rt::TypeInfo& BlendEquation::info() {
  static const rt::TypeInfo table = constant_table(
      "BlendEquation",
      {{"add", add}, {"subtract", subtract}, {"reverse_subtract", reverse_subtract}});
  return table;
}

}  // namespace calvane
