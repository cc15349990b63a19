#pragma once
// calvane::RenderState: the renderer's one cache of OpenGL state. Each request is compared
// with the value last given through the cache and reaches GL only when it differs; the cache
// knows nothing of calls made around it and never reads GL state back.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/gl/GLObject.h"
#include "renderer/math/Forward.h"
#include "runtime/Object.h"

namespace calvane {

using GLFramebufferPtr = std::shared_ptr<zerv::modules::opengl::native::GLFramebuffer>;
using GLRenderbufferPtr = std::shared_ptr<zerv::modules::opengl::native::GLRenderbuffer>;
using GLProgramPtr = std::shared_ptr<zerv::modules::opengl::native::GLProgram>;
using GLTexturePtr = std::shared_ptr<zerv::modules::opengl::native::GLTexture>;

// What the cache reads of the renderer that owns it, asked at each call that needs it. An
// empty slot answers null, 0 or false.
struct RenderStateHost {
  // The framebuffer and renderbuffer bound when the renderer was made: what a null binds.
  std::function<GLFramebufferPtr()> default_fbo;
  std::function<GLRenderbufferPtr()> default_rbo;
  // Height in pixels of the current render target, for the viewport's vertical flip.
  std::function<double()> target_height;
  // Whether the application configuration asks for a depth buffer (render.depth).
  std::function<bool()> depth;
};

class RenderState : public rt::Object {
 public:
  bool cull_face = false;
  bool depth_test = false;
  // Reachable by name only; the depth mask cache is _last_depth_mask.
  bool depth_mask = true;
  RenderStateHost host;
  // The viewport last sent to GL: bottom-left origin, whole pixels.
  RectanglePtr _viewport;
  int32_t depth_function = -1;
  GLFramebufferPtr _current_fbo;
  GLRenderbufferPtr _current_rbo;
  GLProgramPtr _used_program;
  int32_t _active_texture = -1;
  double _last_line_width = 1.0;
  bool _last_depth_mask = true;

  // Texture bindings are shared by every instance and kept for the life of the program.
  static GLTexturePtr bound_texture_2D;
  static GLTexturePtr bound_texture_cube;

  explicit RenderState(RenderStateHost host = {});
  static std::shared_ptr<RenderState> create(RenderStateHost host = {}) {
    return std::make_shared<RenderState>(std::move(host));
  }
  RenderState(const RenderState&) = delete;
  RenderState& operator=(const RenderState&) = delete;

  // CULL_FACE always; DEPTH_TEST only with a depth buffer configured; nothing else.
  virtual void enable(int32_t capability);
  virtual void disable(int32_t capability);
  virtual void depth_func(int32_t function);
  // x, y, w, h with the origin at the top left of the current target.
  virtual void viewport(double x, double y, double w, double h);
  // Handles are the same only when they are one object; null binds the renderer's default.
  virtual void bindFramebuffer(const GLFramebufferPtr& framebuffer);
  virtual void bindRenderbuffer(const GLRenderbufferPtr& renderbuffer);
  virtual void useProgram(const GLProgramPtr& program);
  virtual void activeTexture(int32_t unit);
  // TEXTURE_2D and TEXTURE_CUBE_MAP; any other target does nothing.
  virtual void bindTexture(int32_t target, const GLTexturePtr& texture);
  virtual void bindTexture2D(const GLTexturePtr& texture);
  virtual void bindTextureCube(const GLTexturePtr& texture);
  virtual void lineWidth(double width);
  virtual void depthMask(bool flag);

  // Forgets the shared texture bindings (tests, and a new GL context).
  static void reset_statics();

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();

 private:
  bool depth_configured() const { return host.depth && host.depth(); }
  void switch_capability(int32_t capability, bool on);
};

using RenderStatePtr = std::shared_ptr<RenderState>;

}  // namespace calvane
