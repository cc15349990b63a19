#pragma once
// calvane::RenderTexture: a texture that can be drawn into. Its empty storage is the colour
// attachment of a framebuffer of its own, with a 16-bit depth renderbuffer; the renderer's
// `set_target` draws into it. Joins the resource cache once its framebuffer is complete.
#include <memory>

#include "renderer/core/Texture.h"

namespace calvane {

class RenderTexture;
using RenderTexturePtr = std::shared_ptr<RenderTexture>;
using GLFramebufferPtr = std::shared_ptr<zerv::modules::opengl::native::GLFramebuffer>;
using GLRenderbufferPtr = std::shared_ptr<zerv::modules::opengl::native::GLRenderbuffer>;

class RenderTexture : public Texture {
 public:
  // Texture options; `resource_type` becomes 5 and a missing `width`/`height` is the screen's
  // (both written back). Use `create`, which builds the framebuffer.
  explicit RenderTexture(const rt::RecordPtr& options);
  // Raises calvane::Error "Incomplete framebuffer: ..." when GL refuses the framebuffer, after
  // binding the defaults again and deleting the objects it made.
  static RenderTexturePtr create(const rt::RecordPtr& options);

  GLFramebufferPtr fbo;
  GLRenderbufferPtr renderbuffer;

  virtual void bindBuffer();
  virtual void unbindBuffer(const GLFramebufferPtr& framebuffer = nullptr);
  virtual void bindRenderBuffer();
  virtual void unbindRenderBuffer(const GLRenderbufferPtr& renderbuffer = nullptr);

  void clear() override;

  // The message for a framebuffer status other than complete.
  static std::string incomplete_message(int32_t status);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();

 private:
  void build();
};

}  // namespace calvane
