/*
 * Keeps a per-renderer record of the GL state last requested through it, and forwards a setter to
 * GL_FFI only when the new value differs from that record. Each setter follows the same order:
 * compare with the cached field, return on a match, otherwise update the cache and call GL. The
 * host callbacks supply what the cache cannot know itself: the defaults a null binds, the target
 * height for the viewport flip, and whether depth testing is allowed. The 2D and cube texture
 * bindings are static, so all instances share them until reset_statics. A reflection table exposes
 * fields, setters and the static bindings by name.
 */
#include "renderer/core/RenderState.h"

#include "platform/gl/GL_FFI.h"
#include "renderer/math/Rectangle.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"

namespace calvane {

using zerv::modules::opengl::native::GL_FFI;

// Shared by all RenderState instances: a bind made through one cache is treated as already done by
// every other cache.
GLTexturePtr RenderState::bound_texture_2D;
GLTexturePtr RenderState::bound_texture_cube;

// _viewport starts at 0, 0, 0, 0, so the first viewport request reaches GL unless it also converts
// to all zeros.
RenderState::RenderState(RenderStateHost host)
    : host(std::move(host)), _viewport(Rectangle::create(0, 0, 0, 0)) {}

// Only two capabilities have a cached flag; for any other capability, and for DEPTH_TEST while the
// host reports no depth buffer, cached stays null and the call returns without touching GL.
void RenderState::switch_capability(int32_t capability, bool on) {
  bool* cached = nullptr;
  if (capability == GL_FFI::CULL_FACE) {
    cached = &cull_face;
  } else if (capability == GL_FFI::DEPTH_TEST && depth_configured()) {
    cached = &depth_test;
  }
  // A request equal to the cached flag is dropped, so enabling CULL_FACE twice in a row issues one
  // GL_FFI::enable.
  if (!cached || *cached == on) return;
  *cached = on;
  if (on) {
    GL_FFI::enable(capability);
  } else {
    GL_FFI::disable(capability);
  }
}

void RenderState::enable(int32_t capability) {
  switch_capability(capability, true);
}

void RenderState::disable(int32_t capability) {
  switch_capability(capability, false);
}

// depth_function starts at -1, so the first comparison function other than -1 is always sent.
void RenderState::depth_func(int32_t function) {
  if (function == depth_function) return;
  GL_FFI::depthFunc(function);
  depth_function = function;
}

// The cache compares what GL would receive, after the flip: the same request against a target
// of another height (a resize, a render texture) is a different viewport and is sent again.
void RenderState::viewport(double x, double y, double w, double h) {
  // With no target_height slot the height is 0, so the flip gives gy = -(y + h).
  double target_h = host.target_height ? host.target_height() : 0;
  int32_t gx = rt::to_int32_nan_min(x);
  // Flips the top-left y into GL's bottom-left origin; for example, target height 600, y 100 and h
  // 200 give gy = 600 - (100 + 200) = 300.
  int32_t gy = rt::to_int32_nan_min(target_h - (y + h));
  int32_t gw = rt::to_int32_nan_min(w);
  int32_t gh = rt::to_int32_nan_min(h);
  const Rectangle& sent = *_viewport;
  // The comparison is made on the converted integers, so two requests that convert to the same
  // four integers issue one GL call.
  if (sent.x == gx && sent.y == gy && sent.w == gw && sent.h == gh) return;
  _viewport->set_x(gx);
  _viewport->set_y(gy);
  _viewport->set_w(gw);
  _viewport->set_h(gh);
  GL_FFI::viewport(gx, gy, gw, gh);
}

// The comparison uses the request before null is replaced: while _current_fbo is still empty a
// null request returns here, and once the default is cached a null request is bound again, since
// null differs from the stored default handle.
void RenderState::bindFramebuffer(const GLFramebufferPtr& framebuffer) {
  if (framebuffer == _current_fbo) return;
  GLFramebufferPtr bound = framebuffer;
  // A null with no default_fbo slot stays null and is passed to GL_FFI as it is.
  if (!bound && host.default_fbo) bound = host.default_fbo();
  GL_FFI::bindFramebuffer(GL_FFI::FRAMEBUFFER, bound);
  _current_fbo = std::move(bound);
}

void RenderState::bindRenderbuffer(const GLRenderbufferPtr& renderbuffer) {
  if (renderbuffer == _current_rbo) return;
  GLRenderbufferPtr bound = renderbuffer;
  if (!bound && host.default_rbo) bound = host.default_rbo();
  GL_FFI::bindRenderbuffer(GL_FFI::RENDERBUFFER, bound);
  _current_rbo = std::move(bound);
}

void RenderState::useProgram(const GLProgramPtr& program) {
  if (program == _used_program) return;
  _used_program = program;
  GL_FFI::useProgram(program);
}

// _active_texture starts at -1, so the first unit requested is sent.
void RenderState::activeTexture(int32_t unit) {
  if (unit == _active_texture) return;
  GL_FFI::activeTexture(unit);
  _active_texture = unit;
}

void RenderState::bindTexture(int32_t target, const GLTexturePtr& texture) {
  if (target == GL_FFI::TEXTURE_2D) {
    bindTexture2D(texture);
  } else if (target == GL_FFI::TEXTURE_CUBE_MAP) {
    bindTextureCube(texture);
  }
}

void RenderState::bindTexture2D(const GLTexturePtr& texture) {
  if (texture == bound_texture_2D) return;
  bound_texture_2D = texture;
  GL_FFI::bindTexture(GL_FFI::TEXTURE_2D, texture);
}

void RenderState::bindTextureCube(const GLTexturePtr& texture) {
  if (texture == bound_texture_cube) return;
  bound_texture_cube = texture;
  GL_FFI::bindTexture(GL_FFI::TEXTURE_CUBE_MAP, texture);
}

void RenderState::lineWidth(double width) {
  if (width == _last_line_width) return;  // a NaN never matches, so it always reaches GL
  _last_line_width = width;
  GL_FFI::lineWidth(width);
}

void RenderState::depthMask(bool flag) {
  if (flag == _last_depth_mask) return;
  _last_depth_mask = flag;
  GL_FFI::depthMask(flag);
}

// Only the static texture bindings are cleared; each instance keeps its own cached values.
void RenderState::reset_statics() {
  bound_texture_2D.reset();
  bound_texture_cube.reset();
}

const rt::TypeInfo& RenderState::type_info() const {
  return info();
}

namespace {

// Instantiated once per static slot, so each registered function reads or writes its own binding
// and returns the slot after any write; a write changes only the cache, not GL.
template <GLTexturePtr* Slot>
rt::Value texture_static(const rt::Args& a) {
  if (!a.empty()) *Slot = rt::Convert<GLTexturePtr>::from(a[0]);
  return rt::Value(*Slot);
}

}  // namespace

const rt::TypeInfo& RenderState::info() {
  using rt::Args;
  using rt::Value;
  using S = RenderState;
  // Built on the first call to info and reused afterwards; a function-local static is initialised
  // once, even with concurrent callers.
  static const rt::TypeInfo table = [] {
    rt::TypeBuilder<S> b("calvane.RenderState");
    b.field("cull_face", &S::cull_face)
        .field("depth_test", &S::depth_test)
        .field("depth_mask", &S::depth_mask)
        .field("_viewport", &S::_viewport)
        .field("depth_function", &S::depth_function)
        .field("_current_fbo", &S::_current_fbo)
        .field("_current_rbo", &S::_current_rbo)
        .field("_used_program", &S::_used_program)
        .field("_active_texture", &S::_active_texture)
        .field("_last_line_width", &S::_last_line_width)
        .field("_last_depth_mask", &S::_last_depth_mask);
    auto integer = [](const Args& a, size_t i) { return rt::Convert<int>::from(rt::arg(a, i)); };
    auto number = [](const Args& a, size_t i) { return rt::arg(a, i).to_number(); };
    b.method("enable", [integer](S& s, const Args& a) { s.enable(integer(a, 0)); })
        .method("disable", [integer](S& s, const Args& a) { s.disable(integer(a, 0)); })
        .method("depth_func", [integer](S& s, const Args& a) { s.depth_func(integer(a, 0)); })
        .method("viewport",
                [number](S& s, const Args& a) {
                  s.viewport(number(a, 0), number(a, 1), number(a, 2), number(a, 3));
                })
        .method("bindFramebuffer",
                [](S& s, const Args& a) {
                  s.bindFramebuffer(rt::Convert<GLFramebufferPtr>::from(rt::arg(a, 0)));
                })
        .method("bindRenderbuffer",
                [](S& s, const Args& a) {
                  s.bindRenderbuffer(rt::Convert<GLRenderbufferPtr>::from(rt::arg(a, 0)));
                })
        .method("useProgram",
                [](S& s, const Args& a) {
                  s.useProgram(rt::Convert<GLProgramPtr>::from(rt::arg(a, 0)));
                })
        .method("activeTexture", [integer](S& s, const Args& a) { s.activeTexture(integer(a, 0)); })
        .method("bindTexture",
                [integer](S& s, const Args& a) {
                  s.bindTexture(integer(a, 0), rt::Convert<GLTexturePtr>::from(rt::arg(a, 1)));
                })
        .method("bindTexture2D",
                [](S& s, const Args& a) {
                  s.bindTexture2D(rt::Convert<GLTexturePtr>::from(rt::arg(a, 0)));
                })
        .method("bindTextureCube",
                [](S& s, const Args& a) {
                  s.bindTextureCube(rt::Convert<GLTexturePtr>::from(rt::arg(a, 0)));
                })
        .method("lineWidth", [number](S& s, const Args& a) { s.lineWidth(number(a, 0)); })
        .method("depthMask", [](S& s, const Args& a) { s.depthMask(rt::arg(a, 0).to_flag()); });
    // Read without an argument, written with one.
    b.static_fn("bound_texture_2D", texture_static<&S::bound_texture_2D>)
        .static_fn("bound_texture_cube", texture_static<&S::bound_texture_cube>);
    // The factory makes a cache with an empty host, which gives null defaults, height 0 and no
    // depth, so DEPTH_TEST requests through it never reach GL.
    b.factory([](const Args&) -> rt::ObjectPtr { return RenderState::create(); });
    return b.build();
  }();
  return table;
}

}  // namespace calvane
