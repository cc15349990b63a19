// The shader against a recording GL: build order, fixed attribute indices, compile and link
// logs, the uniform table and its application, rebuilds and reloads.
#include <gtest/gtest.h>

#include <functional>

#include "platform/api/ExceptionValue.h"
#include "platform/types/Error.h"
#include "renderer/core/BuiltinResources.h"
#include "renderer/core/Shader.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Color.h"
#include "renderer/math/Error.h"
#include "renderer/math/Matrix.h"
#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"
#include "tests/renderer/GlFakeSupport.h"

using calvane::Shader;
using calvane::ShaderPtr;

namespace {

const char* VERT = "void main() {}";
const char* FRAG = "void main() { gl_FragColor = vec4(1.0); }";
// Any stage given this source fails to compile in the recording GL, which logs "0:3(1): error:
// syntax error".
const char* BROKEN = "void main() { syntax error }";

class ShaderTest : public testsupport::RecordingGl {
 protected:
  ShaderPtr make(const std::string& id = "s", const std::string& vert_id = "v.glsl",
                 const std::string& frag_id = "f.glsl") {
    // Only ids go into the options; sources come later through from_string or
    // from_string_on_first_use.
    return Shader::create(options({{"id", id}, {"vert_id", vert_id}, {"frag_id", frag_id}}));
  }
};

// What building the first shader of a test from VERT and FRAG asks of GL.
std::vector<std::string> firstBuildCalls() {
  // Each stage is created, given its source and compiled, then its log and status are read. The
  // program then attaches both stages and binds the four attributes to indices 0 to 3 before
  // linking. After the link status check it becomes current and its uniforms are looked up.
  // Handles 1, 2 and 3 are the recording GL's first ones in a test.
  std::vector<std::string> expected = {"create_shader(35633)",
                                       "shader_source(1,void main() {})",
                                       "compile_shader(1)",
                                       "get_shader_info_log(1)",
                                       "get_shader_parameter(1,35713)",
                                       "create_shader(35632)",
                                       "shader_source(2,void main() { gl_FragColor = vec4(1.0); })",
                                       "compile_shader(2)",
                                       "get_shader_info_log(2)",
                                       "get_shader_parameter(2,35713)",
                                       "create_program()",
                                       "attach_shader(3,1)",
                                       "attach_shader(3,2)",
                                       "bind_attrib_location(3,0,vertexPosition)",
                                       "bind_attrib_location(3,1,vertexTCoord)",
                                       "bind_attrib_location(3,2,vertexColor)",
                                       "bind_attrib_location(3,3,vertexNormal)",
                                       "link_program(3)",
                                       "get_program_parameter(3,35714)",
                                       "use_program(3)",
                                       "get_uniform_location(3,projectionMatrix)",
                                       "get_uniform_location(3,modelViewMatrix)"};
  for (int n = 0; n < 8; ++n)
    expected.push_back("get_uniform_location(3,tex" + std::to_string(n) + ")");
  return expected;
}

TEST_F(ShaderTest, BuildsWithFixedAttributesAndLooksUpLocations) {
  auto s = make();
  // Drops what make recorded, so the comparison starts at the build.
  forget();
  ASSERT_TRUE(s->from_string(VERT, FRAG));
  EXPECT_EQ(calls(), firstBuildCalls());
  // Locations are handed out in lookup order from 10: projectionMatrix 10, modelViewMatrix 11, and
  // tex0 to tex7 at 12 to 19.
  EXPECT_EQ(s->projectionmatrix_attribute, rt::Value(10));
  EXPECT_EQ(s->tex_attribute[7], rt::Value(19));
  EXPECT_EQ(s->log, "");
  // There is no space before the vertex id and one after "frag:".
  EXPECT_EQ(s->toString(), "Shader(s) vert:v.glsl / frag: f.glsl");
}

TEST_F(ShaderTest, ABuildLeftToFirstUseAsksNothingOfGlUntilThen) {
  auto s = make();
  forget();
  s->from_string_on_first_use(VERT, FRAG);
  EXPECT_TRUE(gl.calls.empty());
  EXPECT_TRUE(s->build_pending());
  EXPECT_EQ(s->program, nullptr);
  EXPECT_EQ(s->vert_source, VERT);
  EXPECT_EQ(s->frag_source, FRAG);
  // Built when asked: the very build `from_string` makes, once.
  ASSERT_TRUE(s->build());
  EXPECT_EQ(calls(), firstBuildCalls());
  EXPECT_FALSE(s->build_pending());
  EXPECT_EQ(s->projectionmatrix_attribute, rt::Value(10));
  EXPECT_EQ(s->modelviewmatrix_attribute, rt::Value(11));
  EXPECT_EQ(s->tex_attribute[7], rt::Value(19));
  forget();
  // A second build with a program already linked succeeds without asking anything of GL.
  EXPECT_TRUE(s->build());
  s->activate();
  EXPECT_TRUE(gl.calls.empty());  // the program is current since its link
}

TEST_F(ShaderTest, EveryFirstUseBuildsAProgramLeftToIt) {
  struct Case {
    const char* use;
    std::function<void(Shader&)> run;
  };
  // Each of these four entry points first runs a build left to first use, then does its own work.
  const std::vector<Case> cases = {
      {"activate", [](Shader& s) { s.activate(); }},
      {"set_float", [](Shader& s) { s.set_float("smoothness", 0.75); }},
      {"set_texture",
       [this](Shader& s) { s.set_texture("mask", calvane::Texture::create(options({{"id", "mask"}}))); }},
      {"location", [](Shader& s) { s.location("glow"); }},
  };
  for (const Case& c : cases) {
    auto s = make(c.use);
    s->from_string_on_first_use(VERT, FRAG);
    c.run(*s);
    ASSERT_NE(s->program, nullptr) << c.use;
    EXPECT_FALSE(s->build_pending()) << c.use;
    EXPECT_EQ(s->log, "") << c.use;
    // The build's use_program leaves the new program current in the render state.
    EXPECT_EQ(state->_used_program, s->program) << c.use;
  }
  // A uniform given before the first draw is kept, as it is on a program built at once.
  auto text = make("text");
  text->from_string_on_first_use(VERT, FRAG);
  // The pending build runs here, so the uniform gets a real location just as it would after
  // from_string.
  text->set_float("smoothness", 0.75);
  ASSERT_EQ(text->uniforms.count("smoothness"), 1u);
  EXPECT_FALSE(text->uniforms["smoothness"]->location.is_null());
}

TEST_F(ShaderTest, ABrokenBuildLeftToFirstUseFailsThenAsFromStringDoes) {
  auto now = make("broken");
  EXPECT_FALSE(now->from_string(VERT, BROKEN));
  auto later = make("broken");
  later->from_string_on_first_use(VERT, BROKEN);
  // Nothing has been compiled yet, so there is no log.
  EXPECT_EQ(later->log, "");
  later->activate();
  EXPECT_EQ(later->program, nullptr);
  EXPECT_EQ(later->log, now->log);
  // Tried once: later uses do not compile it again.
  forget();
  // The failed attempt cleared the pending flag, so none of these compiles again and build reports
  // failure.
  later->activate();
  later->set_float("a", 1);
  EXPECT_FALSE(later->build());
  EXPECT_EQ(gl.count("zerv_gl_compile_shader"), 0u);
}

TEST_F(ShaderTest, ClearingABuildLeftToFirstUseCancelsIt) {
  auto s = make();
  s->from_string_on_first_use(VERT, FRAG);
  // Clearing drops the stored sources and the pending flag, so the next use has nothing to build.
  s->clear();
  EXPECT_FALSE(s->build_pending());
  forget();
  s->activate();
  EXPECT_FALSE(s->build());
  EXPECT_TRUE(gl.calls.empty());
}

// Each stage that fails appends its own block to the log, labelled by stage and source id. Both
// stages are compiled either way, and no program is created when either fails.
TEST_F(ShaderTest, CompileFailuresAreLoggedPerStageWithoutLinking) {
  struct Case {
    const char* vert;
    const char* frag;
    std::vector<std::string> stages;
  };
  for (const Case& c : {Case{VERT, BROKEN, {"frag / f.glsl"}},
                        Case{BROKEN, BROKEN, {"vert / v.glsl", "frag / f.glsl"}}}) {
    auto s = make("broken");
    EXPECT_FALSE(s->from_string(c.vert, c.frag));
    EXPECT_EQ(s->program, nullptr);
    // The count is cumulative across cases, so 0 shows that neither case created a program.
    EXPECT_EQ(gl.count("zerv_gl_create_program"), 0u);
    std::string block;
    for (const auto& stage : c.stages)
      block += "\tFailed to compile shader `broken`:\n\n\t// start -- (" + stage +
               ") compile log -- \n\t\t0:3(1): error: syntax error\n\t// end --\n";
    EXPECT_EQ(s->log, block);
  }
}

TEST_F(ShaderTest, LinkFailureDropsTheProgram) {
  link_fails = true;
  auto s = make();
  EXPECT_FALSE(s->from_string(VERT, FRAG));
  EXPECT_EQ(s->program, nullptr);
  // The GL link log "error: no main" passes through format_log and follows the heading with no
  // newline.
  EXPECT_EQ(s->log, "\tFailed to link shader program:\t\terror: no main");
  // The failed program, handle 3, is deleted and program is left null, so later use has nothing to
  // activate.
  EXPECT_EQ(gl.named("zerv_gl_delete_program")[0].args, (rt::Args{3}));
  forget();
  s->activate();
  EXPECT_TRUE(gl.calls.empty());
}

TEST_F(ShaderTest, FormatLogTrimsAndIndentsLines) {
  auto s = make();
  // Each line is trimmed, lines left empty (carriage returns included) are dropped, and the rest
  // are indented by two tabs and joined without a trailing newline.
  for (auto [in, out] : std::vector<std::pair<std::string, std::string>>{
           {"", ""}, {"\n \t\n\r\n", ""}, {"a\r\n  b  \n\nc", "\t\ta\n\t\tb\n\t\tc"}})
    EXPECT_EQ(s->format_log(in), out) << in;
}

TEST_F(ShaderTest, AMissingSourceCompilesAsEmptyAndSaysSo) {
  auto s = make("nosrc");
  // The missing source is sent as an empty string, and the log names the shader, the stage and
  // that stage's source id.
  s->compile(Shader::FRAGMENT_SHADER, std::nullopt);
  EXPECT_EQ(gl.named("zerv_gl_shader_source")[0].args[1], rt::Value(""));
  EXPECT_NE(s->log.find("`nosrc` has no frag source (f.glsl)"), std::string::npos) << s->log;
}

TEST_F(ShaderTest, UniformRecordsKeepTheirKindAndSendCurrentValues) {
  auto s = make();
  s->from_string(VERT, FRAG);
  s->set_float("blend", 1.5);
  // The record keeps the float kind it was first set with, so this 2 goes out through uniform1f.
  s->set_int("blend", 2);
  auto v = calvane::Vector::create(1, 2, 3, 4);
  s->set_vector4("tint", v);
  s->set_color("ink", calvane::Color::create(0.5, 0.25, 1, 1));
  // The record holds this vector itself, so the 9 reaches GL when uniforms are applied.
  v->set_x(9);
  forget();
  s->apply_uniforms();
  auto lines = calls();
  // Eight sampler uniforms (tex0 at 12 with unit 0, up to tex7 at 19 with unit 7) plus three
  // records make 11 calls.
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], "uniform1i(12,0)");
  EXPECT_EQ(lines[7], "uniform1i(19,7)");
  // Records follow in name order (blend, ink, tint), each at the location it got when first set:
  // blend 20, tint 21, ink 22.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 8, lines.end()),
            (std::vector<std::string>{"uniform1f(20,2)", "uniform4f(22,0.5,0.25,1,1)",
                                      "uniform4f(21,9,2,3,4)"}));
}

TEST_F(ShaderTest, SettingAUniformWithoutAProgramDoesNothing) {
  auto s = make();
  // Without a linked program, set_float neither records the uniform nor looks up a location. This
  // holds both before any build and after a failed link.
  s->set_float("blend", 1);
  link_fails = true;
  s->from_string(VERT, FRAG);
  s->set_float("blend", 1);
  EXPECT_TRUE(s->uniforms.empty());
  EXPECT_EQ(gl.count("zerv_gl_get_uniform_location"), 0u);
  forget();
  s->apply_uniforms();  // never linked: no samplers, no records
  EXPECT_TRUE(gl.calls.empty());
}

TEST_F(ShaderTest, ARelinkLooksUniformLocationsUpAgain) {
  auto s = make();
  s->from_string(VERT, FRAG);
  s->set_float("glow", 0.5);
  locations.clear();
  // New locations start at 100 from here, so a location kept from the first link would show below
  // 100.
  location_base = 100;
  s->from_string(VERT, FRAG);
  forget();
  s->apply_uniforms();
  EXPECT_GE(locations["glow"], 100);
  // The recorded value now goes to the location found in the relinked program.
  EXPECT_EQ(calls().back(), "uniform1f(" + std::to_string(locations["glow"]) + ",0.5)");
}

// A texture uniform sends the texture's slot and then selects that unit: 33987 is GL_TEXTURE0
// (33984) plus slot 3.
TEST_F(ShaderTest, TextureUniformSendsItsSlotAndBindsIt) {
  auto s = make();
  s->from_string(VERT, FRAG);
  auto t = calvane::Texture::create(options({{"id", "t"}}));
  t->slot = 3;
  s->set_texture("mask", t);
  EXPECT_EQ(s->uniform_textures["mask"], t);
  forget();
  s->apply_uniforms();
  auto lines = calls();
  // The texture is still bound on 2D since its construction: the cache skips the bind.
  EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
            (std::vector<std::string>{"uniform1i(20,3)", "active_texture(33987)"}));
  EXPECT_EQ(calvane::RenderState::bound_texture_2D, t->texture);
}

TEST_F(ShaderTest, CloneBuildsItsOwnProgramFromTheSameSources) {
  auto s = make();
  s->from_string(VERT, FRAG);
  s->set_float("a", 1);
  // The clone compiles and links the same sources under the new id. It has no uniform records, its
  // resource state is unknown, and the source shader's program stays valid.
  auto c = s->clone("copy");
  EXPECT_EQ(c->id, "copy");
  EXPECT_EQ(c->vert_source, s->vert_source);
  EXPECT_EQ(c->frag_id, "f.glsl");
  ASSERT_NE(c->program, nullptr);
  EXPECT_NE(c->program, s->program);
  EXPECT_TRUE(c->uniforms.empty());
  EXPECT_EQ(c->get_state(), vesk::ResourceState::unknown);
  EXPECT_FALSE(s->program->invalidated);
}

TEST_F(ShaderTest, ClearDeletesWhatIsHeldOnce) {
  auto s = make();
  s->from_string(VERT, FRAG);
  forget();
  s->clear();
  // The first clear deleted both stages and the program; this one finds nothing held and makes no
  // call.
  s->clear();
  EXPECT_EQ(calls(), (std::vector<std::string>{"delete_shader(1)", "delete_shader(2)",
                                               "delete_program(3)"}));
  EXPECT_EQ(s->vert_source, std::nullopt);
  // The program object stays, with its id set to -1.
  EXPECT_EQ(s->program->id, -1);
}

TEST_F(ShaderTest, ReloadOfBuiltInIdsNeedsNoAsset) {
  // With both source ids "default", reload uses the built-in sources rather than assets. It sets
  // the state to loaded and resolves with the shader itself.
  auto s = make("plain", "default", "default");
  std::string result;
  s->reload()->then([&](const rt::Value& v) { result = v.object_as<Shader>()->id; }, nullptr);
  // Runs the pending promise callbacks so the handlers have fired before the checks.
  settle();
  EXPECT_EQ(result, "plain");
  EXPECT_EQ(s->get_state(), vesk::ResourceState::loaded);
  EXPECT_EQ(s->vert_source, calvane::BuiltinResources::text("default.vert.glsl"));
  EXPECT_EQ(s->frag_source, calvane::BuiltinResources::text("default.frag.glsl"));
}

TEST_F(ShaderTest, ReloadFailuresEndFailedWithTheReason) {
  auto s = make("sdf", "default", "bitmapfont");  // not built in: needs the asset service
  std::string message;
  s->reload()->then(nullptr, [&](const rt::Value& r) {
    // The reason is an exception value wrapping a types Error; its message names the shader id and
    // the fragment source id.
    message = zerv::api::ExceptionValue::of(r)->as<zerv::types::Error>()->what();
  });
  settle();
  EXPECT_EQ(s->get_state(), vesk::ResourceState::failed);
  EXPECT_NE(message.find("`sdf` failed to create :\n\t\t"), std::string::npos) << message;
  EXPECT_NE(message.find("bitmapfont"), std::string::npos) << message;
}

TEST_F(ShaderTest, SingleValuesApplyByName) {
  auto s = make();
  forget();
  // apply_float and apply_vec3 are reached by name through reflection, each sending one value to
  // the given location.
  rt::call(*s, "apply_float", {7, 0.5});
  rt::call(*s, "apply_vec3", {7, rt::Value(calvane::Vector::create(1, 2, 3))});
  EXPECT_EQ(calls(), (std::vector<std::string>{"uniform1f(7,0.5)", "uniform3f(7,1,2,3)"}));
  EXPECT_THROW(rt::call(*s, "apply_color", {7, 1}), calvane::Error);
  EXPECT_EQ(rt::call(*s, "toString"), rt::Value("Shader(s) vert:v.glsl / frag: f.glsl"));
}

}  // namespace
