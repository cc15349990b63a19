// The on-screen number pad: built from the desk atlas only while shown, its keys laid out on
// the background, the codes its key releases hand on, and its hit test.
#include "UITestSupport.h"
#include "engine/resources/Resources.h"
#include "game/ui/SoftNumericKeyboard.h"
#include "game/utility/MouseEventHandler.h"
#include "game/utility/ReportOnce.h"
#include "renderer/math/Color.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Json.h"
#include "tests/game/ModelTestSupport.h"

using calvane::Vector;
using ui::SoftNumericKeyboard;

namespace {

// An atlas entry of w by h at (x, y).
std::string frameEntry(const std::string& name, int x, int y, int w, int h) {
  // Writes an untrimmed, unrotated atlas entry, so the source size and the frame size are both w
  // by h. The name gets ".png" added.
  const std::string rect = "{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) +
                           ",\"w\":" + std::to_string(w) + ",\"h\":" + std::to_string(h) + "}";
  const std::string size = "{\"w\":" + std::to_string(w) + ",\"h\":" + std::to_string(h) + "}";
  return "\"" + name + ".png\":{\"frame\":" + rect +
         ",\"rotated\":false,\"trimmed\":false,\"spriteSourceSize\":{\"x\":0,\"y\":0,\"w\":" +
         std::to_string(w) + ",\"h\":" + std::to_string(h) + "},\"sourceSize\":" + size + "}";
}

// The atlas document holds a 110 by 70 background and twelve 20 by 20 keys in one row at y 80,
// with a matching 256 by 128 texture in the cache. Layout and window are both 480 by 270.
class SoftKeyboardTest : public UITest {
 public:
  MemoryDocuments documents;
  std::vector<int> codes;

  void SetUp() override {
    UITest::SetUp();
    utility::forgetReports();
    MouseEventHandler::Drop();
    // Keys of 20 by 20 and a background of 110 by 70.
    std::string frames = frameEntry("bg", 0, 0, 110, 70);
    for (int i = 1; i <= 12; ++i)
      frames += "," + frameEntry(std::to_string(i), 20 * (i - 1), 80, 20, 20);
    documents.json(SoftNumericKeyboard::ATLAS_JSON,
                   rt::json_parse("{\"frames\":{" + frames + "}}"));
    auto atlas =
        calvane::Texture::create(rt::Record::make({{"id", SoftNumericKeyboard::ATLAS_TEXTURE}}));
    // Drawn and actual sizes are equal, so the texture has no padding.
    atlas->width = atlas->width_actual = 256;
    atlas->height = atlas->height_actual = 128;
    vesk::Resources::install_renderer_loaders();
    documents.cache->add(atlas);
    documents.publish();
    // With ratio 1, window and layout coordinates match.
    utility::Resolution::initialize(Vector::create(480, 270), Vector::create(480, 270));
  }
  void TearDown() override {
    SoftNumericKeyboard::Drop();
    MouseEventHandler::Drop();
    MemoryDocuments::unpublish();
    vesk::Resources::reset_loaders();
    utility::forgetReports();
    UITest::TearDown();
  }
  void listen() {
    // Each code the keypad hands on is recorded in order.
    SoftNumericKeyboard::Instance().set_onInput([this](int code) { codes.push_back(code); });
  }
  std::shared_ptr<ui::SpriteButton> key(int i) {
    // Keys are numbered from 1, while m_buttons is indexed from 0. at() throws if the keypad has
    // not been built.
    return SoftNumericKeyboard::Instance().m_buttons.at(static_cast<size_t>(i - 1));
  }
};

TEST_F(SoftKeyboardTest, HiddenUntilShownAndBuiltOnce) {
  EXPECT_FALSE(SoftNumericKeyboard::IsVisible());
  auto& keypad = SoftNumericKeyboard::Instance();
  // Instance() alone builds nothing; the background appears only with Show.
  EXPECT_EQ(keypad.m_bg, nullptr);
  SoftNumericKeyboard::Show();
  auto bg = keypad.m_bg;
  ASSERT_TRUE(bg);
  SoftNumericKeyboard::Show();
  // A second Show keeps the same background and does not rebuild it.
  EXPECT_EQ(keypad.m_bg, bg);
  EXPECT_EQ(keypad.m_buttons.size(), 12u);
  EXPECT_EQ(bg->depth, 999);
  EXPECT_EQ(keypad.m_buttons[0]->depth, 1000);
  // Pinned by its bottom-right corner to the window's.
  EXPECT_EQ(bg->get_pos()->x, 480);
  EXPECT_EQ(bg->get_pos()->y, 270);
  EXPECT_EQ(bg->get_origin()->x, 110);
  EXPECT_EQ(bg->get_origin()->y, 70);
  SoftNumericKeyboard::Hide();
  // A second Hide is harmless.
  SoftNumericKeyboard::Hide();
  EXPECT_TRUE(bg->destroyed);
  EXPECT_TRUE(keypad.m_buttons[11]->destroyed);
  EXPECT_FALSE(SoftNumericKeyboard::IsVisible());
}

TEST_F(SoftKeyboardTest, KeysStandOnTheBackgroundInTheirRows) {
  SoftNumericKeyboard::Show();
  struct Case {
    int key;
    double x, y;
  } cases[] = {{1, 0, 50},  {2, 20, 50},  {5, 80, 50},  {6, 0, 70},
               {9, 60, 70}, {10, 80, 70}, {11, 20, 30}, {12, 60, 30}};
  for (const auto& c : cases) {
    auto k = key(c.key);
    EXPECT_EQ(k->get_pos()->x, c.x) << c.key;
    EXPECT_EQ(k->get_pos()->y, c.y) << c.key;
    EXPECT_EQ(k->get_origin()->y, 20) << c.key;
    EXPECT_EQ(k->transform->get_parent(), SoftNumericKeyboard::Instance().m_bg->transform);
  }
}

TEST_F(SoftKeyboardTest, ReleasesHandOnTheirCodes) {
  SoftNumericKeyboard::Show();
  listen();
  start();
  for (int i : {10, 12, 3, 11}) {
    auto k = key(i);
    // A press darkens the key to red 0.5; the release restores it and hands on the code.
    k->onEventPress({});
    EXPECT_EQ(k->color->r, 0.5) << i;
    k->onEventRelease({});
    EXPECT_EQ(k->color->r, 1) << i;
  }
  // Key 10 hands on 0, while 3, 11 and 12 hand on their own numbers.
  EXPECT_EQ(codes, (std::vector<int>{0, 12, 3, 11}));
}

TEST_F(SoftKeyboardTest, HidingForgetsTheCallback) {
  SoftNumericKeyboard::Show();
  listen();
  SoftNumericKeyboard::Hide();
  // Hiding clears the callback, so a later release after showing again reaches nothing.
  EXPECT_FALSE(SoftNumericKeyboard::Instance().get_onInput());
  SoftNumericKeyboard::Show();
  key(4)->onEventRelease({});
  EXPECT_TRUE(codes.empty());
}

TEST_F(SoftKeyboardTest, InsideOnlyWhileShown) {
  // The background covers 370..480 by 200..270; the keys stand on it.
  const Vector onBackground(400, 210), onKey(375, 265), outside(100, 100);
  EXPECT_FALSE(SoftNumericKeyboard::IsInside(onBackground));
  SoftNumericKeyboard::Show();
  EXPECT_TRUE(SoftNumericKeyboard::IsInside(onBackground));
  EXPECT_TRUE(SoftNumericKeyboard::IsInside(onKey));
  EXPECT_FALSE(SoftNumericKeyboard::IsInside(outside));
  SoftNumericKeyboard::Hide();
  EXPECT_FALSE(SoftNumericKeyboard::IsInside(onBackground));
}

TEST_F(SoftKeyboardTest, WithoutTheDeskAtlasNothingIsShown) {
  // With no documents published, Show builds nothing and raises no error.
  MemoryDocuments::unpublish();
  SoftNumericKeyboard::Show();
  EXPECT_FALSE(SoftNumericKeyboard::IsVisible());
  EXPECT_EQ(SoftNumericKeyboard::Instance().m_bg, nullptr);
}

}  // namespace
