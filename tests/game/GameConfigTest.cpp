// The game class's configuration step: the runtime file's window and OpenGL settings reach the
// application configuration, the title and the asset pack are always set, and the tween scale
// stays 1 whatever the file asks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Main.h"
#include "game/model/GlobalVars.h"
#include "runtime/Json.h"
#include "runtime/Reflect.h"

namespace {

// The application defaults the engine hands the game, with `runtime` as the parsed file.
rt::RecordPtr configWith(const std::string& runtime) {
  // Application defaults of 960 by 640 with an OpenGL version and profile of 0. Each case's
  // runtime text is parsed and stored under "runtime".
  auto config = rt::json_parse(R"({
      "window": {"width": 960, "height": 640, "fullscreen": false, "borderless": false,
                 "resizable": true, "title": "vesk app"},
      "render": {"opengl": {"major": 0, "minor": 0, "profile": 0}},
      "preload": {"bytes": [], "texts": []}})")
                    .as_record();
  config->set("runtime", rt::json_parse(runtime));
  return config;
}

TEST(GameConfig, TheRuntimeWindowAndOpenGLSettingsReachTheConfiguration) {
  // Pinned conversions: a width of 1280.9 truncates to 1280 and a minor version of 1.7 to 1. For
  // flags, true, 1 and 1.5 give true, while 2, 0.9 and null give false. The profile "core" gives 1
  // and any other name gives 0. A window or opengl entry of the wrong type leaves the defaults.
  const struct {
    const char* runtime;
    const char* section;
    const char* key;
    rt::Value expected;
  } cases[] = {
      {R"({"window": {"width": 1280, "height": 720}})", "window", "width", 1280},
      {R"({"window": {"width": 1280, "height": 720}})", "window", "height", 720},
      {R"({})", "window", "width", 960},
      {R"({"window": {"width": 1280.9}})", "window", "width", 1280},
      {R"({"window": {"fullscreen": true}})", "window", "fullscreen", true},
      {R"({"window": {"fullscreen": 1.5}})", "window", "fullscreen", true},
      {R"({"window": {"fullscreen": 2}})", "window", "fullscreen", false},
      {R"({"window": {"fullscreen": 0.9}})", "window", "fullscreen", false},
      {R"({"window": {"resizable": false}})", "window", "resizable", false},
      {R"({"window": {"borderless": 1}})", "window", "borderless", true},
      {R"({"window": {"fullscreen": null}})", "window", "fullscreen", false},
      {R"({"opengl": {"major": 2, "minor": 1.7}})", "render.opengl", "major", 2},
      {R"({"opengl": {"major": 2, "minor": 1.7}})", "render.opengl", "minor", 1},
      {R"({"opengl": {"profile": "core"}})", "render.opengl", "profile", 1},
      {R"({"opengl": {"profile": "compatibility"}})", "render.opengl", "profile", 0},
      {R"({"opengl": {"profile": "es"}})", "render.opengl", "profile", 0},
      {R"({"window": 3, "opengl": [1]})", "window", "width", 960},
  };
  for (const auto& c : cases) {
    Main game;
    auto config = game.config(configWith(c.runtime));
    // Window keys are read from "window", and OpenGL keys from "render" and then its "opengl"
    // record.
    rt::Value section = config->get(std::string(c.section) == "window" ? "window" : "render");
    if (std::string(c.section) != "window") section = rt::get(section, "opengl");
    // Comparing JSON text checks the value and its kind together, so 1280 stored as 1280.9 or true
    // stored as 1 would fail.
    EXPECT_EQ(rt::json_stringify(rt::get(section, c.key)), rt::json_stringify(c.expected))
        << c.runtime << " " << c.key;
  }
}

TEST(GameConfig, TheTitleAndTheAssetPackAreSetWhateverTheFileSays) {
  Main game;
  auto config = game.config(configWith(R"({"window": {"title": "other"}})"));
  // The file's "other" title is overridden. The preload bytes list holds exactly one entry, the
  // asset pack.
  EXPECT_EQ(rt::get(config->get("window"), "title").as_string(), "The Dunmarra Ostrevel");
  const rt::Value bytes = rt::get(config->get("preload"), "bytes");
  ASSERT_EQ(bytes.as_array()->size(), 1u);
  EXPECT_EQ(rt::get(bytes.as_array()->at(0), "id").as_string(), "assets/data.parcel");
  // A configuration without the engine's records still gets them.
  auto bare = game.config(nullptr);
  EXPECT_EQ(rt::get(bare->get("window"), "title").as_string(), "The Dunmarra Ostrevel");
  EXPECT_EQ(rt::get(bare->get("preload"), "bytes").as_array()->size(), 1u);
}

TEST(GameConfig, ATweenScaleInTheFileLeavesTheScaleAtOne) {
  for (const char* runtime : {R"({"window": {"tween_scale": 2}})", R"({})"}) {
    // The scale is preset to 3 so each outcome can be seen. A file with tween_scale 2 sets it to
    // 1, and an empty file leaves 3 untouched.
    GlobalVars::TWEEN_SCALE = 3.0;
    Main game;
    game.config(configWith(runtime));
    EXPECT_EQ(GlobalVars::TWEEN_SCALE, std::string(runtime) == "{}" ? 3.0 : 1.0) << runtime;
  }
  // TWEEN_SCALE is global, so it is reset for the tests that follow.
  GlobalVars::reset();
}

}  // namespace
