/*
 * Creates a texture that is drawn into through a framebuffer of its own, with a 16-bit depth
 * renderbuffer. Construction sizes the texture and submits empty pixels. create then runs build,
 * which makes and attaches the GL objects, checks completeness, binds the defaults again and
 * registers the texture with the resource system. Binding goes through the current renderer's
 * RenderState when there is one, so the state cache stays in step with what GL has bound.
 */
#include "renderer/core/RenderTexture.h"

#include "platform/gl/GL_FFI.h"
#include "renderer/core/RenderState.h"
#include "renderer/core/RendererHooks.h"
#include "renderer/math/Error.h"
#include "renderer/spatial/SpatialHooks.h"
#include "runtime/Reflect.h"

namespace calvane {

using zerv::modules::opengl::native::GL_FFI;

namespace {

constexpr int32_t FRAMEBUFFER = 36160;
constexpr int32_t RENDERBUFFER = 36161;
constexpr int32_t DEPTH_COMPONENT16 = 33189;
constexpr int32_t COLOR_ATTACHMENT0 = 36064;
constexpr int32_t DEPTH_ATTACHMENT = 36096;
constexpr int32_t FRAMEBUFFER_COMPLETE = 36053;

// Called inside the base-class initialiser, so the options carry resource_type before the Texture
// constructor reads them; the caller's record itself is changed and returned.
const rt::RecordPtr& render_typed(const rt::RecordPtr& options) {
  options->set("resource_type", vesk::ResourceType::render_texture);
  return options;
}

// Binds through the state cache when the renderer has one; straight to GL otherwise (the
// renderer's defaults are then unknown, so a null binds 0).
void bind_framebuffer(const GLFramebufferPtr& fb) {
  if (auto state = RendererHooks::current_state()) return state->bindFramebuffer(fb);
  GL_FFI::bindFramebuffer(FRAMEBUFFER, fb);
}

void bind_renderbuffer(const GLRenderbufferPtr& rb) {
  if (auto state = RendererHooks::current_state()) return state->bindRenderbuffer(rb);
  GL_FFI::bindRenderbuffer(RENDERBUFFER, rb);
}

}  // namespace

RenderTexture::RenderTexture(const rt::RecordPtr& options) : Texture(render_typed(options)) {
  ScreenSize screen = SpatialHooks::screen();
  if (!options->has("width")) options->set("width", screen.w);
  if (!options->has("height")) options->set("height", screen.h);
  // width_actual and height_actual start equal to the requested size.
  width = width_actual = rt::Convert<int>::from(options->get("width"));
  height = height_actual = rt::Convert<int>::from(options->get("height"));
  // Submits an empty pixel array and then the texture parameters, before build attaches texture as
  // the colour attachment.
  submit(zerv::api::buffers::Uint8Array());
  send_params();
}

RenderTexturePtr RenderTexture::create(const rt::RecordPtr& options) {
  // build runs after construction because it calls shared_from_this, which cannot be used inside
  // the constructor.
  auto rt = Resource::create<RenderTexture>(options);
  rt->build();
  return rt;
}

void RenderTexture::build() {
  fbo = GL_FFI::createFramebuffer();
  // The framebuffer is bound before the attach and status calls below, which act on whatever
  // FRAMEBUFFER is bound.
  bindBuffer();
  renderbuffer = GL_FFI::createRenderbuffer();
  bindRenderBuffer();
  // The depth storage has the texture's size; renderbufferStorage acts on the renderbuffer bound
  // just above.
  GL_FFI::renderbufferStorage(RENDERBUFFER, DEPTH_COMPONENT16, width, height);
  GL_FFI::framebufferTexture2D(FRAMEBUFFER, COLOR_ATTACHMENT0, TextureType::tex_2D, texture, 0);
  GL_FFI::framebufferRenderbuffer(FRAMEBUFFER, DEPTH_ATTACHMENT, RENDERBUFFER, renderbuffer);
  int32_t status = GL_FFI::checkFramebufferStatus(FRAMEBUFFER);
  // The defaults are restored on both paths before the status is acted on; a null binds the state
  // cache's default, or 0 without a cache.
  unbindBuffer(nullptr);
  unbindRenderBuffer(nullptr);
  if (status != FRAMEBUFFER_COMPLETE) {
    // Nothing half-built stays bound or alive behind the error.
    clear();
    throw Error(incomplete_message(status));
  }
  // The texture joins the cache only after the completeness check, so a failed texture is never
  // registered.
  if (auto cache = get_system()) cache->add(std::static_pointer_cast<Resource>(shared_from_this()));
}

// Four statuses get a name; any other is printed in decimal, so a status of 12345 gives
// "Incomplete framebuffer: 12345".
std::string RenderTexture::incomplete_message(int32_t status) {
  switch (status) {
    case 36054:
      return "Incomplete framebuffer: FRAMEBUFFER_INCOMPLETE_ATTACHMENT";
    case 36055:
      return "Incomplete framebuffer: FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT";
    case 36057:
      return "Incomplete framebuffer: FRAMEBUFFER_INCOMPLETE_DIMENSIONS";
    case 36061:
      return "Incomplete framebuffer: FRAMEBUFFER_UNSUPPORTED";
    default:
      return "Incomplete framebuffer: " + std::to_string(status);
  }
}

void RenderTexture::bindBuffer() {
  bind_framebuffer(fbo);
}

void RenderTexture::unbindBuffer(const GLFramebufferPtr& framebuffer) {
  bind_framebuffer(framebuffer);
}

void RenderTexture::bindRenderBuffer() {
  bind_renderbuffer(renderbuffer);
}

void RenderTexture::unbindRenderBuffer(const GLRenderbufferPtr& rb) {
  bind_renderbuffer(rb);
}

void RenderTexture::clear() {
  Texture::clear();
  // Handles already marked invalidated are not deleted again, and a missing handle is skipped.
  if (fbo && !fbo->invalidated) GL_FFI::deleteFramebuffer(fbo);
  if (renderbuffer && !renderbuffer->invalidated) GL_FFI::deleteRenderbuffer(renderbuffer);
}

const rt::TypeInfo& RenderTexture::type_info() const {
  return type_table();
}

const rt::TypeInfo& RenderTexture::type_table() {
  using R = RenderTexture;
  static const rt::TypeInfo info =
      rt::TypeBuilder<R>("calvane.RenderTexture", &Texture::type_table())
          .factory([](const rt::Args& a) -> rt::ObjectPtr {
            // A non-record argument builds with an empty record, so the size defaults to the
            // screen's.
            rt::Value o = rt::arg(a, 0);
            return R::create(o.is_record() ? o.as_record() : rt::Record::make());
          })
          .field("fbo", &R::fbo)
          .field("renderbuffer", &R::renderbuffer)
          .method("bindBuffer", [](R& r, const rt::Args&) { r.bindBuffer(); })
          .method("unbindBuffer",
                  [](R& r, const rt::Args& a) {
                    r.unbindBuffer(rt::arg(a, 0).object_as<
                                   zerv::modules::opengl::native::GLFramebuffer>());
                  })
          .method("bindRenderBuffer", [](R& r, const rt::Args&) { r.bindRenderBuffer(); })
          .method("unbindRenderBuffer",
                  [](R& r, const rt::Args& a) {
                    r.unbindRenderBuffer(rt::arg(a, 0).object_as<
                                         zerv::modules::opengl::native::GLRenderbuffer>());
                  })
          .listed({"fbo", "renderbuffer"})
          .build();
  return info;
}

}  // namespace calvane
