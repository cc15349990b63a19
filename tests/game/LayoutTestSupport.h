#pragma once
// The layout objects on the headless renderer: a default scene, the fonts, the bar texture and
// the desk pack they look up in an engine cache, the week's articles set by hand, a sound
// service that writes down what it plays, and a fixed random sequence.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Audio.h"
#include "engine/resources/Resources.h"
#include "game/model/ArticleManager.h"
#include "game/model/ModelRandom.h"
#include "game/model/ParcelManager.h"
#include "game/utility/MouseEventHandler.h"
#include "game/utility/ReportOnce.h"
#include "game/utility/Sounds.h"
#include "renderer/core/BitmapFont.h"
#include "runtime/Json.h"
#include "tests/game/ModelTestSupport.h"
#include "tests/game/UITestSupport.h"

namespace layout_test {

// Writes the name of every sound played.
class RecordingAudio : public vesk::Audio {
 public:
  explicit RecordingAudio(std::vector<std::string>* played) : vesk::Audio(nullptr), m_played(played) {}
  void play(const std::string& name) override { m_played->push_back(name); }
  double volume(const std::string&, std::optional<double>) override { return 1; }

 private:
  std::vector<std::string>* m_played;
};

// Every printable glyph 10 wide at point size 10, lines 10 high: at point size s a character
// is s wide and a line s high.
inline calvane::BitmapFontPtr squareFont(const std::string& id) {
  std::string data = "info face=\"sq\" size=10\ncommon lineHeight=10 base=8\n";
  for (int code = 32; code < 127; ++code)
    data += "char id=" + std::to_string(code) + " width=10 xoffset=0 xadvance=10\n";
  return calvane::BitmapFont::create(rt::Record::make({{"id", id}, {"font_data", data}}));
}

// An atlas entry of w by h at (x, y).
inline std::string frameEntry(const std::string& name, int x, int y, int w, int h) {
  const std::string rect = "{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) +
                           ",\"w\":" + std::to_string(w) + ",\"h\":" + std::to_string(h) + "}";
  const std::string size = "{\"w\":" + std::to_string(w) + ",\"h\":" + std::to_string(h) + "}";
  return "\"" + name + "\":{\"frame\":" + rect +
         ",\"rotated\":false,\"trimmed\":false,\"spriteSourceSize\":{\"x\":0,\"y\":0,\"w\":" +
         std::to_string(w) + ",\"h\":" + std::to_string(h) + "},\"sourceSize\":" + size + "}";
}

// An article whose lines are given as {text, struck out}.
inline ArticlePtr article(const std::vector<std::pair<std::string, bool>>& lines) {
  auto a = std::make_shared<ArticleData>();
  for (const auto& [text, struck] : lines) {
    auto line = std::make_shared<ArticleLineData>();
    line->text = text;
    line->scratched = struck;
    a->content.push_back(line);
  }
  return a;
}

class LayoutTest : public UITest {
 public:
  MemoryDocuments documents;
  std::vector<std::string> played;

  void SetUp() override {
    UITest::SetUp();
    utility::forgetReports();
    MouseEventHandler::Drop();
    vesk::Resources::install_renderer_loaders();
    documents.text(ArticleManager::DOCUMENT, "");
    documents.text(Sounds::DOCUMENT, "Event;Sound;Volume\nturn_page;sounds/page_turn.wav;0.8\n");
    for (const char* font : {"dunmarraheadline", "dunmarraarticle", "pagenumber"})
      addFont(font);
    addTexture("assets/textures/packs/desk.png", 512, 512);
    documents.publish();
    vesk::Vesk::audio = std::make_shared<RecordingAudio>(&played);
    // Every draw is 0: bars come out at their shortest.
    ModelRandom::setSource([] { return 0.0; });
    ArticleManager::Drop();
    ArticleManager::getActiveArticleArray().clear();
  }
  void TearDown() override {
    ArticleManager::Drop();
    ModelRandom::reset();
    Sounds::Drop();
    MouseEventHandler::Drop();
    ParcelManager::reset();
    MemoryDocuments::unpublish();
    vesk::Resources::reset_loaders();
    utility::forgetReports();
    UITest::TearDown();
  }

  void addFont(const std::string& name) {
    documents.cache->add(squareFont("assets/fonts/" + name + ".fnt"));
  }
  void addTexture(const std::string& id, int w, int h) {
    auto t = calvane::Texture::create(rt::Record::make({{"id", id}}));
    t->width = t->width_actual = w;
    t->height = t->height_actual = h;
    documents.cache->add(t);
  }
  // The desk pack with the given frames (entries of frameEntry).
  void deskPack(const std::string& frames) {
    documents.json("assets/textures/packs/desk.json",
                   rt::json_parse("{\"frames\":{" + frames + "}}"));
  }
  static void addArticle(const ArticlePtr& a) {
    ArticleManager::getActiveArticleArray().push_back(a);
  }
  std::vector<std::string> takePlayed() {
    std::vector<std::string> out;
    out.swap(played);
    return out;
  }
};

}  // namespace layout_test
