/*
 * Builds and drives the renderer. The constructor records the framebuffer and renderbuffer bound
 * at that moment; init then creates the RenderState cache, default shaders, batcher, camera and
 * font, and sets depth and blend state. init must run before process and set_target, and before
 * clear is called without a colour. Batchers are kept sorted by layer, then sequence, and process
 * hands that list to the current render path each frame. set_target updates target_size, which the
 * state cache reads for the viewport flip.
 */
#include "renderer/core/Renderer.h"

#include <algorithm>

#include "platform/assets/AssetImage.h"
#include "platform/assets/AssetRecords.h"
#include "platform/gl/GL_FFI.h"
#include "renderer/core/Batcher.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/core/BuiltinResources.h"
#include "renderer/core/RenderState.h"
#include "renderer/core/RenderTexture.h"
#include "renderer/core/RendererHooks.h"
#include "renderer/core/Shader.h"
#include "renderer/core/Texture.h"
#include "renderer/math/ByName.h"
#include "renderer/math/Color.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Camera.h"
#include "renderer/spatial/SpatialHooks.h"
#include "runtime/Json.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"

namespace calvane {

using zerv::modules::opengl::native::GL_FFI;
using zerv::modules::opengl::native::GLFramebuffer;
using zerv::modules::opengl::native::GLRenderbuffer;

namespace {
constexpr int32_t FRAMEBUFFER_BINDING = 36006;
constexpr int32_t RENDERBUFFER_BINDING = 36007;
constexpr int32_t DEPTH_TEST = 2929;
constexpr int32_t LEQUAL = 515;
constexpr int32_t BLEND = 3042;
constexpr int32_t COLOR_BUFFER_BIT = 16384;
constexpr int32_t COLOR_AND_DEPTH_BUFFER_BITS = 16640;

// Reads an integer GL binding; an answer that is not a number gives 0.
int32_t bound(int32_t pname) {
  rt::Value v = GL_FFI::getParameter(pname);
  return v.is_number() ? rt::to_int32_nan_min(v.to_number()) : 0;
}
}  // namespace

Renderer::Renderer(std::weak_ptr<rt::Object> core_, FontAssetPtr font_asset_)
    : core(std::move(core_)), font_asset(std::move(font_asset_)) {
  should_clear = true;
  stop = false;
  stop_count = 0;
  // These handles wrap the ids bound when the renderer is made; the state cache binds them when
  // asked for a null framebuffer or renderbuffer.
  default_fbo = std::make_shared<GLFramebuffer>(bound(FRAMEBUFFER_BINDING));
  default_rbo = std::make_shared<GLRenderbuffer>(bound(RENDERBUFFER_BINDING));
}

Renderer::~Renderer() = default;

void Renderer::init() {
  calvane::RenderStateHost host;
  // The slots capture this and read the fields at each call, so the state sees later changes to
  // target_size or the defaults; the renderer must outlive any call made on the state.
  host.default_fbo = [this] { return default_fbo; };
  host.default_rbo = [this] { return default_rbo; };
  // Until target_size is set a few lines below, this reads 0.
  host.target_height = [this] { return target_size ? target_size->y : 0.0; };
  host.depth = [] { return RendererHooks::depth(); };
  state = RenderState::create(std::move(host));
  clear_color = Color::create();
  clear_color->rgb(0x1a1a1a);
  // clear_color is opaque; process clears with it each frame while should_clear is set.
  clear_color->a = 1;
  stats = std::make_shared<RendererStats>();
  batchers.clear();
  ScreenSize screen = SpatialHooks::screen();
  target_size = Vector::create(screen.w, screen.h);
  camera = Camera::create();
  default_render_path = std::make_shared<RenderPath>(this);
  render_path = default_render_path;
  create_default_shaders();
  batcher = Batcher::create(this, "default batcher");
  // The default batcher gets layer 1; create_batcher defaults to layer 2, so those batchers sort
  // after it.
  batcher->set_layer(1);
  add_batch(batcher);
  create_default_font();
  // Both depth calls go through the cache, which accepts DEPTH_TEST here because
  // RendererHooks::depth() is true in this branch as well.
  if (RendererHooks::depth()) {
    state->enable(DEPTH_TEST);
    state->depth_func(LEQUAL);
    GL_FFI::clearDepth(1.0);
  }
  // Blending is set directly on GL; the cache tracks only CULL_FACE and DEPTH_TEST, so BLEND is
  // never compared or skipped.
  GL_FFI::enable(BLEND);
  GL_FFI::blendFunc(770, 771);
}

void Renderer::destroy() {
  // Clears once with a fixed colour rather than clear_color; nothing is released here.
  auto color = Color::create();
  color->rgb(0xff440b);
  clear(color);
}

// Never returns 0: equal layers fall back to sequence, and equal sequences give 1. For example,
// layer 1 comes before layer 2 whatever the sequence, and within layer 2 sequence 3 comes before
// sequence 5.
int Renderer::sort_batchers(const BatcherPtr& a, const BatcherPtr& b) {
  if (a->layer < b->layer) return -1;
  if (a->layer > b->layer) return 1;
  return a->sequence < b->sequence ? -1 : 1;
}

void Renderer::sort() {
  // stable_sort with a strict less-than; add_batch re-sorts the whole list on every insert.
  std::stable_sort(batchers.begin(), batchers.end(),
                   [](const BatcherPtr& a, const BatcherPtr& b) {
                     return a && b && sort_batchers(a, b) < 0;
                   });
}

void Renderer::add_batch(const BatcherPtr& b) {
  batchers.push_back(b);
  sort();
}

void Renderer::remove_batch(const BatcherPtr& b) {
  // Removes only the first match; a batcher that is not in the list is ignored.
  auto it = std::find(batchers.begin(), batchers.end(), b);
  if (it != batchers.end()) batchers.erase(it);
}

BatcherPtr Renderer::create_batcher(const rt::RecordPtr& given) {
  rt::RecordPtr options = given;
  // With no record a fresh one is made; a given record has its missing name, layer and camera
  // filled in place, and a missing camera is a new Camera.
  if (!options) {
    options = rt::Record::make(
        {{"name", "batcher"}, {"camera", rt::Value(Camera::create())}, {"layer", 2}});
  } else {
    if (options->get("name").is_null()) options->set("name", "batcher");
    if (options->get("layer").is_null()) options->set("layer", 2);
    if (options->get("camera").is_null()) options->set("camera", rt::Value(Camera::create()));
  }
  rt::Value name = options->get("name");
  // A non-string name becomes its JSON text, so a name of 7 becomes "7".
  auto b = Batcher::create(this, name.is_string() ? name.as_string() : rt::json_stringify(name));
  b->view = options->get("camera").object_as<Camera>();
  b->set_layer(rt::Convert<int>::from(options->get("layer")));
  // With no_add set the batcher stays out of batchers, which is the list process passes to the
  // render path.
  if (!options->get("no_add").to_flag()) add_batch(b);
  return b;
}

void Renderer::clear(const ColorPtr& given) {
  // A null colour falls back to clear_color, which init creates.
  const ColorPtr& color = given ? given : clear_color;
  GL_FFI::clearColor(color->r, color->g, color->b, color->a);
  // With a depth buffer, colour and depth are cleared together; clearDepth(1.0) then sets the
  // depth value used by later clears.
  if (RendererHooks::depth()) {
    GL_FFI::clear(COLOR_AND_DEPTH_BUFFER_BITS);
    GL_FFI::clearDepth(1.0);
  } else {
    GL_FFI::clear(COLOR_BUFFER_BIT);
  }
}

void Renderer::blend_mode(int32_t src, int32_t dst) { GL_FFI::blendFunc(src, dst); }

void Renderer::blend_equation(int32_t equation) { GL_FFI::blendEquation(equation); }

void Renderer::internal_resized(int32_t width, int32_t height) {
  // While a render texture is the target the new window size is not stored; set_target(null) reads
  // the screen size again.
  if (get_target()) return;
  target_size->set_xy(width, height);
}

void Renderer::process() {
  // stop skips the whole frame, including the clear.
  if (stop) return;
  if (should_clear) clear(clear_color);
  stats->batchers = static_cast<int32_t>(batchers.size());
  stats->reset();
  render_path->render(batchers, *stats);
}

void Renderer::onresize(const rt::Value&) {}

bool Renderer::set_vsync(bool value) {
  // The hook is called on every set, even when the value is unchanged.
  RendererHooks::vsync(value);
  return vsync = value;
}

RenderTexturePtr Renderer::set_target(const RenderTexturePtr& t) {
  if (t) {
    // target_size changes before the framebuffer bind, so a later viewport request flips against
    // the new target's height; the viewport itself is not reset here.
    target_size->set_x(t->width);
    target_size->set_y(t->height);
    state->bindFramebuffer(t->fbo);
  } else {
    ScreenSize screen = SpatialHooks::screen();
    target_size->set_x(screen.w);
    target_size->set_y(screen.h);
    state->bindFramebuffer(nullptr);
  }
  return target = t;
}

void Renderer::create_default_shaders() {
  // The three shaders share this one vertex source; only the fragment source differs.
  const std::string vert = BuiltinResources::text("default.vert.glsl");
  struct Kind {
    // A reference, so the loop writes straight into the member slots of shaders.
    DefaultShader& slot;
    const char* id;
    const char* frag_id;
    const char* source;
  };
  for (const Kind& k :
       {Kind{shaders.plain, "vesk.shader", "default", "default.frag.glsl"},
        Kind{shaders.textured, "vesk.shader_textured", "textured", "default.frag.textured.glsl"},
        Kind{shaders.bitmapfont, "vesk.shader_bitmapfont", "bitmapfont",
             "default.frag.bitmapfont.glsl"}}) {
    const std::string frag = BuiltinResources::text(k.source);
    auto shader =
        Shader::create(rt::Record::make({{"id", k.id}, {"frag_id", k.frag_id}, {"vert_id", "default"}}));
    shader->from_string_on_first_use(vert, frag);
    k.slot.shader = shader;
    // Each slot keeps its texts, which shader_record exposes by name.
    k.slot.source = {vert, frag};
  }
}

void Renderer::build_default_shaders() {
  // Slots whose shader was never created are skipped.
  for (DefaultShader* slot : {&shaders.plain, &shaders.textured, &shaders.bitmapfont})
    if (slot->shader) slot->shader->build();
}

void Renderer::create_default_font() {
  rt::Array pages;
  // Without an asset or its image, the font is made with no page texture.
  if (font_asset && font_asset->image) {
    const auto& image = *font_asset->image;
    pages.push_back(rt::Value(Texture::create(rt::Record::make({{"id", "vesk.font.png"},
                                                                {"width", image.width_actual},
                                                                {"height", image.height_actual},
                                                                {"pixels", rt::Value(image.pixels.view())}}))));
  }
  const std::string text = BuiltinResources::text("default.fnt");
  // A missing or empty font description leaves font as it was, which is null after a first init.
  if (text.empty()) return;
  font = BitmapFont::create(rt::Record::make(
      {{"id", "vesk.font"}, {"font_data", text}, {"pages", rt::Value::array(std::move(pages))}}));
}

namespace {
using namespace byname;
using rt::Args;
using rt::Value;
using R = Renderer;

// Packs a shader and its two texts into a record for the reflected shaders field.
Value shader_record(const DefaultShader& s) {
  return Value(rt::Record::make(
      {{"shader", Value(s.shader)},
       {"source", Value(rt::Record::make({{"vert", s.source.vert}, {"frag", s.source.frag}}))}}));
}

rt::TypeInfo build_info() {
  rt::TypeBuilder<R> b("calvane.Renderer");
  b.field("batchers",
          [](R& r) {
            rt::Array list;
            for (auto& x : r.batchers) list.push_back(Value(x));
            return Value::array(std::move(list));
          })
      .field("core", [](R& r) { return Value(r.core.lock()); })
      .field("state", [](R& r) { return Value(r.state); })
      .field("default_fbo", [](R& r) { return Value(r.default_fbo); })
      .field("default_rbo", [](R& r) { return Value(r.default_rbo); })
      .field("shaders",
             [](R& r) {
               return Value(rt::Record::make({{"plain", shader_record(r.shaders.plain)},
                                              {"textured", shader_record(r.shaders.textured)},
                                              {"bitmapfont", shader_record(r.shaders.bitmapfont)}}));
             })
      .field("batcher", [](R& r) { return Value(r.batcher); })
      .field("camera", [](R& r) { return Value(r.camera); })
      .field("font", [](R& r) { return Value(r.font); })
      .field("render_path", [](R& r) { return Value(r.render_path); },
             [](R& r, const Value& v) { r.render_path = v.object_as<RenderPath>(); })
      .field("default_render_path", [](R& r) { return Value(r.default_render_path); })
      .field("target_size", [](R& r) { return Value(r.target_size); })
      .field("should_clear", &R::should_clear)
      .field("stop", &R::stop)
      .field("stop_count", &R::stop_count)
      .field("clear_color", [](R& r) { return Value(r.clear_color); },
             [](R& r, const Value& v) { r.clear_color = v.object_as<Color>(); })
      .field("stats", [](R& r) { return Value(r.stats); });
  // vsync and target are properties, so an assignment by name goes through set_vsync and
  // set_target, with their hook call and framebuffer bind.
  b.property("vsync", &R::get_vsync, &R::set_vsync)
      .property("target", Get<R>([](R& r) { return Value(r.get_target()); }),
                Put<R>([](R& r, const Value& v) { r.set_target(v.object_as<RenderTexture>()); }));
  b.method("init", [](R& r, const Args&) { r.init(); })
      .method("destroy", [](R& r, const Args&) { r.destroy(); })
      .method("sort_batchers",
              [](R&, const Args& a) {
                auto x = rt::arg(a, 0).object_as<Batcher>();
                auto y = rt::arg(a, 1).object_as<Batcher>();
                // Gives 0 when either argument is not a Batcher; sort_batchers itself never
                // returns 0.
                return Value(x && y ? R::sort_batchers(x, y) : 0);
              })
      .method("add_batch", [](R& r, const Args& a) {
        // An argument that is not a Batcher is ignored rather than added.
        if (auto x = rt::arg(a, 0).object_as<Batcher>()) r.add_batch(x);
      })
      .method("remove_batch",
              [](R& r, const Args& a) { r.remove_batch(rt::arg(a, 0).object_as<Batcher>()); })
      .method("create_batcher",
              [](R& r, const Args& a) {
                Value o = rt::arg(a, 0);
                return Value(r.create_batcher(o.is_record() ? o.as_record() : nullptr));
              })
      .method("clear", [](R& r, const Args& a) { r.clear(rt::arg(a, 0).object_as<Color>()); })
      .method("blend_mode",
              [](R& r, const Args& a) { r.blend_mode(integer(a, 0, 770), integer(a, 1, 771)); })
      .method("blend_equation",
              [](R& r, const Args& a) { r.blend_equation(integer(a, 0, 32774)); })
      .method("internal_resized",
              [](R& r, const Args& a) { r.internal_resized(integer(a, 0), integer(a, 1)); })
      .method("process", [](R& r, const Args&) { r.process(); })
      .method("onresize", [](R& r, const Args& a) { r.onresize(rt::arg(a, 0)); })
      .method("set_vsync", [](R& r, const Args& a) { return Value(r.set_vsync(rt::arg(a, 0).to_flag())); })
      .method("get_vsync", [](R& r, const Args&) { return Value(r.get_vsync()); })
      .method("get_target", [](R& r, const Args&) { return Value(r.get_target()); })
      .method("set_target",
              [](R& r, const Args& a) {
                return Value(r.set_target(rt::arg(a, 0).object_as<RenderTexture>()));
              })
      .method("create_default_shaders", [](R& r, const Args&) { r.create_default_shaders(); })
      .method("create_default_font", [](R& r, const Args&) { r.create_default_font(); });
  return b.build();
}
}  // namespace

const rt::TypeInfo& Renderer::info() {
  // Built once on first use and shared by every Renderer.
  static const rt::TypeInfo table = build_info();
  return table;
}
const rt::TypeInfo& Renderer::type_info() const { return info(); }

}  // namespace calvane
