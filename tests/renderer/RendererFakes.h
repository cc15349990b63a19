/*
 * A fixture for renderer tests. SetUp registers the GL recorders and gives them results under
 * which creation, compilation, linking and uniform lookup succeed, then loads GL_FFI. It points
 * the global spatial and renderer hooks at fixture fields, creates and initialises a renderer, and
 * clears the recorded calls so each test starts from an empty trace. TearDown releases the
 * renderer and restores every hook, binding and entry point. The helpers build geometry and small
 * textures and render the recorded calls as compact strings.
 */
#pragma once
// A renderer over recording OpenGL entry points: every GL entry point is registered under its
// real name, objects get increasing ids, shaders compile and link, and every call is kept in
// order. The screen is 960 x 640 unless a test says otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gl/GL_FFI.h"
#include "platform/native/NativeBridge.h"
#include "platform/native/NativeEntryPoints.h"
#include "renderer/core/Batcher.h"
#include "renderer/core/RenderState.h"
#include "renderer/core/Renderer.h"
#include "renderer/core/RendererHooks.h"
#include "renderer/core/Texture.h"
#include "renderer/geometry/Geometry.h"
#include "renderer/math/Color.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/SpatialHooks.h"
#include "tests/platform/PlatformFakes.h"

namespace rfakes {

using zerv::modules::opengl::native::GL_FFI;

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < GL_FFI::entry_count; ++i) {
      const auto& e = GL_FFI::info(static_cast<GL_FFI::Entry>(i));
      gl.add(e.name, e.argc);
    }
    // All six kinds share one counter, so ids are unique across kinds: the first object created
    // gets 1, the next 2, and so on.
    for (const char* made : {"zerv_gl_create_buffer", "zerv_gl_create_texture",
                             "zerv_gl_create_program", "zerv_gl_create_shader",
                             "zerv_gl_create_framebuffer", "zerv_gl_create_render_buffer"})
      gl.behaviours[made] = [this](const rt::Args&) { return rt::Value(++next_id); };
    // The platform clock that geometry keys read: a tick per reading.
    zerv::native::NativeEntryPoints::add("zerv_timestamp", 0,
                                         [this](const rt::Args&) { return rt::Value(++clock); });
    // The parameter queries return 1, so compile and link status read as success, and the info
    // logs come back empty.
    gl.results["zerv_gl_get_shader_parameter"] = 1;
    gl.results["zerv_gl_get_program_parameter"] = 1;
    gl.results["zerv_gl_get_shader_info_log"] = "";
    gl.results["zerv_gl_get_program_info_log"] = "";
    // Locations start at 101 and increase with each lookup.
    gl.behaviours["zerv_gl_get_uniform_location"] = [this](const rt::Args&) {
      return rt::Value(++next_location);
    };
    gl.install();
    GL_FFI::load_all();
    // The hooks capture this and read the fields when called, so a test may change screen or depth
    // after SetUp.
    calvane::SpatialHooks::screen_size = [this] { return screen; };
    calvane::RendererHooks::renderer = [this] { return renderer; };
    // The state hook yields null while no renderer exists.
    calvane::RendererHooks::state = [this]() -> std::shared_ptr<calvane::RenderState> {
      return renderer ? renderer->state : nullptr;
    };
    calvane::RendererHooks::render_depth = [this] { return depth; };
    // The static bindings are cleared so a texture bound by another test cannot suppress bind
    // calls here.
    calvane::RenderState::bound_texture_2D = nullptr;
    calvane::RenderState::bound_texture_cube = nullptr;
    renderer = calvane::Renderer::create({}, nullptr);
    renderer->init();
    // The calls made by init are discarded, so traces show only what the test itself does.
    gl.calls.clear();
  }
  void TearDown() override {
    // Batchers are cleared before the renderer is released, and the hooks that point at it are
    // reset afterwards.
    if (renderer) renderer->batchers.clear();
    renderer = nullptr;
    calvane::RenderState::bound_texture_2D = nullptr;
    calvane::RenderState::bound_texture_cube = nullptr;
    calvane::RendererHooks::reset();
    calvane::SpatialHooks::reset();
    zerv::native::NativeBridge::reset();
    zerv::native::NativeEntryPoints::reset();
    GL_FFI::load_all();
  }

  // A geometry of `count` vertices at (1, 2), in `batcher` when one is given.
  calvane::geometry::GeometryPtr shape(int32_t type, int count,
                                       const calvane::BatcherPtr& batcher = nullptr,
                                       rt::RecordPtr options = nullptr) {
    if (!options) options = rt::Record::make();
    // These keys are written into a caller's record too, overwriting any primitive_type or
    // no_batcher_add already there.
    options->set("primitive_type", type);
    options->set("no_batcher_add", true);
    auto g = calvane::geometry::Geometry::create(options);
    for (int i = 0; i < count; ++i)
      g->add(calvane::geometry::Vertex::create(calvane::Vector::create(1, 2, 0, 1)));
    if (batcher) batcher->add(g);
    return g;
  }

  calvane::TexturePtr texture(const std::string& id) {
    // Every texture from this helper is 2 x 2 and differs only by id.
    return calvane::Texture::create(rt::Record::make({{"id", id}, {"width", 2}, {"height", 2}}));
  }

  // The calls made since the last clear, as "name" or "name:a,b,..." with integral arguments.
  std::vector<std::string> trace(const std::vector<std::string>& names) const {
    std::vector<std::string> out;
    for (const auto& c : gl.calls) {
      // Calls keep their recorded order, and a name listed twice emits each matching call twice.
      for (const auto& n : names) {
        if (c.name != n) continue;
        // substr(8) removes the 8-character prefix every entry name carries.
        std::string line = c.name.substr(8);  // drop "zerv_gl_"
        std::string sep = ":";
        for (const auto& a : c.args) {
          // Arguments that are neither numbers nor bools are left out, and numbers are truncated,
          // so 2.5 appears as 2.
          if (!a.is_number() && !a.is_bool()) continue;
          line += sep + std::to_string(static_cast<long long>(a.to_number()));
          sep = ",";
        }
        out.push_back(line);
      }
    }
    return out;
  }

  fakes::EntryRecorder gl;
  // The screen size returned by the spatial hook.
  calvane::ScreenSize screen{960, 640};
  bool depth = false;
  int next_id = 0;
  // The counter is pre-incremented, so the first location handed out is 101.
  int next_location = 100;
  // Advanced before each reading, so the first timestamp is 1.
  double clock = 0;
  calvane::RendererPtr renderer;
};

}  // namespace rfakes
