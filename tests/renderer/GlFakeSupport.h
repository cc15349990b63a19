#pragma once
// Recording OpenGL for the renderer's resource tests: every entry point of the call layer is
// registered under its real name and recorded; creation calls hand out fresh ids, shaders
// "compile" unless their source contains "syntax error", programs link unless `link_fails`,
// uniform locations are numbered per name. The renderer's state cache is installed in the
// renderer hooks, and a small resource cache stands in for the engine's.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/api/Promises.h"
#include "runtime/Json.h"
#include "platform/gl/GL_FFI.h"
#include "platform/native/NativeBridge.h"
#include "renderer/core/RenderState.h"
#include "renderer/core/RendererHooks.h"
#include "renderer/resource/Resource.h"
#include "renderer/resource/ResourceSystem.h"
#include "renderer/spatial/SpatialHooks.h"
#include "tests/platform/PlatformFakes.h"

namespace testsupport {

// Keeps resources by id and records the events reported to it.
class FakeResourceSystem : public vesk::resource::ResourceSystem {
 public:
  std::map<std::string, vesk::resource::ResourcePtr> listed;
  std::vector<int32_t> events;
  std::vector<std::string> texture_loads;

  bool remove(const vesk::resource::ResourcePtr& r) override { return listed.erase(r->id) > 0; }
  void emit(int32_t event, const rt::Value&) override { events.push_back(event); }
  void add(const vesk::resource::ResourcePtr& r) override { listed[r->id] = r; }
  vesk::resource::ResourcePtr get(const std::string& id) const override {
    auto it = listed.find(id);
    return it == listed.end() ? nullptr : it->second;
  }
  zerv::api::PromisePtr load_texture(const std::string& id, const rt::RecordPtr&) override {
    texture_loads.push_back(id);
    return zerv::api::Promise::reject(rt::Value("no texture " + id));
  }
};

// Installed for its lifetime; names it does not know still load through the loader it found.
class FakeGl {
 public:
  FakeGl() {
    using zerv::modules::opengl::native::GL_FFI;
    for (int i = 0; i < GL_FFI::entry_count; ++i) {
      const auto& e = GL_FFI::info(static_cast<GL_FFI::Entry>(i));
      gl.add(e.name, e.argc);
    }
    for (const char* create : {"zerv_gl_create_texture", "zerv_gl_create_shader",
                               "zerv_gl_create_program", "zerv_gl_create_framebuffer",
                               "zerv_gl_create_render_buffer", "zerv_gl_create_buffer"})
      gl.behaviours[create] = [this](const rt::Args&) { return rt::Value(++next_id); };
    gl.behaviours["zerv_gl_shader_source"] = [this](const rt::Args& a) {
      sources[a[0].as_int()] = a[1].is_string() ? a[1].as_string() : "";
      return rt::Value();
    };
    gl.behaviours["zerv_gl_get_shader_parameter"] = [this](const rt::Args& a) {
      return rt::Value(failing(a[0].as_int()) ? 0 : 1);
    };
    gl.behaviours["zerv_gl_get_shader_info_log"] = [this](const rt::Args& a) {
      return rt::Value(failing(a[0].as_int()) ? std::string("0:3(1): error: syntax error\r\n\n")
                                              : std::string());
    };
    gl.behaviours["zerv_gl_get_program_parameter"] = [this](const rt::Args&) {
      return rt::Value(link_fails ? 0 : 1);
    };
    gl.results["zerv_gl_get_program_info_log"] = rt::Value(std::string("error: no main\n"));
    gl.behaviours["zerv_gl_get_uniform_location"] = [this](const rt::Args& a) {
      std::string name = a[1].as_string();
      if (!locations.count(name)) locations[name] = location_base + int(locations.size());
      return rt::Value(locations[name]);
    };
    gl.behaviours["zerv_gl_check_framebuffer_status"] = [this](const rt::Args&) {
      return rt::Value(framebuffer_status);
    };
    auto previous = zerv::native::NativeBridge::instance().load;
    gl.install();
    auto recorder = zerv::native::NativeBridge::instance().load;
    zerv::native::NativeBridge::instance().load = [previous, recorder](
                                                      const std::string& lib,
                                                      const std::string& name, int argc) {
      rt::Value found = recorder(lib, name, argc);
      return found.is_null() && previous ? previous(lib, name, argc) : found;
    };
    GL_FFI::load_all();
    calvane::RenderState::reset_statics();
    state = calvane::RenderState::create();
    calvane::RendererHooks::state = [this] { return state; };
    calvane::SpatialHooks::screen_size = [] { return calvane::ScreenSize{960, 640}; };
    system = std::make_shared<FakeResourceSystem>();
  }
  ~FakeGl() {
    calvane::RendererHooks::reset();
    calvane::SpatialHooks::reset();
    calvane::RenderState::reset_statics();
    zerv::api::Promises::reset();
    zerv::native::NativeBridge::reset();
    zerv::modules::opengl::native::GL_FFI::load_all();
  }
  bool failing(int shader) { return sources[shader].find("syntax error") != std::string::npos; }
  // A constructor record for a resource of this test's cache.
  rt::RecordPtr options(std::initializer_list<std::pair<std::string, rt::Value>> fields) {
    auto r = rt::Record::make(fields);
    r->set("system", rt::Value(std::static_pointer_cast<rt::Object>(system)));
    return r;
  }
  // The calls recorded since the last `forget`, as "name(args)" lines.
  std::vector<std::string> calls() const {
    std::vector<std::string> out;
    for (const auto& c : gl.calls) {
      std::string line = c.name.substr(8) + "(";
      for (size_t i = 0; i < c.args.size(); ++i) {
        if (i) line += ",";
        const auto& v = c.args[i];
        line += v.is_string() ? v.as_string() : v.is_number() ? rt::json_stringify(v) : v.is_bool() ? (v.as_bool() ? "true" : "false") : v.is_null() ? "null" : "obj";
      }
      out.push_back(line + ")");
    }
    return out;
  }
  void forget() { gl.calls.clear(); }
  static void settle() {
    for (int i = 0; i < 8; ++i) zerv::api::Promises::step();
  }

  fakes::EntryRecorder gl;
  int next_id = 0;
  std::map<int, std::string> sources;
  bool link_fails = false;
  int location_base = 10;
  int framebuffer_status = 36053;
  std::map<std::string, int> locations;
  std::shared_ptr<calvane::RenderState> state;
  std::shared_ptr<FakeResourceSystem> system;
};

class RecordingGl : public ::testing::Test, public FakeGl {};

}  // namespace testsupport
