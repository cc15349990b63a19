#pragma once
// calvane::Shader: a GLSL program built from a vertex and a fragment source with fixed
// attribute indices, plus a table of named uniform values sent each time it is applied.
// A resource of kind shader: the cache reloads it from its two source ids ("default" and
// "textured" name the built-in sources).
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/gl/GLObject.h"
#include "renderer/core/Uniform.h"
#include "renderer/resource/Resource.h"
#include "runtime/Value.h"

namespace calvane {

class Shader;
using ShaderPtr = std::shared_ptr<Shader>;
using GLShaderPtr = std::shared_ptr<zerv::modules::opengl::native::GLShader>;
using GLProgramPtr = std::shared_ptr<zerv::modules::opengl::native::GLProgram>;

class Shader : public vesk::resource::Resource {
 public:
  static constexpr int32_t VERTEX_SHADER = 35633;
  static constexpr int32_t FRAGMENT_SHADER = 35632;

  // Options: id, vert_id, frag_id (and system). Nothing is compiled. Prefer `create`.
  explicit Shader(const rt::RecordPtr& options);
  static ShaderPtr create(const rt::RecordPtr& options);

  std::string log;
  std::optional<std::string> vert_source;
  std::optional<std::string> frag_source;
  std::string vert_id;
  std::string frag_id;
  GLShaderPtr vert_shader;
  GLShaderPtr frag_shader;
  GLProgramPtr program;
  int32_t vert_attribute = 0;
  int32_t tcoord_attribute = 1;
  int32_t color_attribute = 2;
  int32_t normal_attribute = 3;
  // Uniform locations: null until a link succeeds.
  rt::Value projectionmatrix_attribute;
  rt::Value modelviewmatrix_attribute;
  // The sampler locations of "tex0" ... "tex7" ("tex0_attribute" ... by name).
  std::array<rt::Value, 8> tex_attribute;
  std::map<std::string, UniformPtr> uniforms;
  std::map<std::string, std::shared_ptr<Texture>> uniform_textures;

  virtual void activate();
  virtual void deactivate();
  virtual ShaderPtr clone(const std::string& new_id);
  // With no program (never linked, or failed) these do nothing.
  virtual void set_int(const std::string& name, int32_t value);
  virtual void set_float(const std::string& name, double value);
  virtual void set_vector2(const std::string& name, const VectorPtr& value);
  virtual void set_vector3(const std::string& name, const VectorPtr& value);
  virtual void set_vector4(const std::string& name, const VectorPtr& value);
  virtual void set_matrix4(const std::string& name, const MatrixPtr& value);
  virtual void set_color(const std::string& name, const ColorPtr& value);
  virtual void set_texture(const std::string& name, const std::shared_ptr<Texture>& value);
  virtual std::string format_log(const std::string& text) const;
  // A missing source compiles as empty text, with a line in `log` saying so.
  virtual GLShaderPtr compile(int32_t type, const std::optional<std::string>& source);
  virtual void link();
  virtual bool from_string(const std::optional<std::string>& vert,
                           const std::optional<std::string>& frag);
  // Takes the two texts now and builds the program from them (as `from_string`) when the
  // shader is first used: made current, given a uniform, asked for a location, or `build`
  // called. Compiling costs the driver tens of milliseconds; a program starting up has better
  // things to do with them than build shaders its first frames never draw with.
  virtual void from_string_on_first_use(const std::optional<std::string>& vert,
                                        const std::optional<std::string>& frag);
  // Builds the program waiting for its first use, if any; true when a program exists.
  virtual bool build();
  // Whether the program waits for its first use.
  bool build_pending() const { return _build_pending; }
  virtual void apply_uniforms();
  // GL's location of the name in `program`; null with no program.
  virtual rt::Value location(const std::string& name);
  virtual void apply_int(const rt::Value& location, int32_t value);
  virtual void apply_float(const rt::Value& location, double value);
  virtual void apply_vec2(const rt::Value& location, const Vector& value);
  virtual void apply_vec3(const rt::Value& location, const Vector& value);
  virtual void apply_vec4(const rt::Value& location, const Vector& value);
  virtual void apply_mat4(const rt::Value& location, const Matrix& value);
  virtual void apply_color(const rt::Value& location, const Color& value);
  virtual void apply_texture(const rt::Value& location, Texture& value);
  virtual void add_log(const std::string& text);

  zerv::api::PromisePtr reload() override;
  void clear() override;
  std::string toString() const override;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();

 private:
  bool _build_pending = false;
  void set_uniform(const std::string& name, int32_t type, UniformValue value);
};

}  // namespace calvane
