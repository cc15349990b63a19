/*
 * Builds a GLSL program from two source texts and feeds it named uniform values. Sources arrive
 * through from_string (built at once), from_string_on_first_use (built later by build, which
 * activate, the setters and location call first), or reload, which takes built-in texts for known
 * ids and loads the rest through the asset service. build compiles both stages, then link binds
 * the fixed attribute indices, links, makes the program current and caches the matrix and sampler
 * locations. The setters record values in `uniforms`; apply_uniforms sends them to GL and needs
 * the program current. Compile and link failures go into `log` instead of throwing.
 */
#include "renderer/core/Shader.h"

#include "platform/api/ExceptionValue.h"
#include "platform/assets/AssetText.h"
#include "platform/gl/GL_FFI.h"
#include "platform/types/Error.h"
#include "renderer/core/BuiltinResources.h"
#include "renderer/core/CodePoints.h"
#include "renderer/core/RenderState.h"
#include "renderer/core/RendererHooks.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Color.h"
#include "renderer/math/Error.h"
#include "renderer/math/Matrix.h"
#include "renderer/math/Vector.h"
#include "runtime/Json.h"
#include "runtime/Reflect.h"

namespace calvane {

using zerv::api::Promise;
using zerv::api::PromisePtr;
using zerv::modules::opengl::native::GL_FFI;

namespace {

// Parameter names queried after compiling and linking; a nonzero answer is treated as success.
constexpr int32_t COMPILE_STATUS = 35713;
constexpr int32_t LINK_STATUS = 35714;

// Writes resource_type into the given options record before the base constructor reads it, so
// every Shader reaches Resource as a shader whatever the caller passed.
const rt::RecordPtr& shader_typed(const rt::RecordPtr& options) {
  options->set("resource_type", vesk::ResourceType::shader);
  return options;
}

std::string string_option(const rt::RecordPtr& options, const char* name) {
  rt::Value v = options->get(name);
  return v.is_string() ? v.as_string() : std::string();
}

bool blank(char c) {
  return c == ' ' || (c >= 9 && c <= 13);
}

// Strips whitespace from both ends; an all-blank line becomes an empty string, which format_log
// then drops.
std::string trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && blank(s[b])) ++b;
  while (e > b && blank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// A rejection reason as readable text.
std::string reason_text(const rt::Value& reason) {
  // Strings are used as they are; an exception value gives what() when it wraps a std::exception,
  // otherwise its toString; anything else is shown as JSON.
  if (reason.is_string()) return reason.as_string();
  if (auto e = zerv::api::ExceptionValue::of(reason)) {
    if (auto std_error = e->as<std::exception>()) return std_error->what();
    return e->toString();
  }
  return rt::json_stringify(reason);
}

// The built-in source a source id names ("default" and, for fragments, "textured").
std::optional<std::string> builtin_source(int32_t stage, const std::string& source_id) {
  // Any other stage and id pair gives nullopt, which makes reload fetch that id through the asset
  // service; a vertex id of textured is not built in.
  if (stage == Shader::VERTEX_SHADER && source_id == "default")
    return BuiltinResources::text("default.vert.glsl");
  if (stage == Shader::FRAGMENT_SHADER && source_id == "default")
    return BuiltinResources::text("default.frag.glsl");
  if (stage == Shader::FRAGMENT_SHADER && source_id == "textured")
    return BuiltinResources::text("default.frag.textured.glsl");
  return std::nullopt;
}

// The object argument 1 of a by-name call; a missing one is refused by name.
template <class T>
T& object(const rt::Args& a, const char* operation) {
  // Index 1 is the second by-name argument, hence argument 2 in the message; a null or wrong-kind
  // object throws instead of reaching the apply_* call.
  auto o = rt::arg(a, 1).object_as<T>();
  if (!o) throw Error(std::string("Shader.") + operation + ": argument 2 is of the wrong kind");
  return *o;
}

}  // namespace

Shader::Shader(const rt::RecordPtr& options) : Resource(shader_typed(options)) {
  frag_id = string_option(options, "frag_id");
  vert_id = string_option(options, "vert_id");
}

ShaderPtr Shader::create(const rt::RecordPtr& options) {
  return Resource::create<Shader>(options);
}

// build runs first so a pending program exists before being made current; if it fails, whatever
// program was current stays bound. Going through the state cache when present keeps its record of
// the current program matching GL.
void Shader::activate() {
  build();
  if (!program) return;
  if (auto state = RendererHooks::current_state())
    state->useProgram(program);
  else
    GL_FFI::useProgram(program);
}

void Shader::deactivate() {
  if (auto state = RendererHooks::current_state())
    state->useProgram(nullptr);
  else
    GL_FFI::useProgram(nullptr);
}

ShaderPtr Shader::clone(const std::string& new_id) {
  // The copy shares ids and source texts but no uniforms, and from_string builds it immediately
  // rather than on first use.
  auto s = create(rt::Record::make({{"id", new_id}, {"frag_id", frag_id}, {"vert_id", vert_id}}));
  s->from_string(vert_source, frag_source);
  return s;
}

void Shader::set_uniform(const std::string& name, int32_t kind, UniformValue value) {
  build();
  // Without a program there is nothing to look a location up in.
  if (!program || program->invalidated) return;
  // A name seen before keeps its first kind and stored location; only the value changes, so
  // set_float on a name first given by set_int is still sent through uniform1i.
  auto it = uniforms.find(name);
  if (it != uniforms.end()) {
    it->second->value = std::move(value);
    return;
  }
  // A new name gets its location now, from the current program; link later looks up every stored
  // location again.
  uniforms[name] = std::make_shared<Uniform>(name, std::move(value), kind, location(name));
}

void Shader::set_int(const std::string& name, int32_t value) {
  set_uniform(name, UniformType::int_, value);
}
void Shader::set_float(const std::string& name, double value) {
  set_uniform(name, UniformType::float_, value);
}
void Shader::set_vector2(const std::string& name, const VectorPtr& value) {
  set_uniform(name, UniformType::vector2, value);
}
void Shader::set_vector3(const std::string& name, const VectorPtr& value) {
  set_uniform(name, UniformType::vector3, value);
}
void Shader::set_vector4(const std::string& name, const VectorPtr& value) {
  set_uniform(name, UniformType::vector4, value);
}
void Shader::set_matrix4(const std::string& name, const MatrixPtr& value) {
  set_uniform(name, UniformType::matrix4, value);
}
void Shader::set_color(const std::string& name, const ColorPtr& value) {
  set_uniform(name, UniformType::color, value);
}
void Shader::set_texture(const std::string& name, const std::shared_ptr<Texture>& value) {
  // Checks the program itself so a failed shader keeps no texture in uniform_textures, which holds
  // the texture beside its uniform record.
  build();
  if (!program || program->invalidated) return;
  set_uniform(name, UniformType::texture, value);
  uniform_textures[name] = value;
}

std::string Shader::format_log(const std::string& text) const {
  // Example: lines "0:1: bad", "" and "  x " become "\t\t0:1: bad" and "\t\tx", joined by one
  // newline with none trailing.
  std::string out;
  for (std::string_view piece : split_text(text, '\n')) {
    std::string line = trimmed(std::string(piece));
    if (line.empty()) continue;
    if (!out.empty()) out += "\n";
    out += "\t\t" + line;
  }
  return out;
}

GLShaderPtr Shader::compile(int32_t type, const std::optional<std::string>& source) {
  bool fragment = type == FRAGMENT_SHADER;
  const std::string& source_id = fragment ? frag_id : vert_id;
  if (!source)
    add_log("\tShader `" + id + "` has no " + (fragment ? "frag" : "vert") + " source (" +
            source_id + "): compiling it as empty\n");
  // A missing source still goes to GL, as empty text, so the outcome and its log come from the
  // driver itself.
  auto handle = GL_FFI::createShader(type);
  GL_FFI::shaderSource(handle, source.value_or(""));
  GL_FFI::compileShader(handle);
  std::string info = GL_FFI::getShaderInfoLog(handle);
  std::string report;
  // The formatted driver log is built for every compile but written to `log` only when compiling
  // fails; a successful compile's warnings are dropped.
  if (!info.empty())
    report = std::string("\n\t// start -- (") + (fragment ? "frag" : "vert") + " / " + source_id +
             ") compile log -- \n" + format_log(info) + "\n\t// end --\n";
  if (GL_FFI::getShaderParameter(handle, COMPILE_STATUS) != 0) return handle;
  add_log("\tFailed to compile shader `" + id + "`:\n");
  add_log(report);
  GL_FFI::deleteShader(handle);
  return nullptr;
}

void Shader::link() {
  program = GL_FFI::createProgram();
  // Attribute indices must be bound before linkProgram, since GL applies bindings at link time; by
  // default position, texture coordinate, color and normal take indices 0 to 3.
  GL_FFI::attachShader(program, vert_shader);
  GL_FFI::attachShader(program, frag_shader);
  GL_FFI::bindAttribLocation(program, vert_attribute, "vertexPosition");
  GL_FFI::bindAttribLocation(program, tcoord_attribute, "vertexTCoord");
  GL_FFI::bindAttribLocation(program, color_attribute, "vertexColor");
  GL_FFI::bindAttribLocation(program, normal_attribute, "vertexNormal");
  GL_FFI::linkProgram(program);
  if (GL_FFI::getProgramParameter(program, LINK_STATUS) != 0) {
    // Makes the freshly linked program current before its locations are read.
    activate();
    projectionmatrix_attribute = location("projectionMatrix");
    modelviewmatrix_attribute = location("modelViewMatrix");
    // Sampler names tex0 to tex7 are looked up whether or not the program uses them;
    // apply_uniforms sets only the locations that are not null.
    for (int n = 0; n < 8; ++n) tex_attribute[n] = location("tex" + std::to_string(n));
    // Locations belong to one program: records made for an earlier one are looked up again.
    for (auto& [name, uniform] : uniforms) uniform->location = location(name);
    return;
  }
  add_log("\tFailed to link shader program:");
  add_log(format_log(GL_FFI::getProgramInfoLog(program)));
  // Only the program is deleted and nulled; both compiled stages stay in vert_shader and
  // frag_shader, and build then reports false.
  GL_FFI::deleteProgram(program);
  program = nullptr;
}

bool Shader::from_string(const std::optional<std::string>& vert,
                         const std::optional<std::string>& frag) {
  // Compiles and links now; false when either stage fails to compile or the link fails, with
  // details in log.
  from_string_on_first_use(vert, frag);
  return build();
}

void Shader::from_string_on_first_use(const std::optional<std::string>& vert,
                                      const std::optional<std::string>& frag) {
  // Copied first: the texts may be this shader's own sources, which `clear` forgets.
  std::optional<std::string> vert_text = vert, frag_text = frag;
  // clear deletes earlier GL objects and resets the pending flag, so the flag is set again only
  // after the new texts are stored.
  clear();
  frag_source = std::move(frag_text);
  vert_source = std::move(vert_text);
  _build_pending = true;
}

bool Shader::build() {
  // With nothing pending this only reports whether a program exists, so repeated calls from
  // activate, the setters and location cost nothing.
  if (!_build_pending) return program != nullptr;
  // Cleared before compiling: a failed build is not retried on each later use, and link's own
  // calls into activate and location do not start another build.
  _build_pending = false;
  vert_shader = compile(VERTEX_SHADER, vert_source);
  // Both stages compile even when the first fails, so log carries each stage's errors.
  frag_shader = compile(FRAGMENT_SHADER, frag_source);
  if (!vert_shader || !frag_shader) return false;
  link();
  return program != nullptr;
}

void Shader::apply_uniforms() {
  // Sampler n is pointed at texture unit n. These uniform calls act on the current program, so
  // activate must run first.
  for (int n = 0; n < 8; ++n)
    if (!tex_attribute[n].is_null()) GL_FFI::uniform1i(tex_attribute[n], n);
  for (auto& [name, u] : uniforms) {
    const rt::Value& at = u->location;
    switch (u->type) {
      case UniformType::int_:
        apply_int(at, static_cast<int32_t>(u->number()));
        break;
      case UniformType::float_:
        apply_float(at, u->number());
        break;
      case UniformType::vector2:
      case UniformType::vector3:
      case UniformType::vector4:
        // A null pointer, or a value of another kind stored by a later setter for the same name,
        // is skipped rather than sent.
        if (auto v = std::get_if<VectorPtr>(&u->value); v && *v) {
          if (u->type == UniformType::vector2) apply_vec2(at, **v);
          if (u->type == UniformType::vector3) apply_vec3(at, **v);
          if (u->type == UniformType::vector4) apply_vec4(at, **v);
        }
        break;
      case UniformType::matrix4:
        if (auto m = std::get_if<MatrixPtr>(&u->value); m && *m) apply_mat4(at, **m);
        break;
      case UniformType::color:
        if (auto c = std::get_if<ColorPtr>(&u->value); c && *c) apply_color(at, **c);
        break;
      case UniformType::texture:
        if (auto t = std::get_if<std::shared_ptr<Texture>>(&u->value); t && *t)
          apply_texture(at, **t);
        break;
      default:
        break;
    }
  }
}

rt::Value Shader::location(const std::string& name) {
  build();
  if (!program || program->invalidated) return rt::Value();
  return GL_FFI::getUniformLocation(program, name);
}

void Shader::apply_int(const rt::Value& at, int32_t value) {
  GL_FFI::uniform1i(at, value);
}
void Shader::apply_float(const rt::Value& at, double value) {
  GL_FFI::uniform1f(at, value);
}
void Shader::apply_vec2(const rt::Value& at, const Vector& v) {
  GL_FFI::uniform2f(at, v.x, v.y);
}
void Shader::apply_vec3(const rt::Value& at, const Vector& v) {
  GL_FFI::uniform3f(at, v.x, v.y, v.z);
}
void Shader::apply_vec4(const rt::Value& at, const Vector& v) {
  GL_FFI::uniform4f(at, v.x, v.y, v.z, v.w);
}
void Shader::apply_mat4(const rt::Value& at, const Matrix& m) {
  GL_FFI::uniformMatrix4fv(at, false, m.float32array());
}
void Shader::apply_color(const rt::Value& at, const Color& c) {
  GL_FFI::uniform4f(at, c.r, c.g, c.b, c.a);
}
void Shader::apply_texture(const rt::Value& at, Texture& t) {
  GL_FFI::uniform1i(at, t.slot);
  t.bind();
}

void Shader::add_log(const std::string& text) {
  // Text is appended; neither clear nor build empties log, so messages from earlier builds stay
  // ahead of new ones.
  log += text;
}

PromisePtr Shader::reload() {
  clear();
  // Callbacks hold only a weak reference, so a shader dropped while its sources load is not kept
  // alive by them.
  std::weak_ptr<rt::Object> weak = weak_from_this();
  return run_load([weak](const std::function<void()>& loaded,
                         const std::function<void(const rt::Value&)>& failed) {
    auto self = std::static_pointer_cast<Shader>(weak.lock());
    auto fail = [failed](const std::string& message) {
      failed(
          zerv::api::ExceptionValue::from(zerv::types::Error(zerv::types::Error::error, message)));
    };
    // Built-in ids are filled at once; only ids left without text go to the asset service.
    self->frag_source = builtin_source(FRAGMENT_SHADER, self->frag_id);
    self->vert_source = builtin_source(VERTEX_SHADER, self->vert_id);
    // Seeded with a resolved promise so Promise::all always has an entry, even when both sources
    // are built in.
    std::vector<PromisePtr> list{Promise::resolve(rt::Value())};
    auto assets = RendererHooks::current_assets();
    for (auto [stage, source_id] :
         {std::pair{FRAGMENT_SHADER, self->frag_id}, std::pair{VERTEX_SHADER, self->vert_id}}) {
      auto& source = stage == FRAGMENT_SHADER ? self->frag_source : self->vert_source;
      if (source) continue;
      if (!assets) {
        // Without an asset service the missing source becomes a rejection, which ends in the error
        // handler below with this text as reason.
        list.push_back(Promise::reject(rt::Value("no asset service to load " + source_id)));
        continue;
      }
      auto load = zerv::system::assets::AssetText::load(assets, source_id);
      load->then(
          [weak, stage](const rt::Value& v) {
            auto s = std::static_pointer_cast<Shader>(weak.lock());
            auto text = v.object_as<zerv::system::assets::AssetText>();
            if (!s || !text) return;
            (stage == FRAGMENT_SHADER ? s->frag_source : s->vert_source) = text->text;
          },
          nullptr);
      list.push_back(load);
    }
    Promise::all(list)
        ->then(
            [weak, loaded, fail](const rt::Value&) {
              auto s = std::static_pointer_cast<Shader>(weak.lock());
              if (!s) return;
              // Builds immediately from the gathered sources; on failure the whole log, earlier
              // builds' messages included, goes into the rejection message.
              if (s->from_string(s->vert_source, s->frag_source)) return loaded();
              fail("`" + s->id + "` failed to create :\n\n" + s->log);
            },
            nullptr)
        ->error([weak, fail](const rt::Value& reason) {
          auto s = std::static_pointer_cast<Shader>(weak.lock());
          fail("`" + (s ? s->id : std::string()) + "` failed to create :\n\t\t" +
               reason_text(reason) + "\n");
        });
  });
}

void Shader::clear() {
  // Clearing the flag keeps a cleared shader from building until new sources arrive. Objects
  // already marked invalidated are not deleted again; the handles stay set, and uniforms and log
  // are kept.
  _build_pending = false;
  if (vert_shader && !vert_shader->invalidated) GL_FFI::deleteShader(vert_shader);
  if (frag_shader && !frag_shader->invalidated) GL_FFI::deleteShader(frag_shader);
  if (program && !program->invalidated) GL_FFI::deleteProgram(program);
  vert_source.reset();
  frag_source.reset();
}

std::string Shader::toString() const {
  // Example: id basic with vert_id default and frag_id textured gives "Shader(basic) vert:default
  // / frag: textured".
  return "Shader(" + id + ") vert:" + vert_id + " / frag: " + frag_id;
}

const rt::TypeInfo& Shader::type_info() const {
  return type_table();
}

const rt::TypeInfo& Shader::type_table() {
  using S = Shader;
  using Args = rt::Args;
  auto name = [](const Args& a) { return rt::Convert<std::string>::from(rt::arg(a, 0)); };
  auto text = [](const Args& a, size_t i) {
    return rt::Convert<std::optional<std::string>>::from(rt::arg(a, i));
  };
  // Built once on first call, with Resource's table as parent so base members stay reachable by
  // name.
  static const rt::TypeInfo info = [&] {
    auto builder = rt::TypeBuilder<S>("calvane.Shader", &Resource::type_table());
    builder
        .factory([](const Args& a) -> rt::ObjectPtr {
          rt::Value o = rt::arg(a, 0);
          return S::create(o.is_record() ? o.as_record() : rt::Record::make());
        })
        .field("log", &S::log)
        .field("vert_source", &S::vert_source)
        .field("frag_source", &S::frag_source)
        .field("vert_id", &S::vert_id)
        .field("frag_id", &S::frag_id)
        .field("vert_shader", &S::vert_shader)
        .field("frag_shader", &S::frag_shader)
        .field("program", &S::program)
        .field("vert_attribute", &S::vert_attribute)
        .field("tcoord_attribute", &S::tcoord_attribute)
        .field("color_attribute", &S::color_attribute)
        .field("normal_attribute", &S::normal_attribute)
        .field("projectionmatrix_attribute", &S::projectionmatrix_attribute)
        .field("modelviewmatrix_attribute", &S::modelviewmatrix_attribute);
    for (int n = 0; n < 8; ++n)
      builder.field(
          "tex" + std::to_string(n) + "_attribute", [n](S& s) { return s.tex_attribute[n]; },
          [n](S& s, const rt::Value& v) { s.tex_attribute[n] = v; });
    builder
        .field("uniforms",
               [](S& s) {
                 auto r = rt::Record::make();
                 for (auto& [k, u] : s.uniforms) r->set(k, rt::Value(u));
                 return rt::Value(r);
               })
        .field("uniform_textures",
               [](S& s) {
                 auto r = rt::Record::make();
                 for (auto& [k, t] : s.uniform_textures) r->set(k, rt::Value(t));
                 return rt::Value(r);
               })
        .method("activate", [](S& s, const Args&) { s.activate(); })
        .method("deactivate", [](S& s, const Args&) { s.deactivate(); })
        .method("clone", [name](S& s, const Args& a) { return rt::Value(s.clone(name(a))); })
        .method("set_int",
                [name](S& s, const Args& a) {
                  s.set_int(name(a), rt::Convert<int>::from(rt::arg(a, 1)));
                })
        .method("set_float",
                [name](S& s, const Args& a) { s.set_float(name(a), rt::arg(a, 1).to_number()); })
        .method("set_vector2",
                [name](S& s, const Args& a) {
                  // object_as yields null for a missing or wrong-kind argument; the null is stored
                  // and apply_uniforms skips it, whereas the apply_* entries below throw through
                  // object.
                  s.set_vector2(name(a), rt::arg(a, 1).object_as<Vector>());
                })
        .method("set_vector3",
                [name](S& s, const Args& a) {
                  s.set_vector3(name(a), rt::arg(a, 1).object_as<Vector>());
                })
        .method("set_vector4",
                [name](S& s, const Args& a) {
                  s.set_vector4(name(a), rt::arg(a, 1).object_as<Vector>());
                })
        .method("set_matrix4",
                [name](S& s, const Args& a) {
                  s.set_matrix4(name(a), rt::arg(a, 1).object_as<Matrix>());
                })
        .method(
            "set_color",
            [name](S& s, const Args& a) { s.set_color(name(a), rt::arg(a, 1).object_as<Color>()); })
        .method("set_texture",
                [name](S& s, const Args& a) {
                  s.set_texture(name(a), rt::arg(a, 1).object_as<Texture>());
                })
        .method("format_log",
                [](S& s, const Args& a) {
                  return rt::Value(s.format_log(rt::Convert<std::string>::from(rt::arg(a, 0))));
                })
        .method("compile",
                [text](S& s, const Args& a) {
                  return rt::Value(s.compile(rt::Convert<int>::from(rt::arg(a, 0)), text(a, 1)));
                })
        .method("link", [](S& s, const Args&) { s.link(); })
        .method("from_string",
                [text](S& s, const Args& a) {
                  return rt::Value(s.from_string(text(a, 0), text(a, 1)));
                })
        .method("apply_uniforms", [](S& s, const Args&) { s.apply_uniforms(); })
        .method("location", [name](S& s, const Args& a) { return s.location(name(a)); })
        .method("add_log", [name](S& s, const Args& a) { s.add_log(name(a)); })
        .method("apply_int",
                [](S& s, const Args& a) {
                  s.apply_int(rt::arg(a, 0), rt::Convert<int>::from(rt::arg(a, 1)));
                })
        .method(
            "apply_float",
            [](S& s, const Args& a) { s.apply_float(rt::arg(a, 0), rt::arg(a, 1).to_number()); })
        .method("apply_vec2",
                [](S& s, const Args& a) {
                  s.apply_vec2(rt::arg(a, 0), object<Vector>(a, "apply_vec2"));
                })
        .method("apply_vec3",
                [](S& s, const Args& a) {
                  s.apply_vec3(rt::arg(a, 0), object<Vector>(a, "apply_vec3"));
                })
        .method("apply_vec4",
                [](S& s, const Args& a) {
                  s.apply_vec4(rt::arg(a, 0), object<Vector>(a, "apply_vec4"));
                })
        .method("apply_mat4",
                [](S& s, const Args& a) {
                  s.apply_mat4(rt::arg(a, 0), object<Matrix>(a, "apply_mat4"));
                })
        .method("apply_color",
                [](S& s, const Args& a) {
                  s.apply_color(rt::arg(a, 0), object<Color>(a, "apply_color"));
                })
        .method("apply_texture",
                [](S& s, const Args& a) {
                  s.apply_texture(rt::arg(a, 0), object<Texture>(a, "apply_texture"));
                })
        .listed({"log", "vert_source", "frag_source", "vert_id", "frag_id", "vert_shader",
                 "frag_shader", "program", "vert_attribute", "tcoord_attribute", "color_attribute",
                 "normal_attribute", "projectionmatrix_attribute", "modelviewmatrix_attribute",
                 "uniforms", "uniform_textures"});
    return builder.build();
  }();
  return info;
}

}  // namespace calvane
