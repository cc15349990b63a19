#pragma once
// calvane::Renderer: the root of the drawing path. It owns the GL state cache, the batchers
// (kept in layer and creation order), the default shaders, font, batcher and camera, and the
// render target; once per frame `process` clears and draws every enabled batcher.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/GLObject.h"
#include "renderer/core/RenderPath.h"
#include "renderer/core/RendererStats.h"
#include "renderer/math/Forward.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace zerv::system::assets {
class AssetImage;
}

namespace calvane {

class RenderState;
class Batcher;
class Shader;
class BitmapFont;
class RenderTexture;
using BatcherPtr = std::shared_ptr<Batcher>;
using ShaderPtr = std::shared_ptr<Shader>;
using BitmapFontPtr = std::shared_ptr<BitmapFont>;
using RenderTexturePtr = std::shared_ptr<RenderTexture>;
using RenderStatePtr = std::shared_ptr<RenderState>;

// One default shader with the two texts it was built from.
struct DefaultShader {
  ShaderPtr shader;
  struct Source {
    std::string vert;
    std::string frag;
  } source;
};

struct DefaultShaders {
  DefaultShader plain;
  DefaultShader textured;
  DefaultShader bitmapfont;
};

class Renderer;
using RendererPtr = std::shared_ptr<Renderer>;

class Renderer : public rt::Object {
 public:
  using GLFramebufferPtr = std::shared_ptr<zerv::modules::opengl::native::GLFramebuffer>;
  using GLRenderbufferPtr = std::shared_ptr<zerv::modules::opengl::native::GLRenderbuffer>;
  using FontAssetPtr = std::shared_ptr<zerv::system::assets::AssetImage>;

  // `core` is the engine core, held weakly (it owns the renderer) and never called into;
  // `font_asset` the decoded default font page, or null. Reads the framebuffer and
  // renderbuffer bound now, which `bindFramebuffer(null)` later restores.
  Renderer(std::weak_ptr<rt::Object> core, FontAssetPtr font_asset);
  static RendererPtr create(std::weak_ptr<rt::Object> core, FontAssetPtr font_asset) {
    return std::make_shared<Renderer>(std::move(core), std::move(font_asset));
  }
  ~Renderer() override;

  std::vector<BatcherPtr> batchers;
  std::weak_ptr<rt::Object> core;
  RenderStatePtr state;
  GLFramebufferPtr default_fbo;
  GLRenderbufferPtr default_rbo;
  DefaultShaders shaders;
  BatcherPtr batcher;
  CameraPtr camera;
  BitmapFontPtr font;
  FontAssetPtr font_asset;
  RenderPathPtr render_path;
  RenderPathPtr default_render_path;
  bool vsync = false;
  RenderTexturePtr target;
  VectorPtr target_size;
  bool should_clear = true;
  bool stop = false;
  int32_t stop_count = 0;
  ColorPtr clear_color;
  RendererStatsPtr stats;

  virtual void init();
  virtual void destroy();
  static int sort_batchers(const BatcherPtr& a, const BatcherPtr& b);
  virtual void add_batch(const BatcherPtr& batcher);
  virtual void remove_batch(const BatcherPtr& batcher);
  // Options (name, layer, camera, no_add) may be null; absent entries are written back.
  virtual BatcherPtr create_batcher(const rt::RecordPtr& options = nullptr);
  virtual void clear(const ColorPtr& color = nullptr);
  virtual void blend_mode(int32_t src = 770, int32_t dst = 771);
  virtual void blend_equation(int32_t equation = 32774);
  virtual void internal_resized(int32_t width, int32_t height);
  virtual void process();
  virtual void onresize(const rt::Value& event);
  virtual bool set_vsync(bool value);
  virtual bool get_vsync() const { return vsync; }
  virtual RenderTexturePtr get_target() const { return target; }
  virtual RenderTexturePtr set_target(const RenderTexturePtr& t);
  // The three default shaders hold their sources from here on and are compiled when first
  // drawn with (or by `build_default_shaders`).
  virtual void create_default_shaders();
  virtual void create_default_font();
  // Compiles the default shaders not compiled yet. Start-up calls it while it waits anyway,
  // so that the first frames that draw do not wait for the driver's compiler.
  void build_default_shaders();

  // Sorts `batchers` by layer, then creation.
  void sort();

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();
};

}  // namespace calvane
