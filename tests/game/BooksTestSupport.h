#pragma once
// The open handbook and the staff book on the headless core: a screen of 960 by 640 drawn at
// twice the layout size (the vertical middle at y 320, the bottom at y 640), the assets they
// look up in an engine cache, a sound service that writes down what it plays, the tween engine
// driven frame by frame on the test's clock, and the real mouse dispatcher.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vesk.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Actuate.h"
#include "engine/tween/actuators/SimpleActuator.h"
#include "engine/visuals/Sprite.h"
#include "game/model/ParcelManager.h"
#include "game/utility/Resolution.h"
#include "game/utility/Sounds.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Vector.h"
#include "tests/game/LayoutTestSupport.h"
#include "tests/game/ModelTestSupport.h"
#include "tests/game/MouseTestSupport.h"

namespace books_test {

class BooksTest : public MouseTest {
 public:
  MemoryDocuments documents;
  std::vector<std::string> played;

  void SetUp() override {
    MouseTest::SetUp();
    resetModel();
    vesk::Resources::install_renderer_loaders();
    documents.text(Sounds::DOCUMENT, "Event;Sound;Volume\nturn_page;sounds/page_turn.wav;0.8\n");
    vesk::Vesk::audio = std::make_shared<layout_test::RecordingAudio>(&played);
    vesk::tween::Actuate::reset();
    vesk::tween::actuators::SimpleActuator::reset_statics();
    utility::Resolution::initialize(calvane::Vector::create(480, 320),
                                    calvane::Vector::create(960, 640));
  }
  void TearDown() override {
    vesk::tween::Actuate::reset();
    vesk::tween::actuators::SimpleActuator::reset_statics();
    utility::Resolution::Drop();
    Sounds::Drop();
    ParcelManager::reset();
    MemoryDocuments::unpublish();
    vesk::Resources::reset_loaders();
    resetModel();
    MouseTest::TearDown();
  }

  void addFont(const std::string& name) {
    documents.cache->add(layout_test::squareFont("assets/fonts/" + name + ".fnt"));
  }
  // The atlas "assets/textures/packs/<name>" with the given frames (entries of frameEntry).
  void pack(const std::string& name, const std::string& frames) {
    auto t = calvane::Texture::create(
        rt::Record::make({{"id", "assets/textures/packs/" + name + ".png"}}));
    t->width = t->width_actual = 1024;
    t->height = t->height_actual = 1024;
    documents.cache->add(t);
    documents.json("assets/textures/packs/" + name + ".json",
                   rt::json_parse("{\"frames\":{" + frames + "}}"));
  }

  // Runs the tween engine at time t (seconds).
  void at(double t) {
    now = t;
    vesk::tween::actuators::SimpleActuator::on_internal_update(1.0 / 60);
  }

  // A mouse button released at (x, y), as the core hands it to the scene's entities.
  void up(double x, double y, int which = vesk::MouseButton::left) {
    scene->mouseup(rt::Value(button(which, x, y)));
  }
  // Press and release on the point, through the dispatcher.
  void click(double x, double y) {
    moveTo(x, y);
    press(x, y);
    release(x, y);
    moveTo(0, 0);
  }

  std::vector<std::string> takePlayed() {
    std::vector<std::string> out;
    out.swap(played);
    return out;
  }

  // A book sprite of w by h at (x, y), unscaled, with its origin at its top-left corner.
  static std::shared_ptr<vesk::Sprite> bookSprite(const std::string& name, double x, double y,
                                                  double w, double h, double depth = 10) {
    return vesk::Entity::create<vesk::Sprite>(
        rt::Record::make({{"name", name},
                          {"pos", calvane::Vector::create(x, y)},
                          {"size", calvane::Vector::create(w, h)},
                          {"centered", false},
                          {"depth", depth}}));
  }
};

}  // namespace books_test
