#include "game/Main.h"

#include <cmath>
#include <exception>
#include <utility>

#include "engine/core/Core.h"
#include "engine/core/Screen.h"
#include "engine/core/States.h"
#include "engine/core/Vesk.h"
#include "game/assets/LoadCheck.h"
#include "game/assets/MemoryReport.h"
#include "game/assets/Pack.h"
#include "game/assets/StartupReport.h"
#include "game/model/GlobalVars.h"
#include "game/model/ParcelManager.h"
#include "game/screens/CoffeeState.h"
#include "game/screens/DeskState.h"
#include "game/screens/DistributionState.h"
#include "game/screens/EndState.h"
#include "game/screens/HandOver.h"
#include "game/screens/IntroState.h"
#include "game/screens/LoadingState.h"
#include "game/screens/MenuState.h"
#include "game/screens/SplashState.h"
#include "game/screens/TestState.h"
#include "game/utility/GameLog.h"
#include "game/utility/MouseEventHandler.h"
#include "game/utility/Resolution.h"
#include "platform/Zerv.h"
#include "platform/assets/Assets.h"
#include "platform/input/Keycodes.h"
#include "platform/input/ModState.h"
#include "platform/windowing/Window.h"
#include "renderer/core/Renderer.h"
#include "renderer/math/Color.h"
#include "renderer/math/Vector.h"
#include "runtime/Json.h"
#include "runtime/LoadError.h"
#include "runtime/Number.h"

namespace {

rt::RecordPtr record_of(const rt::RecordPtr& parent, const char* key) {
  if (!parent) return nullptr;
  rt::Value v = parent->get(key);
  return v.is_record() ? v.as_record() : nullptr;
}

rt::RecordPtr ensure_record(const rt::RecordPtr& parent, const char* key) {
  if (auto found = record_of(parent, key)) return found;
  auto made = rt::Record::make();
  parent->set(key, made);
  return made;
}

// What stopped the loading in `ready`, for the first frame to end the start with.
std::exception_ptr s_loadFailure;

// A number cut towards zero; what does not read as a number counts as 0.
int cut(const rt::Value& v) { return rt::to_int32_nan_min(std::trunc(v.to_number())); }

std::shared_ptr<zerv::system::window::Window> game_window() {
  auto core = vesk::Vesk::core;
  return core && core->app ? core->app->window : nullptr;
}

}  // namespace

void Main::applyRuntime(const rt::RecordPtr& config) {
  const auto runtime = record_of(config, "runtime");
  if (auto wanted = record_of(runtime, "window")) {
    auto window = ensure_record(config, "window");
    for (const char* key : {"width", "height"})
      if (wanted->has(key)) window->set(key, cut(wanted->get(key)));
    for (const char* key : {"fullscreen", "borderless", "resizable"})
      if (wanted->has(key)) window->set(key, cut(wanted->get(key)) == 1);
    // The scale is fixed at 1 whatever the file asks.
    if (wanted->has("tween_scale")) GlobalVars::TWEEN_SCALE = 1.0;
  }
  s_openGLAsked.clear();
  if (auto wanted = record_of(runtime, "opengl")) {
    s_openGLAsked = "config.json asked for \"opengl\": " + rt::json_stringify(rt::Value(wanted));
    auto opengl = ensure_record(ensure_record(config, "render"), "opengl");
    for (const char* key : {"major", "minor"})
      if (wanted->has(key)) opengl->set(key, cut(wanted->get(key)));
    if (wanted->has("profile")) {
      const rt::Value profile = wanted->get("profile");
      if (profile.is_string() && profile.as_string() == "core") opengl->set("profile", 1);
      if (profile.is_string() && profile.as_string() == "compatibility")
        opengl->set("profile", 0);
    }
  }
}

std::string Main::s_openGLAsked;

rt::RecordPtr Main::config(rt::RecordPtr config) {
  if (!config) config = rt::Record::make();
  applyRuntime(config);
  ensure_record(config, "window")->set("title", TITLE);
  auto preload = ensure_record(config, "preload");
  if (!preload->get("bytes").is_array()) preload->set("bytes", rt::Value::array());
  preload->get("bytes").as_array()->push_back(
      rt::Value(rt::Record::make({{"id", ParcelManager::ASSET_PACK}})));
  // The preload reads the pack only after the window is open and its start delay has passed;
  // read and unpacked meanwhile on a thread of its own, it is ready when the preload asks.
  // Without a window the engine preloads nothing.
  auto core = vesk::Vesk::core;
  auto assets = core && core->app ? core->app->assets : nullptr;
  if (assets && config->get("has_window").to_flag()) {
    const std::string pack = assets->path(ParcelManager::ASSET_PACK);
    // Said now, before the window opens, and in words: the preload would only report that an
    // item failed once the window had opened.
    if (auto why = rt::why_unreadable(pack)) throw rt::LoadError(pack, *why);
    Pack::prefetch(ParcelManager::ASSET_PACK, pack);
  }
  return config;
}

void Main::ready() {
  // The engine's start and the preload of the packed file end here.
  MemoryReport::step("ready");
  if (vesk::Vesk::renderer)
    vesk::Vesk::renderer->clear_color = calvane::Color::create(25 / 255.0, 22 / 255.0, 15 / 255.0, 1);
  if (auto window = game_window()) {
    window->set_min_size(rt::Record::make({{"x", BASE_WIDTH}, {"y", BASE_HEIGHT}}));
    StartupReport::watch(*window);
  }
  auto screen = vesk::Vesk::get_screen();
  utility::Resolution::initialize(
      calvane::Vector::create(BASE_WIDTH, BASE_HEIGHT),
      calvane::Vector::create(screen ? screen->get_w() : 0, screen ? screen->get_h() : 0));
  try {
    ParcelManager::LoadAssetPack();
    LoadCheck::run();
  } catch (const rt::LoadError&) {
    // Thrown from here it would unwind through the preload's promise while that promise is
    // settling, leaving it holding its own callbacks (a cycle the leak checker reports); the
    // first frame ends the start instead, outside every promise.
    s_loadFailure = std::current_exception();
    return;
  }
  m_screenStates = std::make_shared<vesk::States>();
  auto options = rt::Record::make({{"machine", rt::Value(m_screenStates)}});
  m_screenStates->add(std::make_shared<screenstates::DeskState>(options));
  m_screenStates->add(std::make_shared<screenstates::MenuState>(options));
  m_screenStates->add(std::make_shared<screenstates::DistributionState>(options));
  m_screenStates->add(screenstates::LoadingState::create(options));
  m_screenStates->add(std::make_shared<screenstates::CoffeeState>(options));
  m_screenStates->add(std::make_shared<screenstates::TestState>(options));
  m_screenStates->add(std::make_shared<screenstates::EndState>(options));
  m_screenStates->add(std::make_shared<screenstates::IntroState>(options));
  m_screenStates->add(std::make_shared<screenstates::SplashState>(options));
  m_screenStates->set("LoadingState", firstHandOver());
}

rt::Value Main::firstHandOver() const {
  return screenstates::HandOver::make("SplashState", ParcelManager::SPLASH_BUNDLE, false);
}

void Main::update(double dt) {
  if (s_loadFailure) std::rethrow_exception(std::exchange(s_loadFailure, nullptr));
  MouseEventHandler::OnUpdate(dt);
}

void Main::onmousedown(const std::shared_ptr<vesk::MouseEvent>& event) {
  MouseEventHandler::OnMouseDown(event);
}

void Main::onmouseup(const std::shared_ptr<vesk::MouseEvent>& event) {
  MouseEventHandler::OnMouseUp(event);
}

void Main::onmousemove(const std::shared_ptr<vesk::MouseEvent>& event) {
  MouseEventHandler::OnMouseMove(event);
}

void Main::onkeydown(const std::shared_ptr<vesk::KeyEvent>& event) {
  if (!event || event->keycode != zerv::system::input::Keycodes::enter || !event->mod ||
      !event->mod->alt)
    return;
  auto window = game_window();
  if (!window) return;
  window->set_fullscreen(!window->get_fullscreen());
  GameLog::info(std::string("full screen: ") + (window->get_fullscreen() ? "on" : "off"));
}

void Main::onwindowsized(const rt::RecordPtr& event) {
  const rt::Value size = event ? event->get("event") : rt::Value();
  auto number = [&size](const char* key) {
    return size.is_record() ? size.as_record()->get(key).to_number() : 0.0;
  };
  utility::Resolution::initialize(calvane::Vector::create(BASE_WIDTH, BASE_HEIGHT),
                                  calvane::Vector::create(number("x"), number("y")));
  if (!m_screenStates) return;
  // A copy: a screen's handler may not change the machine's map under the walk.
  const auto states = m_screenStates->_states;
  for (const auto& [name, state] : states)
    if (auto screen = std::dynamic_pointer_cast<screenstates::ScreenState>(state))
      screen->onWindowSized(event);
}
