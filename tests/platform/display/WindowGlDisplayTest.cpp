// A real window with its OpenGL context under Xvfb and Mesa: creation, clear, read-back, swap,
// and the byte-length checks of the uploads and reads against a live driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "platform/api/buffers/Float32Array.h"
#include "platform/api/buffers/Uint8Array.h"
#include "platform/gl/GL_FFI.h"
#include "platform/native/EventConversion.h"
#include "platform/native/GLEntryPoints.h"
#include "platform/native/WindowEntryPoints.h"
#include "platform/native/WindowSDL2.h"
#include "platform/native/window/Windowing.h"
#include "platform/windowing/Windowing.h"
#include "tests/platform/PlatformFakes.h"
#include "tests/support/DisplayWindow.h"

using GL = zerv::modules::opengl::native::GL_FFI;
using zerv::modules::opengl::native::GLView;

namespace {

using zerv::api::buffers::ArrayBuffer;
using zerv::api::buffers::Float32Array;
using zerv::api::buffers::Uint8Array;

// A view claiming a range of its own choosing over the buffer, checked by the native side.
GLView raw_view(const std::shared_ptr<ArrayBuffer>& b, int offset, int length) {
  // No check happens here. Offset and length reach the native side as given, and that is where a
  // range beyond the buffer is refused.
  return GLView{rt::Value(b), offset, length};
}

// Opens one 320 by 200 window for the whole suite, shared by every test. A test that changes the
// window or GL state resets it after use, such as onrender, the bridge's send and
// framebuffer_available.
class RealWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Log lines are collected before the window opens, so the start-up GLEW line can be checked
    // later.
    zerv::native::NativeBridge::instance().log = [](int level, const std::string& line) {
      logged().emplace_back(level, line);
    };
    testsupport::DisplayWindow::open(320, 200, zerv::native::input_entry_points());
    platform = testsupport::DisplayWindow::platform;
    windowing = testsupport::DisplayWindow::windowing;
    window = testsupport::DisplayWindow::window;
  }
  static void TearDownTestSuite() {
    // The suite's own reference to the window is dropped before DisplayWindow closes the display.
    window.reset();
    testsupport::DisplayWindow::close();
  }
  // A function-local static, so the log sink set in SetUpTestSuite and the tests share one list,
  // created on first use.
  static std::vector<std::pair<int, std::string>>& logged() {
    static std::vector<std::pair<int, std::string>> lines;
    return lines;
  }
  static std::array<int, 4> pixel(int x, int y) {
    // Four bytes is exactly what a 1 by 1 RGBA byte read needs, so the length check passes.
    Uint8Array px(4);
    GL::readPixels(x, y, 1, 1, GL::RGBA, GL::UNSIGNED_BYTE, px);
    return {px[0], px[1], px[2], px[3]};
  }
  // Builds a program from a fixed GLSL 1.20 vertex shader and the given fragment source. Compile
  // and link failures are reported with the info log, but the program is returned anyway.
  static std::shared_ptr<zerv::modules::opengl::native::GLProgram> program(const char* fragment) {
    auto vs = GL::createShader(GL::VERTEX_SHADER);
    GL::shaderSource(
        vs, "#version 120\nattribute vec2 p;\nvoid main() { gl_Position = vec4(p, 0.0, 1.0); }\n");
    GL::compileShader(vs);
    EXPECT_EQ(GL::getShaderParameter(vs, GL::COMPILE_STATUS), 1) << GL::getShaderInfoLog(vs);
    auto fs = GL::createShader(GL::FRAGMENT_SHADER);
    GL::shaderSource(fs, fragment);
    GL::compileShader(fs);
    EXPECT_EQ(GL::getShaderParameter(fs, GL::COMPILE_STATUS), 1) << GL::getShaderInfoLog(fs);
    auto p = GL::createProgram();
    GL::attachShader(p, vs);
    GL::attachShader(p, fs);
    // Bound before linking, since attribute bindings take effect only when the program is linked.
    GL::bindAttribLocation(p, 0, "p");
    GL::linkProgram(p);
    EXPECT_EQ(GL::getProgramParameter(p, GL::LINK_STATUS), 1) << GL::getProgramInfoLog(p);
    return p;
  }

  // Filled from DisplayWindow in SetUpTestSuite and read by every test.
  static fakes::FakePlatform* platform;
  static zerv::system::window::Windowing* windowing;
  static std::shared_ptr<zerv::system::window::Window> window;
};

fakes::FakePlatform* RealWindow::platform = nullptr;
zerv::system::window::Windowing* RealWindow::windowing = nullptr;
std::shared_ptr<zerv::system::window::Window> RealWindow::window;

TEST_F(RealWindow, OpensWithTheSharedContext) {
  ASSERT_FALSE(window->handle.is_null());
  EXPECT_FALSE(window->closed);
  EXPECT_GT(window->id, 0);
  EXPECT_EQ(window->width, 320);
  EXPECT_EQ(window->height, 200);
  EXPECT_EQ(window->config->get("title"), rt::Value("Ostrevel"));
  auto render = platform->render();
  EXPECT_EQ(render->get("red_bits"), rt::Value(8));
  EXPECT_EQ(render->get("opengl").as_record()->get("profile"), rt::Value(0));
  auto attributes = GL::getContextAttributes();
  ASSERT_TRUE(attributes.is_record());
  EXPECT_EQ(attributes.as_record()->get("premultipliedAlpha"), rt::Value(false));
  const std::string version = GL::versionString();
  // rfind at position 0 tests that the version string starts with "/ ".
  EXPECT_EQ(version.rfind("/ ", 0), 0u) << version;
  EXPECT_TRUE(GL::getParameter(GL::MAX_TEXTURE_SIZE).is_int());
  EXPECT_EQ(GL::getParameter(GL::VIEWPORT).as_array()->size(), 4u);
  EXPECT_TRUE(GL::getParameter(GL::VERSION).is_string());
  // An unknown parameter name yields null rather than throwing.
  EXPECT_TRUE(GL::getParameter(0).is_null());
  bool said_ok = false;
  // Looks for the start-up line that the bridge logged while the window opened.
  for (const auto& [level, line] : logged()) said_ok |= line == "/ zerv / GLEW init ok";
  EXPECT_TRUE(said_ok);
}

TEST_F(RealWindow, ClearsToAColourReadsItBackAndSwaps) {
  window->onrender = [](zerv::system::window::Window&) {
    GL::viewport(0, 0, 320, 200);
    GL::clearColor(0.2, 0.4, 0.6, 1.0);
    GL::clear(GL::COLOR_BUFFER_BIT);
    auto px = pixel(10, 10);
    // 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153; a tolerance of 1 allows for driver rounding.
    EXPECT_NEAR(px[0], 51, 1);
    EXPECT_NEAR(px[1], 102, 1);
    EXPECT_NEAR(px[2], 153, 1);
    EXPECT_EQ(px[3], 255);
  };
  windowing->update();  // makes the context current, renders, swaps
  EXPECT_EQ(GL::getError(), GL::NO_ERROR);
  window->onrender = nullptr;
  windowing->update();  // without a render callback the window clears to black
  EXPECT_EQ(GL::getError(), GL::NO_ERROR);
}

TEST_F(RealWindow, ShortBuffersAreRefusedBeforeOpenGLTouchesThem) {
  // 15 bytes is one short of the 2 × 2 × 4 = 16 that the first read needs.
  Uint8Array small(15);
  EXPECT_THROW(GL::readPixels(0, 0, 2, 2, GL::RGBA, GL::UNSIGNED_BYTE, small),
               zerv::native::GLDataError);
  // A view that claims more than its storage holds.
  EXPECT_THROW(GL::readPixels(0, 0, 1, 1, GL::RGBA, GL::UNSIGNED_BYTE,
                              raw_view(small.view()->buffer, 12, 4)),
               zerv::native::GLDataError);
  // With no buffer at all, the read is refused as well.
  EXPECT_THROW(GL::readPixels(0, 0, 1, 1, GL::RGBA, GL::UNSIGNED_BYTE, std::nullopt),
               zerv::native::GLDataError);
  auto tex = GL::createTexture();
  GL::bindTexture(GL::TEXTURE_2D, tex);
  // 3 RGB rows of 3 pixels with 4-byte row alignment need 12 + 12 + 9 = 33 bytes.
  EXPECT_THROW(GL::texImage2D(GL::TEXTURE_2D, 0, GL::RGB, 3, 3, 0, GL::RGB, GL::UNSIGNED_BYTE,
                              Uint8Array(32)),
               zerv::native::GLDataError);
  // Exactly 33 bytes is accepted.
  GL::texImage2D(GL::TEXTURE_2D, 0, GL::RGB, 3, 3, 0, GL::RGB, GL::UNSIGNED_BYTE, Uint8Array(33));
  // A null upload only allocates the 8 by 8 texture, so there is no byte length to check.
  GL::texImage2D(GL::TEXTURE_2D, 0, GL::RGBA, 8, 8, 0, GL::RGBA, GL::UNSIGNED_BYTE, std::nullopt);
  // A 2 by 2 RGBA sub-image needs 16 bytes, so the 15-byte array is refused here as in readPixels.
  EXPECT_THROW(GL::texSubImage2D(GL::TEXTURE_2D, 0, 0, 0, 2, 2, GL::RGBA, GL::UNSIGNED_BYTE, small),
               zerv::native::GLDataError);
  // vertexAttrib4fv needs four floats; three are refused.
  EXPECT_THROW(GL::vertexAttrib4fv(0, Float32Array(3)), zerv::native::GLDataError);
  GL::vertexAttrib4fv(0, Float32Array(4));
  GL::deleteTexture(tex);
  // The refused calls never reached OpenGL, so no GL error is pending.
  EXPECT_EQ(GL::getError(), GL::NO_ERROR);
}

TEST_F(RealWindow, AMissingUniformLocationLeavesLocationZeroAlone) {
  auto p = program("#version 120\nuniform vec4 tint;\nvoid main() { gl_FragColor = tint; }\n");
  GL::useProgram(p);
  rt::Value tint = GL::getUniformLocation(p, "tint");
  ASSERT_TRUE(tint.is_int());
  // A name the program does not have gives null as a uniform location and -1 as an attribute
  // location.
  EXPECT_TRUE(GL::getUniformLocation(p, "missing").is_null());
  EXPECT_EQ(GL::getAttribLocation(p, "missing"), -1);
  GL::uniform4f(tint, 0.25, 0.5, 0.75, 1.0);
  const rt::Value missing = GL::getUniformLocation(p, "missing");
  // Writes through the null location do nothing and raise no GL error, so uniform location 0 is
  // never written in its place.
  GL::uniform4f(missing, 9, 9, 9, 9);
  GL::uniform1f(missing, 9);
  GL::uniform4fv(missing, Float32Array(4));
  EXPECT_EQ(GL::getError(), GL::NO_ERROR);
  // getUniform returns the vec4 as an array. Its first entry shows the 0.25 set earlier survived
  // the writes to the missing location.
  rt::Value now = GL::getUniform(p, tint);
  ASSERT_TRUE(now.is_array());
  EXPECT_EQ((*now.as_array())[0], rt::Value(0.25));
  auto info = GL::getActiveUniform(p, 0);
  EXPECT_EQ(info.as_record()->get("name"), rt::Value("tint"));
  EXPECT_EQ(info.as_record()->get("type"), rt::Value(GL::FLOAT_VEC4));
  GL::useProgram(nullptr);
  GL::deleteProgram(p);
}

TEST_F(RealWindow, FramebuffersWorkAndDegradeWithoutTheExtension) {
  auto fb = GL::createFramebuffer();
  EXPECT_GT(fb->id, 0);
  GL::deleteFramebuffer(fb);
  // Forcing the availability check to false makes the create calls return objects with id 0.
  zerv::native::GLState::instance().framebuffer_available = [] { return false; };
  logged().clear();
  EXPECT_EQ(GL::createFramebuffer()->id, 0);
  // createFramebuffer degrades silently, while createRenderbuffer logs exactly one line naming the
  // GL call it skipped.
  EXPECT_TRUE(logged().empty());
  EXPECT_EQ(GL::createRenderbuffer()->id, 0);
  ASSERT_EQ(logged().size(), 1u);
  EXPECT_EQ(logged()[0].second,
            "zerv / framebuffer object extension not found. / GenRenderbuffers");
  // Cleared so the override does not carry into later tests.
  zerv::native::GLState::instance().framebuffer_available = nullptr;
}

TEST_F(RealWindow, HiddenWindowsIgnoreRequestsUntilShown) {
  // Here close hides the window: the title change below is ignored, and show brings the window
  // back under the same id.
  window->close();
  window->set_title("hidden");
  char const* title = SDL_GetWindowTitle(SDL_GetWindowFromID(window->id));
  EXPECT_STREQ(title, "Ostrevel");
  window->show();
  window->set_title("shown");
  EXPECT_STREQ(SDL_GetWindowTitle(SDL_GetWindowFromID(window->id)), "shown");
  EXPECT_EQ(windowing->display_count() >= 1, true);
  EXPECT_GT(windowing->display_bounds(0).as_record()->get("width").as_int(), 0);
}

TEST_F(RealWindow, DestroyingSendsTheDestroyRecord) {
  auto second = windowing->create(rt::Record::make({{"width", 64}, {"height", 64}}));
  ASSERT_FALSE(second->handle.is_null());
  std::vector<rt::Value> sent;
  // Captures everything the bridge sends while the second window is destroyed.
  zerv::native::NativeBridge::instance().send = [&](const rt::Value& e) { sent.push_back(e); };
  const int id = second->id;
  second->destroy();
  zerv::native::NativeBridge::instance().send = nullptr;
  ASSERT_EQ(sent.size(), 1u);
  auto w = sent[0].as_record()->get("window").as_record();
  // The destroy record is nested under "window", with type 16 and the id the window had.
  EXPECT_EQ(w->get("type"), rt::Value(16));
  EXPECT_EQ(w->get("window_id"), rt::Value(id));
  // Afterwards the id no longer finds a window, and the handle is null.
  EXPECT_EQ(windowing->window_from_id(id), nullptr);
  EXPECT_TRUE(second->handle.is_null());
}

}  // namespace

namespace {

TEST_F(RealWindow, SdlWindowEventsKeepTheWindowRecordInStep) {
  std::vector<rt::Value> seen;
  window->onevent = [&](const rt::Value& e) { seen.push_back(e); };
  // Sends converted events straight back into the windowing, so the window's record is updated as
  // it would be in a running app.
  zerv::native::NativeBridge::instance().send = [](const rt::Value& e) { windowing->on_event(e); };
  // set_size queues SDL events. The loop drains them all and offers each one to both the input
  // converter and the window converter.
  window->set_size(400, 300);
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    zerv::native::convert_input_event(event);
    zerv::native::convert_window_event(event);
  }
  zerv::native::NativeBridge::instance().send = nullptr;
  window->onevent = nullptr;
  EXPECT_EQ(window->width, 400);
  EXPECT_EQ(window->height, 300);
  bool sized = false;
  for (const auto& e : seen) {
    auto r = e.as_record();
    // Records of type 7 carry the new size, with the width 400 under x.
    if (r->get("type") == rt::Value(7)) {
      sized = true;
      EXPECT_EQ(r->get("window_id"), rt::Value(window->id));
      EXPECT_TRUE(r->get("timestamp").is_double());
      EXPECT_EQ(r->get("event").as_record()->get("x"), rt::Value(400));
    }
  }
  EXPECT_TRUE(sized);
}

}  // namespace
