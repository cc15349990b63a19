#pragma once
// The desk mat, letter tray and letters on the headless core: a recording audio facade, the
// sound document of the desk's sound events, a small desk atlas holding the frames these
// objects name, sprites that are mouse targets, and a log of what the scene's named objects
// were told ("show:handbook", "inactivate:deskmat", "cursor.paper" ...).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Audio.h"
#include "engine/core/Vesk.h"
#include "engine/resources/TexturePackerData.h"
#include "engine/visuals/Sprite.h"
#include "game/components/MouseEvents.h"
#include "game/components/ObjectIdentifier.h"
#include "game/desk/Letter.h"
#include "game/desk/RegisterDeskTypes.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Actuate.h"
#include "engine/tween/actuators/SimpleActuator.h"
#include "game/model/ArticleManager.h"
#include "game/model/JournalistManager.h"
#include "game/model/LetterManager.h"
#include "game/model/ParcelManager.h"
#include "game/utility/Resolution.h"
#include "game/utility/Sounds.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Rectangle.h"
#include "tests/game/DeskFakes.h"
#include "tests/game/ModelTestSupport.h"
#include "tests/game/MouseTestSupport.h"

namespace desk_letters_support {

using Log = std::vector<std::string>;
using EntityPtr = std::shared_ptr<vesk::Entity>;
using SpritePtr = std::shared_ptr<vesk::Sprite>;

// Writes "play:<sound>" for every sound started.
class RecordingAudio : public vesk::Audio {
 public:
  explicit RecordingAudio(Log* played) : vesk::Audio(nullptr), played(played) {}
  Log* played;
  void play(const std::string& name) override { played->push_back("play:" + name); }
  double volume(const std::string&, std::optional<double> value) override {
    return value.value_or(1);
  }
};

// A frame (x, y, w, h) of the test desk atlas.
struct FrameSpec {
  std::string name;
  double x, y, w, h;
};

inline std::shared_ptr<vesk::importers::texturepacker::TexturePackerData> atlasOf(
    const std::vector<FrameSpec>& specs) {
  std::vector<vesk::importers::texturepacker::TexturePackerFramePtr> frames;
  for (const FrameSpec& s : specs) {
    auto f = std::make_shared<vesk::importers::texturepacker::TexturePackerFrame>();
    f->filename = s.name + ".png";
    f->uv = std::make_shared<calvane::Rectangle>(s.x, s.y, s.w, s.h);
    f->size = calvane::Vector::create(s.w, s.h);
    f->origin = calvane::Vector::create(0, 0);
    frames.push_back(f);
  }
  return std::make_shared<vesk::importers::texturepacker::TexturePackerData>(std::nullopt,
                                                                             frames);
}

class DeskLetterTest : public MouseTest {
 public:
  Log told;
  Log played;
  MemoryDocuments documents;

  // The sound events the desk objects play, each on a sound of the same name.
  static constexpr const char* SOUND_EVENTS[] = {
      "put_article_on_desk", "put_article_in_denied_articles", "hover_over_letters"};

  void SetUp() override {
    MouseTest::SetUp();
    registerDeskTypes();
    std::string sounds = "Event ( in-game );Sound;Volume\n";
    for (const char* e : SOUND_EVENTS) sounds += std::string(e) + ";" + e + ".wav;1\n";
    documents.text(Sounds::DOCUMENT, sounds);
    documents.publish();
    Sounds::Drop();
    vesk::Vesk::audio = std::make_shared<RecordingAudio>(&played);
    installDeskPack(deskFrames());
  }

  void TearDown() override {
    ParcelManager::CREATED_BUNDLES.clear();
    Sounds::Drop();
    resetModel();
    MemoryDocuments::unpublish();
    utility::Resolution::Drop();
    MouseTest::TearDown();
  }

  virtual std::vector<FrameSpec> deskFrames() {
    return {{"letter_tray", 0, 0, 50, 30}, {"letter_tray_empty", 50, 0, 50, 30}};
  }

  static void installDeskPack(const std::vector<FrameSpec>& frames) {
    auto bundle = std::make_shared<AtlasBundle>();
    bundle->texture = calvane::Texture::create(rt::Record::make({{"id", "desk.png"}}));
    bundle->texture->width = bundle->texture->width_actual = 512;
    bundle->texture->height = bundle->texture->height_actual = 512;
    bundle->packData = atlasOf(frames);
    ParcelManager::CREATED_BUNDLES["desk"] = bundle;
  }

  // A centred sprite of w by h at (x, y) that the pointer dispatcher serves.
  SpritePtr target(const std::string& name, double x, double y, double w, double h,
                   double depth = 0) {
    auto s = vesk::Entity::create<vesk::Sprite>(
        rt::Record::make({{"name", name},
                          {"pos", rt::Value(calvane::Vector::create(x, y))},
                          {"size", rt::Value(calvane::Vector::create(w, h))},
                          {"depth", depth}}));
    attach(s, std::make_shared<components::MouseEvents>());
    hear(s);
    return s;
  }

  // Adds the components and runs the entity's init once, as its scene would.
  template <typename... C>
  static void attach(const EntityPtr& e, std::shared_ptr<C>... components) {
    (e->add(components), ...);
    if (!e->inited) e->_init();
  }

  // Logs "show", "hide", "activate", "inactivate" and the cursor events of `e` into `told`.
  // Every entity the fixture makes is heard.
  EntityPtr hear(EntityPtr e) {
    static const char* const NAMES[] = {"show",        "hide",        "activate",
                                        "inactivate",  "fill_article", "cursor.paper",
                                        "cursor.hide"};
    for (const char* n : NAMES) {
      std::string entry = std::string(n) + ":" + e->name;
      e->events->listen(n, [this, entry](const rt::Value& data) {
        std::string line = entry;
        if (auto payload = data.object_as<vesk::Entity>()) line += "(" + payload->name + ")";
        if (auto article = data.object_as<ArticleData>()) line += "(" + article->id + ")";
        told.push_back(line);
      });
    }
    return e;
  }
  // A plain named entity whose events go to `told`.
  EntityPtr named(const std::string& name) {
    return hear(vesk::Entity::create(rt::Record::make({{"name", name}})));
  }
  // An invisible, inactive sprite whose events go to `told`.
  SpritePtr hidden(const std::string& name) {
    auto s = vesk::Entity::create<vesk::Sprite>(
        rt::Record::make({{"name", name}, {"size", rt::Value(calvane::Vector::create(4, 4))}}));
    s->set_visible(false);
    s->set_active(false);
    hear(s);
    return s;
  }
  // The week's active articles "a0" .. "a<n-1>", over an empty articles document.
  void weekArticles(int n) {
    documents.text(ArticleManager::DOCUMENT, "");
    auto& active = ArticleManager::getActiveArticleArray();
    active.clear();
    for (int i = 0; i < n; ++i) {
      auto a = std::make_shared<ArticleData>();
      a->id = "a" + std::to_string(i);
      active.push_back(a);
    }
  }
  // A draggable sprite carrying an identifier.
  SpritePtr identified(const std::string& name, const std::string& id, double x = 0,
                       double y = 0) {
    auto s = target(name, x, y, 20, 20);
    attach(s, std::make_shared<components::ObjectIdentifier>(id));
    return s;
  }

  // The log since the last call.
  static Log drain(Log& log) {
    Log out;
    out.swap(log);
    return out;
  }
  Log takeTold() { return drain(told); }
  Log takePlayed() { return drain(played); }
  // How often `entry` stands in `log`.
  static long count(const Log& log, const std::string& entry) {
    return std::count(log.begin(), log.end(), entry);
  }
  // Every entry of `log` that starts with `prefix`.
  static Log only(const Log& log, const std::string& prefix) {
    Log out;
    for (const std::string& l : log)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
};

// Letters on the desk: the letter frames of the desk atlas, the two letter fonts, the staff,
// a screen ratio of 1 (480 by 270) and tweens driven by hand.
class LetterDeskTest : public DeskLetterTest {
 public:
  // Small sheets are 40 wide; the plain open sheet 100 by 80. Every frame has its own uv x.
  std::vector<FrameSpec> deskFrames() override {
    return {{"letters/letter_open", 0, 0, 100, 80},
            {"letter_unread", 100, 0, 40, 30},
            {"letters/front", 140, 0, 100, 40},
            {"letters/back", 240, 0, 100, 50},
            {"letters/front_loyalist", 340, 0, 100, 40},
            {"letters/loyalist_letter_open", 440, 0, 90, 70},
            {"letters/loyalist_letter", 530, 0, 40, 28},
            {"letters/rebel_letter_open", 570, 0, 90, 70},
            {"letters/rebel_letter", 660, 0, 40, 30},
            {"letters/romival_letter_open", 700, 0, 90, 70},
            {"letters/industry_letter", 790, 0, 40, 30},
            {"letters/propaganda/poster", 830, 0, 120, 160},
            {"letters/propaganda", 950, 0, 40, 40},
            {"letters/note_open", 990, 0, 60, 50},
            {"letters/note", 1050, 0, 40, 20}};
  }

  void SetUp() override {
    DeskLetterTest::SetUp();
    vesk::tween::Actuate::reset();
    vesk::tween::actuators::SimpleActuator::reset_statics();
    utility::Resolution::initialize(calvane::Vector::create(480, 270),
                                    calvane::Vector::create(480, 270));
    documents.text(JournalistManager::DOCUMENT,
                   "Name;Alignment;Suspicion;Perks\nAnne;0;0;a\nFrank;0;0;f\nPhil;0;0;p\n"
                   "Julie;0;0;j\n");
    vesk::Resources::install_renderer_loaders();
    for (const char* name : {"pagenumber", "handwritten_2"}) documents.cache->add(font(name));
  }
  void TearDown() override {
    vesk::tween::Actuate::reset();
    vesk::tween::actuators::SimpleActuator::reset_statics();
    vesk::Resources::reset_loaders();
    DeskLetterTest::TearDown();
  }

  // At its own size 32 every letter advances 16 and a space 16; lines are 36 apart.
  static calvane::BitmapFontPtr font(const std::string& name) {
    std::string data = "info face=\"" + name +
                       "\" size=32\ncommon lineHeight=36 base=30\npage id=0 file=\"" + name +
                       ".png\"\nchar id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 "
                       "xadvance=16 page=0\n";
    for (int c = 'a'; c <= 'z'; ++c)
      data += "char id=" + std::to_string(c) +
              " x=0 y=0 width=16 height=32 xoffset=0 yoffset=0 xadvance=16 page=0\n";
    auto f = calvane::BitmapFont::create(rt::Record::make(
        {{"id", "assets/fonts/" + name + ".fnt"}, {"font_data", data}}));
    f->apply_pages({calvane::Texture::create(
        rt::Record::make({{"id", name + ".png"}, {"width", 128}, {"height", 32}}))});
    return f;
  }

  // Runs the tweens to time t (seconds).
  void at(double t) {
    now = t;
    vesk::tween::actuators::SimpleActuator::on_internal_update(1.0 / 60);
  }
  // An open sheet at the middle of the bottom edge, as the bundle makes it, with its letter.
  std::shared_ptr<components::desk::Letter> letter(const std::string& id,
                                                   const std::string& sender,
                                                   const std::string& text = "dear editor",
                                                   int weekAbsence = -1, double depth = 2.1) {
    auto record = std::make_shared<LetterData>();
    record->id = id;
    record->sender = sender;
    record->text = text;
    record->week_absence = weekAbsence;
    auto open = vesk::Entity::create<vesk::Sprite>(rt::Record::make(
        {{"name", "letter" + id}, {"pos", rt::Value(calvane::Vector::create(240, 270))}}));
    auto made = std::make_shared<components::desk::Letter>(record, depth);
    open->add(made);
    open->_init();
    return made;
  }
};

}  // namespace desk_letters_support
