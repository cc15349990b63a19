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
#include "game/desk/RegisterDeskTypes.h"
#include "game/model/ArticleManager.h"
#include "game/model/ParcelManager.h"
#include "game/utility/Resolution.h"
#include "game/utility/Sounds.h"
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

  Log takeTold() {
    Log out;
    out.swap(told);
    return out;
  }
  Log takePlayed() {
    Log out;
    out.swap(played);
    return out;
  }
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

}  // namespace desk_letters_support
