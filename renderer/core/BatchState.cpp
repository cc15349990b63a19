/*
 * Tracks GL state across one batcher walk. For each geometry, update saves the working state into
 * last_geom_state, merges the geometry's state into it and reports whether pending vertices must
 * be drawn first. activate calls apply only when the state is dirty or clipping is in play. apply
 * rebinds the texture when the object changed, activates the shader, runs group callbacks on a
 * group change and switches the scissor test. deactivate unbinds everything and runs the last
 * group's post_render at the walk's end.
 */
#include "renderer/core/BatchState.h"

#include "platform/gl/GL_FFI.h"
#include "renderer/core/Batcher.h"
#include "renderer/core/RenderState.h"
#include "renderer/core/Renderer.h"
#include "renderer/core/Shader.h"
#include "renderer/core/Texture.h"
#include "renderer/geometry/Geometry.h"
#include "renderer/geometry/GeometryState.h"
#include "renderer/math/Rectangle.h"
#include "renderer/spatial/Camera.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"

namespace calvane {

using zerv::modules::opengl::native::GL_FFI;
constexpr int32_t SCISSOR_TEST = 3089;

BatchState::BatchState(Batcher* batcher)
    : batcher(batcher),
      geom_state(geometry::GeometryState::create()),
      last_geom_state(geometry::GeometryState::create()) {}

void BatchState::force_dirty() { geom_state->dirty = true; }

// The fallback is the renderer's textured shader when a texture is set and its plain shader
// otherwise; without a renderer the result is null.
ShaderPtr BatchState::active_shader() const {
  if (geom_state->shader) return geom_state->shader;
  Renderer* renderer = batcher ? batcher->renderer : nullptr;
  if (!renderer) return nullptr;
  return geom_state->texture ? renderer->shaders.textured.shader : renderer->shaders.plain.shader;
}

// clip_rect is re-read only when the merged state clips, so otherwise both rectangles keep their
// values. The two are compared as pointers, so a different rectangle object with the same numbers
// still counts as a change.
bool BatchState::update(geometry::Geometry& g) {
  geom_state->clone_onto(*last_geom_state);
  geom_state->update(*g.state);
  if (geom_state->clip) {
    last_clip_rect = clip_rect;
    clip_rect = g.get_clip_rect();
  }
  if (geom_state->dirty) return true;
  return clip_rect != last_clip_rect;
}

void BatchState::activate(Batcher& b) {
  // The usual step of a walk, a geometry sharing the state in force, applies nothing.
  if (geom_state->dirty || geom_state->clip || is_clipping) apply(b);
}

void BatchState::apply(Batcher& b) {
  Renderer* renderer = b.renderer;
  if (geom_state->dirty) {
    if (const TexturePtr& texture = geom_state->texture) {
      // The texture is rebound when the bound object differs or no id is recorded. Its id is
      // recorded even when it has no native texture to bind.
      if (last_texture.lock() != texture || !last_texture_id) {
        last_texture = texture;
        last_texture_id = texture->id;
        if (texture->texture) texture->bind();
      }
    } else {
      // With no texture, the state unbinds and forgets the last one, so the next textured geometry
      // always binds.
      if (renderer && renderer->state) renderer->state->bindTexture2D(nullptr);
      last_texture_id.reset();
      last_texture.reset();
    }

    if (ShaderPtr shader = active_shader()) {
      b.shader_activate(*shader);
      if (shader->program) last_shader_id = shader->program->id;
    }

    // The old group's post_render callbacks run before the new group's pre_render ones. last_group
    // starts at -1, so the first change runs post callbacks only if group -1 has entries.
    if (geom_state->group != last_group) {
      auto run = [&b](int32_t group, bool pre) {
        auto found = b.groups.find(group);
        if (found == b.groups.end()) return;
        // The list is copied, so a callback that adds groups cannot disturb this loop.
        auto list = found->second;
        for (const BatchGroupPtr& g : list) {
          const BatchGroup::Callback& call = pre ? g->pre_render : g->post_render;
          if (call) call(b);
        }
      };
      run(last_group, false);
      run(geom_state->group, true);
      last_group = geom_state->group;
    }
  }

  if (geom_state->clip) {
    if (!is_clipping) {
      GL_FFI::enable(SCISSOR_TEST);
      is_clipping = true;
    }
    // Scissor is reset only when the rectangle's values differ from the last one's. GL counts y
    // from the bottom, so y is flipped against the viewport height. Example: viewport h 600 and
    // rect y 100, h 50 give a scissor y of 600 - 150 = 450.
    if (clip_rect && !clip_rect->equal(last_clip_rect.get())) {
      double view_h = b.view && b.view->get_viewport() ? b.view->get_viewport()->h : 0;
      GL_FFI::scissor(rt::to_int32_nan_min(clip_rect->x),
                      rt::to_int32_nan_min(view_h - (clip_rect->y + clip_rect->h)),
                      rt::to_int32_nan_min(clip_rect->w), rt::to_int32_nan_min(clip_rect->h));
    }
  } else if (is_clipping) {
    GL_FFI::disable(SCISSOR_TEST);
    is_clipping = false;
  }

  // Cleaning after applying lets the next activate skip unless the state changes again.
  geom_state->clean();
}

// The texture is unbound only if one was recorded, but the program is always dropped. The
// post_render callbacks of the group still in force then run, and scissor is switched off.
void BatchState::deactivate(Batcher& b) {
  Renderer* renderer = b.renderer;
  if (renderer && renderer->state) {
    if (last_texture_id) renderer->state->bindTexture2D(nullptr);
    renderer->state->useProgram(nullptr);
  }
  auto found = b.groups.find(last_group);
  if (found != b.groups.end()) {
    auto list = found->second;
    for (const BatchGroupPtr& g : list)
      if (g->post_render) g->post_render(b);
  }
  if (is_clipping) {
    GL_FFI::disable(SCISSOR_TEST);
    is_clipping = false;
  }
}

namespace {
// The optional ids read as null when unset. batcher is handed out as a shared pointer obtained
// through shared_from_this.
rt::TypeInfo build_info() {
  using S = BatchState;
  rt::TypeBuilder<S> b("calvane.BatchState");
  b.field("batcher", [](S& s) {
     return s.batcher ? rt::Value(std::static_pointer_cast<Batcher>(s.batcher->shared_from_this()))
                      : rt::Value();
   })
      .field("geom_state", [](S& s) { return rt::Value(s.geom_state); })
      .field("last_geom_state", [](S& s) { return rt::Value(s.last_geom_state); })
      .field("last_texture_id",
             [](S& s) { return s.last_texture_id ? rt::Value(*s.last_texture_id) : rt::Value(); })
      .field("last_shader_id",
             [](S& s) { return s.last_shader_id ? rt::Value(*s.last_shader_id) : rt::Value(); })
      .field("last_group", &S::last_group)
      .field("is_clipping", &S::is_clipping)
      .field("clip_rect", [](S& s) { return rt::Value(s.clip_rect); })
      .field("last_clip_rect", [](S& s) { return rt::Value(s.last_clip_rect); })
      .field("log", &S::log)
      .method("active_shader", [](S& s, const rt::Args&) { return rt::Value(s.active_shader()); })
      .method("str", [](S& s, const rt::Args&) { s.str(); });
  return b.build();
}
}  // namespace

const rt::TypeInfo& BatchState::info() {
  static const rt::TypeInfo table = build_info();
  return table;
}
const rt::TypeInfo& BatchState::type_info() const { return info(); }

}  // namespace calvane
