/*
 * The loading screen's behaviour in code. create() builds the state and then asks the resource
 * cache for the atlas JSON and, once it is parsed, for the texture. When both arrive and the state
 * still exists, buildSprites makes the background and the sliding paper band, hidden. onenter
 * takes a HandOver, shows or hides the band, empties the scene and subscribes to the bundle
 * parcel's events. It then either completes at once for a bundle loaded before, or feeds the
 * parsed resource list to the parcel and starts it. onComplete, guarded by m_waiting, has the
 * machine enter the target with the hand-over's payload. Resizes rescale the background and
 * rebuild the band.
 */
#include "game/screens/LoadingState.h"

#include <cmath>

#include "engine/core/HeldHandler.h"
#include "engine/core/States.h"
#include "engine/core/Vesk.h"
#include "engine/resources/JSONResource.h"
#include "engine/resources/Parcel.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TexturePackerData.h"
#include "engine/resources/TexturePackerJSON.h"
#include "engine/core/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Actuate.h"
#include "engine/tween/actuators/IGenericActuator.h"
#include "engine/tween/easing/Easing.h"
#include "engine/visuals/Sprite.h"
#include "game/assets/HeapTrim.h"
#include "game/assets/Pack.h"
#include "game/assets/StartupReport.h"
#include "game/utility/Resolution.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "game/screens/ScreenOptions.h"
#include "game/utility/GameLog.h"
#include "platform/api/ExceptionValue.h"
#include "platform/api/Promise.h"
#include "renderer/core/Texture.h"
#include "runtime/Json.h"

namespace screenstates {

namespace tp = vesk::importers::texturepacker;

LoadingState::LoadingState(const rt::RecordPtr& options)
    : ScreenState(named(options, "LoadingState")) {}

// requestAtlas calls shared_from_this, which needs an owning shared_ptr; that exists only after
// make_shared returns, so the request cannot be made from the constructor.
std::shared_ptr<LoadingState> LoadingState::create(const rt::RecordPtr& options) {
  auto state = std::make_shared<LoadingState>(options);
  state->requestAtlas();
  return state;
}

void LoadingState::requestAtlas() {
  // Without a resource cache nothing is requested: m_isLoaded stays false, so showing, hiding and
  // resizing the band do nothing.
  auto cache = vesk::Vesk::resources;
  if (!cache) return;
  // Holding the state weakly lets a pending load outlive the screen; each callback locks it and
  // stops if the state is gone.
  std::weak_ptr<LoadingState> weak = std::static_pointer_cast<LoadingState>(shared_from_this());
  // Shared rejection handler for both loads. An ExceptionValue's text wins over a plain string
  // reason, and any other reason becomes "no reason given".
  auto report = [](const rt::Value& reason) {
    std::string why = reason.is_string() ? reason.as_string() : std::string("no reason given");
    if (auto carried = zerv::api::ExceptionValue::of(reason)) why = carried->toString();
    GameLog::warn("loading screen: its atlas could not be loaded (" + why +
                  "); changes of screen show no band");
  };
  cache->load_json(ATLAS_JSON)->then(
      [weak, report](const rt::Value& value) {
        auto self = weak.lock();
        auto json = value.object_as<vesk::resource::JSONResource>();
        // A state already gone, a result that is not a JSON resource, or one without an asset ends
        // the chain quietly with no warning.
        if (!self || !json || !json->asset) return;
        tp::TexturePackerDataPtr data;
        // A parse failure is logged under the atlas file's name, and the texture is then never
        // requested.
        try {
          data = tp::TexturePackerJSON::parse(json->asset->json);
        } catch (const std::exception& e) {
          return GameLog::warn(std::string(ATLAS_JSON) + ": " + e.what());
        }
        // The cache is checked again because it is read afresh for the second request.
        if (!data || !vesk::Vesk::resources) return;
        vesk::Vesk::resources->load_texture(ATLAS_TEXTURE)->then(
            [weak, data](const rt::Value& texture) {
              auto self = weak.lock();
              auto image = texture.object_as<calvane::Texture>();
              if (!self || !image) return;
              // Nearest filtering on both minification and magnification keeps the atlas pixels
              // sharp when sprites are scaled by the resolution ratio.
              image->set_filter_min(calvane::FilterType::nearest);
              image->set_filter_mag(calvane::FilterType::nearest);
              // Both are stored before buildSprites, which reads m_packData and m_texture, as does
              // every later makePaper.
              self->m_packData = data;
              self->m_texture = image;
              self->buildSprites();
            },
            report);
      },
      report);
}

void LoadingState::onenter(const rt::Value& payload) {
  auto record = payload.object_as<HandOver>();
  // A payload that is no usable hand-over changes nothing: m_waiting keeps its value, no handlers
  // are attached and no screen is entered.
  if (!record || !record->bundle || !record->bundle->parcel) {
    GameLog::warn("loading screen: entered without a hand-over naming a bundle");
    return;
  }
  // A hand-over that leaves show_load unset shows the band.
  if (record->show_load.value_or(true))
    enableSprites();
  else
    disableSprites();
  if (vesk::Vesk::scene) vesk::Vesk::scene->empty();
  m_loadOptions = record;
  // m_waiting is set before the handlers and the shortcut below, because an already loaded bundle
  // completes synchronously within this call.
  m_waiting = true;
  auto parcel = record->bundle->parcel;
  parcel->on(vesk::ParcelEvent::progress,
             vesk::held<&LoadingState::onProgress, const rt::Value&>(this));
  parcel->on(vesk::ParcelEvent::failed,
             vesk::held<&LoadingState::onFailed, const rt::Value&>(this));
  parcel->on(vesk::ParcelEvent::complete,
             vesk::held<&LoadingState::onComplete, const rt::Value&>(this));
  // A bundle loaded before skips the parcel entirely and ends the hand-over at once.
  if (record->bundle->loaded) return onComplete(rt::Value(parcel));
  rt::Value list;
  // A list that does not parse still ends the hand-over through onComplete, so the player is not
  // left on the loading screen.
  try {
    list = rt::json_parse(record->bundle->resource_list);
  } catch (const std::exception& e) {
    GameLog::warn("loading screen: the load list of " + record->to_load + " is broken: " +
                  e.what());
    return onComplete(rt::Value(parcel));
  }
  // The list is given to the parcel before load() starts it, so the load covers every listed item.
  parcel->from_json(list);
  parcel->load();
}

void LoadingState::onleave(const rt::Value& payload) { disableSprites(); }

void LoadingState::onProgress(const rt::Value& event) {}

void LoadingState::onFailed(const rt::Value& event) {
  // The parcel's reasons name the item that failed.
  const rt::Value error = rt::get(event, "error");
  std::string why = "an item failed to load";
  // The reason is taken from an ExceptionValue first, then from a plain string, else the generic
  // phrase. The target shows as "?" when no hand-over was recorded.
  if (auto carried = zerv::api::ExceptionValue::of(error))
    why = carried->toString();
  else if (error.is_string())
    why = error.as_string();
  GameLog::warn("loading " + (m_loadOptions ? m_loadOptions->to_load : std::string("?")) + ": " +
                why);
}

void LoadingState::onComplete(const rt::Value& parcel) {
  // Only a completion while this screen waits ends a hand-over.
  auto record = m_loadOptions;
  // Completions arriving with no hand-over or after this one ended, such as a repeated complete
  // event, are ignored.
  if (!record || !m_waiting) return;
  // Cleared before switching screens, so any further complete event for this hand-over returns at
  // the guard.
  m_waiting = false;
  // The machine is held weakly. If it is gone no screen is entered, yet the bundle is still marked
  // loaded below.
  if (auto machine = m_machine.lock()) machine->set(record->to_load, record->enter_with);
  // Marking the bundle loaded sends the next hand-over to the same bundle through the shortcut in
  // onenter.
  record->bundle->loaded = true;
  // The screen left and the building of this one freed what they held.
  giveBackFreedHeap();
  Pack::screenEntered();
  GameLog::info("screen: " + record->to_load);
  StartupReport::screenBuilt(record->to_load);
}

void LoadingState::buildSprites() {
  auto paper = m_packData->frame("non-angled_papers");
  auto background = m_packData->frame("loading_bg");
  // Both frames need a size and a uv. Otherwise the band is never built and m_isLoaded stays
  // false, so every later show, hide or resize returns early.
  if (!paper || !background || !paper->size || !paper->uv || !background->size ||
      !background->uv)
    return GameLog::warn(std::string(ATLAS_JSON) +
                         ": needs the frames \"loading_bg\" and \"non-angled_papers\"");
  // The unscaled atlas width is kept; every use multiplies it by the current ratio.
  m_paperWidth = paper->size->x;
  auto ratio = utility::Resolution::get_ratio();
  // The background's origin is its own centre, so placing it at 50%, 50% centres it. Its depth of
  // 998 is below the papers' 999.
  m_background = vesk::Entity::create<vesk::Sprite>(rt::Record::make({
      {"name", "bg"},
      {"texture", rt::Value(m_texture)},
      {"uv", rt::Value(background->uv->clone())},
      {"size", rt::Value(background->size->clone())},
      {"origin", rt::Value(calvane::Vector::create(background->size->x / 2,
                                                   background->size->y / 2))},
      {"pos", rt::Value(utility::Resolution::PercentageToPos(50, 50))},
      {"scale", rt::Value(calvane::Vector::create(ratio->x, ratio->y))},
      {"color", rt::Value(calvane::Color::create(1, 1, 1, 1))},
      {"depth", 998},
      {"no_scene", true},
  }));
  // Worked example: a screen 960 wide and a paper 200 atlas pixels wide at ratio 2 (400 on screen)
  // give floor(960 / 400) + 2 = 4 papers.
  const int count = paperCount(screenWidth(), m_paperWidth * ratio->x);
  for (int i = 0; i < count; ++i) m_papers.push_back(makePaper(i));
  // The flag is set before disableSprites, which would otherwise return early and leave the new
  // sprites visible.
  m_isLoaded = true;
  disableSprites();
}

double LoadingState::screenWidth() {
  auto screen = vesk::Vesk::get_screen();
  // Without a screen the width is 0, which paperCount still turns into two papers.
  return screen ? screen->get_w() : 0;
}

std::shared_ptr<vesk::Sprite> LoadingState::makePaper(int index) {
  // The frame is not checked again; buildSprites only builds the band once it has found this frame
  // with a uv and a size.
  auto frame = m_packData->frame("non-angled_papers");
  auto ratio = utility::Resolution::get_ratio();
  const double w = m_paperWidth * ratio->x;
  auto sprite = vesk::Entity::create<vesk::Sprite>(rt::Record::make({
      {"name", "h_paper_" + std::to_string(index)},
      {"texture", rt::Value(m_texture)},
      {"uv", rt::Value(frame->uv->clone())},
      {"size", rt::Value(frame->size->clone())},
      {"origin", rt::Value(calvane::Vector::create(0, 0))},
      {"pos", rt::Value(calvane::Vector::create(index * w,
                                                utility::Resolution::PercentageToPos(0, 85)->y))},
      {"scale", rt::Value(calvane::Vector::create(ratio->x, ratio->y))},
      {"color", rt::Value(calvane::Color::create(1, 1, 1, 1))},
      {"depth", 999},
      {"no_scene", true},
  }));
  // A weak reference keeps the repeating tween's callback from keeping a destroyed paper alive.
  std::weak_ptr<vesk::Sprite> weak = sprite;
  // Each cycle ends one width to the left; putting the paper back makes the band endless.
  vesk::tween::Actuate::tween(rt::Value(sprite->get_pos()), 0.8,
                              rt::Value(rt::Record::make({{"x", (index - 1) * w}})))
      ->ease(vesk::tween::easing::Quad::get_easeInOut())
      ->repeat()
      ->onRepeat(rt::Value(rt::Function([weak, w](const rt::Args&) {
        // Worked example: with w = 400, paper 0 slides from 0 to -400 and its x is then moved back
        // by 400 to 0.
        if (auto paper = weak.lock()) paper->get_pos()->set_x(paper->get_pos()->x + w);
        return rt::Value();
      })));
  return sprite;
}

void LoadingState::clearPapers() {
  for (const auto& paper : m_papers) {
    // Tweens are stopped by the same position object they were started on, before the sprite is
    // destroyed.
    vesk::tween::Actuate::stop(rt::Value(paper->get_pos()));
    paper->destroy();
  }
  m_papers.clear();
}

void LoadingState::showSprites(bool show) {
  // Nothing exists to show before buildSprites has succeeded.
  if (!m_isLoaded) return;
  m_background->set_visible(show);
  m_background->set_active(show);
  for (const auto& paper : m_papers) {
    paper->set_visible(show);
    paper->set_active(show);
  }
}

void LoadingState::disableSprites() { showSprites(false); }

void LoadingState::enableSprites() { showSprites(true); }

void LoadingState::onWindowSized(const rt::RecordPtr& event) { onResolutionChange(); }

void LoadingState::onResolutionChange() {
  if (!m_isLoaded) return;
  auto ratio = utility::Resolution::get_ratio();
  // The background is rescaled and recentred in place; only the papers are rebuilt, because their
  // width and count depend on the ratio and the screen width.
  m_background->set_scale(calvane::Vector::create(ratio->x, ratio->y));
  m_background->set_pos(utility::Resolution::PercentageToPos(50, 50));
  const int count = paperCount(screenWidth(), m_paperWidth * ratio->x);
  clearPapers();
  // Rebuilt hidden: they show at the next hand-over that shows the band.
  for (int i = 0; i < count; ++i) {
    auto paper = makePaper(i);
    paper->set_visible(false);
    paper->set_active(false);
    m_papers.push_back(paper);
  }
}

int LoadingState::paperCount(double screenWidth, double paperWidth) {
  // Written as negated comparisons so a NaN width also returns 0, as do a non-positive paper
  // width, a negative screen width and an infinite quotient. Example: 1920 / 400 = 4.8 gives 4 + 2
  // = 6.
  if (!(paperWidth > 0) || !(screenWidth >= 0) || !std::isfinite(screenWidth / paperWidth))
    return 0;
  return static_cast<int>(std::floor(screenWidth / paperWidth)) + 2;
}

}  // namespace screenstates
