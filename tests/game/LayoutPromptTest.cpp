// The yes/no prompts through the real mouse dispatcher: a press answers after the prompt has
// hidden itself, a shown prompt takes the pointer from the rest of the scene, and a hidden
// prompt's invisible buttons never catch a press, whatever "activate" the scene hears later.
#include <gtest/gtest.h>

#include "engine/core/Events.h"
#include "engine/visuals/Sprite.h"
#include "game/components/MouseEvents.h"
#include "game/layout/LayoutNotFullPrompt.h"
#include "game/layout/NotEveryEmployeePrompt.h"
#include "game/model/ParcelManager.h"
#include "game/ui/SpriteButton.h"
#include "game/utility/EntityEvents.h"
#include "game/utility/Resolution.h"
#include "renderer/math/Color.h"
#include "tests/game/LayoutTestSupport.h"
#include "tests/game/MouseTestSupport.h"

namespace {

using components::desk::LayoutNotFullPrompt;
using components::desk::NotEveryEmployeePrompt;
using components::desk::YesNoPrompt;
using layout_test::frameEntry;
using Log = std::vector<std::string>;

// Each test gets a desk pack of two 200 by 120 pictures and two 30 by 20 buttons in a 256-pixel
// texture, and a resolution of 960 by 640 on both sides. The furthest frame ends at x 230 and y
// 240, which is inside the texture.
class LayoutPromptTest : public MouseTest {
 public:
  MemoryDocuments documents;
  Log answers;

  void SetUp() override {
    MouseTest::SetUp();
    vesk::Resources::install_renderer_loaders();
    // Pictures of 200 by 120, buttons of 30 by 20.
    documents.json("assets/textures/packs/desk.json",
                   rt::json_parse("{\"frames\":{" +
                                  frameEntry("not_every_employee_prompt/not_every_employee_prompt",
                                             0, 0, 200, 120) +
                                  "," +
                                  frameEntry("layout_paper_not_full/layout_paper_not_full", 0,
                                             120, 200, 120) +
                                  "," + frameEntry("not_every_employee_prompt/no", 200, 0, 30, 20) +
                                  "," +
                                  frameEntry("not_every_employee_prompt/yes", 200, 20, 30, 20) +
                                  "}}"));
    auto texture = calvane::Texture::create(
        rt::Record::make({{"id", "assets/textures/packs/desk.png"}}));
    texture->width = texture->width_actual = 256;
    texture->height = texture->height_actual = 256;
    documents.cache->add(texture);
    documents.publish();
    utility::Resolution::initialize(calvane::Vector::create(960, 640),
                                    calvane::Vector::create(960, 640));
  }
  // Every global set in SetUp is put back here, and the mouse base is torn down last.
  void TearDown() override {
    ParcelManager::reset();
    MemoryDocuments::unpublish();
    vesk::Resources::reset_loaders();
    utility::Resolution::Drop();
    MouseTest::TearDown();
  }

  // onYes notes whether the prompt is still visible when it answers, so a test can tell that
  // hiding came first. The weak pointer keeps the prompt's own callback from owning the prompt.
  template <typename P>
  std::shared_ptr<P> prompt() {
    auto p = vesk::Entity::create<P>();
    p->onYes = [this, weak = std::weak_ptr<P>(p)] {
      answers.push_back(std::string("yes, shown ") + (weak.lock()->visible ? "true" : "false"));
    };
    p->onNo = [this] { answers.push_back("no"); };
    return p;
  }
  // Press and release on the point, through the dispatcher.
  void click(double x, double y) {
    moveTo(x, y);
    press(x, y);
    release(x, y);
    // Moving away afterwards ends any hover, so the next hover or press test starts with the
    // pointer off every button.
    moveTo(0, 0);
  }
  // A listening entity has a MouseEvents component with input allowed and is active; if either is
  // off, it does not listen.
  static bool listening(const std::shared_ptr<vesk::Entity>& e) {
    auto target = std::dynamic_pointer_cast<components::MouseEvents>(e->get("MouseEvents"));
    return target && target->get_allowInput() && e->get_active();
  }
};

// The prompt is centred at (480, 320) with its top-left corner at (380, 260); the buttons of
// the staff prompt sit at (134, 90) and (70, 91) in it.
constexpr double NO_X = 380 + 134, NO_Y = 260 + 90;
// YES comes to (450, 351) and NO to (514, 350), since a 200 by 120 picture centred at (480, 320)
// spans x 380 to 580 and y 260 to 380.
constexpr double YES_X = 380 + 70, YES_Y = 260 + 91;

// The answer sees the prompt already hidden, along with its yes button. An onNo that shows the
// prompt again leaves it visible, with its no button listening.
TEST_F(LayoutPromptTest, APressHidesThePromptAndThenAnswers) {
  auto p = prompt<NotEveryEmployeePrompt>();
  scene->init();
  EXPECT_EQ(p->name, "not_every_employee_prompt");
  // rfind from position 0 only matches at the start, so this checks that the button's name begins
  // with "yes_btn.".
  EXPECT_EQ(p->m_yesBtn->name.rfind("yes_btn.", 0), 0u);
  click(YES_X, YES_Y);
  EXPECT_EQ(answers, Log{"yes, shown false"});
  EXPECT_FALSE(p->visible);
  EXPECT_FALSE(p->m_yesBtn->visible);

  p->show();
  answers.clear();
  click(NO_X, NO_Y);
  EXPECT_EQ(answers, Log{"no"});

  // An answer that asks again leaves the prompt shown.
  p->show();
  p->onNo = [weak = std::weak_ptr<NotEveryEmployeePrompt>(p)] { weak.lock()->show(); };
  click(NO_X, NO_Y);
  EXPECT_TRUE(p->visible);
  EXPECT_TRUE(listening(p->m_noBtn));
}

// Showing takes input from the desk sprite and gives it to both buttons; hiding reverses that.
TEST_F(LayoutPromptTest, AShownPromptTakesThePointerFromEverythingElse) {
  auto desk = vesk::Entity::create<vesk::Sprite>(rt::Record::make(
      {{"name", "desk_thing"}, {"size", calvane::Vector::create(50, 50)}}));
  desk->add(std::make_shared<components::MouseEvents>());
  auto p = prompt<LayoutNotFullPrompt>();
  scene->init();
  EXPECT_TRUE(listening(desk));
  p->show();
  EXPECT_FALSE(listening(desk));
  EXPECT_TRUE(listening(p->m_noBtn));
  EXPECT_TRUE(listening(p->m_yesBtn));
  p->hide();
  EXPECT_TRUE(listening(desk));
  EXPECT_FALSE(listening(p->m_noBtn));
  // hide gives the pointer back also to what something else had taken it from.
  utility::fire(desk, "inactivate");
  p->hide();
  EXPECT_TRUE(listening(desk));
}

// Without scene->init, the staff prompt is already visible with listening buttons, while the
// layout prompt starts hidden and deaf. Their buttons get distinct names, and a button sits one
// depth above its prompt and is parented to it.
TEST_F(LayoutPromptTest, TheTwoPromptsStartApart) {
  auto staff = prompt<NotEveryEmployeePrompt>();
  auto layout = prompt<LayoutNotFullPrompt>();
  EXPECT_TRUE(staff->visible);
  EXPECT_TRUE(listening(staff->m_yesBtn));
  EXPECT_FALSE(layout->visible);
  EXPECT_FALSE(layout->m_noBtn->visible);
  EXPECT_FALSE(listening(layout->m_yesBtn));
  EXPECT_EQ(layout->name, "layout_not_full_prompt");
  EXPECT_NE(layout->m_yesBtn->name, staff->m_yesBtn->name);
  EXPECT_EQ(staff->depth, 500);
  EXPECT_EQ(staff->m_noBtn->depth, 501);
  EXPECT_EQ(staff->m_noBtn->transform->get_parent(), staff->transform);
}

// The hidden prompt's buttons stay deaf even after every entity hears "activate", so neither click
// answers.
TEST_F(LayoutPromptTest, AHiddenPromptsButtonsStayDeafAfterTheSceneIsWoken) {
  auto p = prompt<NotEveryEmployeePrompt>();
  scene->init();
  p->hide();
  // Another overlay closing gives every entity of the scene its pointer back.
  for (auto& [name, e] : scene->entities) utility::fire(e, "activate");
  click(YES_X, YES_Y);
  click(NO_X, NO_Y);
  EXPECT_TRUE(answers.empty());
  EXPECT_FALSE(p->visible);
}

// Over the button its red is 0; once the pointer leaves, it takes the red and blue values checked
// below.
TEST_F(LayoutPromptTest, HoveringDarkensAButton) {
  auto p = prompt<NotEveryEmployeePrompt>();
  scene->init();
  moveTo(YES_X, YES_Y);
  EXPECT_EQ(p->m_yesBtn->color->r, 0);
  moveTo(0, 0);
  EXPECT_NEAR(p->m_yesBtn->color->r, 66.0 / 255, 1e-9);
  EXPECT_NEAR(p->m_yesBtn->color->b, 51.0 / 255, 1e-9);
}

// A pack holding only the picture makes creation throw, and the error names the first missing
// frame, the no button.
TEST_F(LayoutPromptTest, AMissingFrameIsNamed) {
  documents.json("assets/textures/packs/desk.json",
                 rt::json_parse("{\"frames\":{" +
                                frameEntry("not_every_employee_prompt/not_every_employee_prompt",
                                           0, 0, 200, 120) +
                                "}}"));
  ParcelManager::reset();
  try {
    vesk::Entity::create<NotEveryEmployeePrompt>();
    // FAIL is only reached if creation returns normally.
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()),
              "NotEveryEmployeePrompt:: the desk pack has no frame \"not_every_employee_prompt/no\"");
  }
}

}  // namespace
