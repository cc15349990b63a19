#pragma once
// The desk's article and prompt objects on the headless renderer: a desk atlas of hand-made
// frames, a small bitmap font, the sound table and an audio service that writes down what it
// is asked to play, and the model's staff.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Audio.h"
#include "engine/core/Core.h"
#include "engine/core/Cursor.h"
#include "engine/core/InputTypes.h"
#include "engine/core/Screen.h"
#include "game/utility/MouseEventHandler.h"
#include "game/utility/ReportOnce.h"
#include "engine/resources/TexturePackerData.h"
#include "game/model/JournalistManager.h"
#include "game/model/ParcelManager.h"
#include "game/utility/Resolution.h"
#include "game/utility/Sounds.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "tests/game/ModelTestSupport.h"
#include "tests/game/UITestSupport.h"

namespace desk_support {

class RecordingAudio : public vesk::Audio {
 public:
  explicit RecordingAudio(std::vector<std::string>* played) : vesk::Audio(nullptr), played(played) {}
  std::vector<std::string>* played;
  void play(const std::string& name) override { played->push_back(name); }
  double volume(const std::string&, std::optional<double> value) override {
    return value.value_or(1);
  }
};

// Every glyph advances 10 at point size 10 and a line is 10 high: at the desk's 16 points a
// character is 16 wide and a line 16 high.
inline calvane::BitmapFontPtr tenPixelFont(const std::string& id = "fonts/desk.fnt") {
  std::string data = "info face=\"w\" size=10\ncommon lineHeight=10 base=8\n";
  for (int code = 32; code < 127; ++code)
    data += "char id=" + std::to_string(code) + " width=10 xoffset=0 xadvance=10\n";
  return calvane::BitmapFont::create(
      rt::Record::make({{"id", id}, {"font_data", data}}));
}

inline bool sameColor(const calvane::ColorPtr& a, const calvane::ColorPtr& b) {
  return a && b && a->r == b->r && a->g == b->g && a->b == b->b && a->a == b->a;
}

struct Frame {
  const char* name;
  double x, y, w, h;
};

// An atlas of the named frames over a texture of 512 x 512.
inline AtlasBundlePtr atlas(std::initializer_list<Frame> frames) {
  namespace tp = vesk::importers::texturepacker;
  std::vector<tp::TexturePackerFramePtr> made;
  for (const Frame& f : frames) {
    auto frame = std::make_shared<tp::TexturePackerFrame>();
    frame->filename = std::string(f.name) + ".png";
    frame->frame = {f.x, f.y, f.w, f.h};
    frame->uv = calvane::Rectangle::create(f.x, f.y, f.w, f.h);
    frame->size = calvane::Vector::create(f.w, f.h);
    frame->origin = calvane::Vector::create(0, 0);
    made.push_back(frame);
  }
  auto bundle = std::make_shared<AtlasBundle>();
  bundle->packData = std::make_shared<tp::TexturePackerData>(std::nullopt, made);
  bundle->texture = UITest::texture(512, 512, "assets/textures/packs/desk.png");
  return bundle;
}

inline const char* kStaff =
    "Name;Alignment;Suspicion;Perks\n"
    "Anne;-10;0;a\n"
    "Frank;5;20;f\n"
    "Phil;0;40;p\n"
    "Julie;12;0;j\n";

// The desk's objects on the headless renderer, with the model's documents in a cache.
class DeskTest : public UITest {
 public:
  MemoryDocuments documents;
  std::vector<std::string> played;
  std::shared_ptr<vesk::Core> core;

  void SetUp() override {
    UITest::SetUp();
    core = vesk::Core::create(nullptr, nullptr);
    core->screen = vesk::Screen::create(core.get(), 480, 270);
    utility::forgetReports();
    MouseEventHandler::Drop();
    resetModel();
    documents.text(JournalistManager::DOCUMENT, kStaff);
    documents.text(Sounds::DOCUMENT,
                   "Event ( in-game );Sound;Volume\n"
                   "pick_up_article_from_desk;pick_up_article_from_desk;1\n"
                   "put_article_in_employee_folder;put_article_in_employee_folder;1\n"
                   "hover_over_employees_folder;hover_over_employees_folder;1\n"
                   "hover_over_articles_folder;hover_over_articles_folder;1\n"
                   "pick_up_article_from_articles_folder;pick_up_article_from_articles_folder;1\n"
                   "put_article_in_article_folder;put_article_in_article_folder;1\n");
    documents.publish();
    vesk::Resources::install_renderer_loaders();
    Sounds::Drop();
    vesk::Vesk::audio = std::make_shared<RecordingAudio>(&played);
    utility::Resolution::initialize(calvane::Vector::create(480, 270),
                                    calvane::Vector::create(480, 270));
  }
  void TearDown() override {
    Sounds::Drop();
    resetModel();
    ParcelManager::CREATED_BUNDLES.clear();
    MouseEventHandler::Drop();
    utility::forgetReports();
    UITest::TearDown();
    core->ondestroy();
    core = nullptr;
    MemoryDocuments::unpublish();
    vesk::Resources::reset_loaders();
  }
  // Loads the test font into the cache as "assets/fonts/<name>.fnt".
  void addFont(const std::string& name) {
    auto font = tenPixelFont("assets/fonts/" + name + ".fnt");
    documents.cache->add(font);
    font->set_state(vesk::ResourceState::loaded);
  }
  // The pointer through the game's dispatcher: moved (one dispatcher frame), pressed, released.
  void pointTo(double x, double y) {
    core->screen->cursor->set_internal(calvane::Vector::create(x, y));
    MouseEventHandler::OnUpdate(1.0 / 60);
  }
  static std::shared_ptr<vesk::MouseEvent> leftButton(double x, double y) {
    auto e = std::make_shared<vesk::MouseEvent>();
    e->button = vesk::MouseButton::left;
    e->x = static_cast<int>(x);
    e->y = static_cast<int>(y);
    e->pos = calvane::Vector::create(x, y);
    return e;
  }
  void clickAt(double x, double y) {
    pointTo(x, y);
    MouseEventHandler::OnMouseDown(leftButton(x, y));
    MouseEventHandler::OnMouseUp(leftButton(x, y));
  }
  std::vector<std::string> takePlayed() {
    std::vector<std::string> out;
    out.swap(played);
    return out;
  }
};

}  // namespace desk_support
