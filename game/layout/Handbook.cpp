/*
 * A three-page handbook turned by clicking two hit areas that are never drawn, one at each top
 * corner. `init` checks every frame, builds the corner areas and a hidden tutorial picture whose
 * pointer swings. SHOW slides the book to mid-screen; when that slide ends in week 0, a timed wait
 * starts, after which the tutorial appears unless the book was hidden or the next corner was
 * clicked. HIDE slides it below the screen, fires ACTIVATE on every entity and hides the tutorial.
 * Mouse-up goes through `onmouseup`, which picks a corner and calls `turnTo`, which puts that
 * page's frame on the sprite.
 */
#include "game/layout/Handbook.h"

#include "engine/core/Ev.h"
#include "engine/core/Vesk.h"
#include "engine/scene/Entity.h"
#include "engine/utils/GeometryUtils.h"
#include "engine/utils/Utils.h"
#include "engine/visuals/Sprite.h"
#include "game/components/EngineHook.h"
#include "game/components/Listen.h"
#include "game/desk/DeskSupport.h"
#include "game/layout/LayoutSlide.h"
#include "game/layout/LayoutSupport.h"
#include "game/model/GlobalVars.h"
#include "game/model/ParcelManager.h"
#include "game/model/PolygonImporter.h"
#include "game/model/WeekManager.h"
#include "game/utility/BoundsReport.h"
#include "game/utility/GameEvents.h"
#include "game/utility/Resolution.h"
#include "game/utility/Sounds.h"
#include "renderer/core/RenderConstants.h"
#include "renderer/core/Texture.h"
#include "renderer/geometry/Geometry.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

namespace components {

namespace {

using vesk::importers::texturepacker::TexturePackerData;
using vesk::importers::texturepacker::TexturePackerFramePtr;

// Order here is page order; `m_currentPage` indexes `m_pages`, which keeps this order.
constexpr const char* PAGE_FRAMES[] = {"handbook/page_1", "handbook/page_2", "handbook/page_3"};
constexpr const char* TUTORIAL_FRAME = "tutorials/tutorial_turn_page";
constexpr const char* POINTER_FRAME = "tutorials/tutorial_pointer";

// The atlas given to the constructor: the parsed atlas itself or a bundle record holding it.
std::shared_ptr<TexturePackerData> atlasOf(const rt::Value& data) {
  if (auto atlas = data.object_as<TexturePackerData>()) return atlas;
  if (auto bundle = data.object_as<AtlasBundle>()) return bundle->packData;
  return nullptr;
}

// A frame without uv or size counts as missing, since `uvOf` and the page width read both.
TexturePackerFramePtr requireAtlasFrame(const std::shared_ptr<TexturePackerData>& atlas,
                                        const std::string& name) {
  auto frame = atlas ? atlas->frame(name) : nullptr;
  if (!frame || !frame->uv || !frame->size)
    throw std::runtime_error(std::string(Handbook::NAME) + ":: the handbook atlas has no frame \"" +
                             name + "\"");
  return frame;
}

calvane::RectanglePtr uvOf(const TexturePackerFramePtr& frame) {
  return calvane::Rectangle::create(frame->uv->x, frame->uv->y, frame->uv->w, frame->uv->h);
}

// A hit area that is never drawn: four corners in the sprite's own pixels, following it.
std::shared_ptr<calvane::geometry::Geometry> cornerArea(double x, const vesk::Sprite& sprite) {
  auto geom = calvane::geometry::Geometry::create(
      rt::Record::make({{"primitive_type", calvane::PrimitiveType::line_loop},
                        {"depth", 100},
                        {"no_batcher_add", true}}));
  utility::PolygonImporter::polygonsToGeometry(
      *geom,
      {calvane::Vector::create(x, 0), calvane::Vector::create(x + Handbook::CORNER_WIDTH, 0),
       calvane::Vector::create(x + Handbook::CORNER_WIDTH, Handbook::CORNER_HEIGHT),
       calvane::Vector::create(x, Handbook::CORNER_HEIGHT)},
      *calvane::Vector::create(1, 1));
  geom->transform->set_parent(sprite.transform);
  return geom;
}

// False when the area or the engine's geometry utilities are absent, so such a click turns
// nothing.
bool inside(const calvane::Vector& point, calvane::geometry::Geometry* geom) {
  auto utils = vesk::Vesk::utils;
  return geom && utils && utils->geometry && utils->geometry->point_in_geometry(point, *geom);
}

}  // namespace

// `m_data` is read only by `init`, through `atlasOf`.
Handbook::Handbook(rt::Value data)
    : vesk::Component(rt::Record::make({{"name", NAME}})), m_data(std::move(data)) {}

void Handbook::init() {
  auto sprite = layout::requireSprite(NAME, get_entity());
  // Every picture is looked up before anything is built, so a missing one names itself here
  // instead of failing at the first page turn.
  auto atlas = atlasOf(m_data);
  std::vector<TexturePackerFramePtr> pages;
  for (const char* name : PAGE_FRAMES) pages.push_back(requireAtlasFrame(atlas, name));
  auto pack = desk::requirePack("desk", NAME);
  auto tutorialFrame = desk::requireFrame(pack, TUTORIAL_FRAME, NAME);
  auto pointerFrame = desk::requireFrame(pack, POINTER_FRAME, NAME);

  m_currentPage = 0;
  m_pages = std::move(pages);
  listen(*this, GameEvents::SHOW, &Handbook::show);
  listen(*this, GameEvents::HIDE, &Handbook::hide);

  // The next-page area is placed at the first page's right edge, the previous-page area at x 0.
  const double pageWidth = m_pages[0]->size->x;
  m_nextPageGeom = cornerArea(pageWidth - CORNER_WIDTH, *sprite);
  m_previousPageGeom = cornerArea(0, *sprite);
  sprite->set_uv(uvOf(m_pages[m_currentPage]));

  const double spriteWidth = sprite->size ? sprite->size->x : 0;
  // With its origin at its own width, the tutorial's right edge sits 37 past the sprite's right
  // edge and 17 above its top.
  auto tutorialOptions = rt::Record::make(
      {{"name", "tutorial_handbook"},
       {"name_unique", true},
       {"texture", pack->texture},
       {"origin", calvane::Vector::create(tutorialFrame->size->x, 0)},
       {"pos", calvane::Vector::create(spriteWidth + 37, -17)},
       {"depth", sprite->depth + 1}});
  desk::putFrame(tutorialOptions, tutorialFrame);
  m_tutorialHandbook = vesk::Entity::create<vesk::Sprite>(tutorialOptions);
  m_tutorialHandbook->transform->set_parent(sprite->transform);
  m_tutorialHandbook->set_visible(false);

  // Placed relative to the tutorial picture, 27 in from its right edge and 21 down, one depth
  // above it.
  auto pointerOptions = rt::Record::make(
      {{"name", "tutorial_pointer"},
       {"name_unique", true},
       {"texture", pack->texture},
       {"origin", calvane::Vector::create(0, 0)},
       {"pos", calvane::Vector::create(m_tutorialHandbook->size->x - 27, 21)},
       {"depth", m_tutorialHandbook->depth + 1},
       {"scale", calvane::Vector::create(1, 1)}});
  desk::putFrame(pointerOptions, pointerFrame);
  m_tutorialHandbookPointer = vesk::Entity::create<vesk::Sprite>(pointerOptions);
  m_tutorialHandbookPointer->transform->set_parent(m_tutorialHandbook->transform);
  m_tutorialHandbookPointer->set_visible(false);

  // The pointer swings for good, also while nobody sees it.
  auto pointerPos = m_tutorialHandbookPointer->get_pos();
  // The x position runs 7 to the left and back, each way taking TWEEN_SCALE times 0.4.
  if (auto swing = vesk::tween::Actuate::tween(
          rt::Value(pointerPos), GlobalVars::TWEEN_SCALE * 0.4,
          rt::Value(rt::Record::make({{"x", pointerPos->x - 7}}))))
    swing->repeat()->reflect();

  // `disconnect` removes this listener with the same `engineHook` call.
  sprite->_listen(vesk::Ev::mouseup, engineHook<&Handbook::onmouseup, vesk::MouseEvent>(*this));
}

void Handbook::disconnect() {
  if (auto entity = get_entity())
    entity->_unlisten(vesk::Ev::mouseup,
                      engineHook<&Handbook::onmouseup, vesk::MouseEvent>(*this));
}

void Handbook::onremoved() {
  disconnect();
}

void Handbook::ondestroy() {
  // The corner areas are dropped here; removal alone only unhooks the mouse listener.
  if (m_nextPageGeom) m_nextPageGeom->drop();
  if (m_previousPageGeom) m_previousPageGeom->drop();
  disconnect();
}

void Handbook::show(const rt::Value&) {
  layout::playSound("open_handbook");
  std::weak_ptr<Handbook> self = std::dynamic_pointer_cast<Handbook>(shared_from_this());
  // The slide's completion starts the tutorial wait, so the wait counts from when the book has
  // arrived.
  if (auto tween = layout::slide(get_entity(), false,
                                 utility::Resolution::PercentageToPos(0, 50)->y, true))
    tween->onComplete(rt::Value(rt::Function([self](const rt::Args&) {
      auto c = self.lock();
      if (!c) return rt::Value();
      c->startTutorialWait();
      utility::BoundsReport::report({c->get_entity()});
      return rt::Value();
    })));
  // Set at once, before the slide ends, so a hide during the slide clears it.
  m_isShowing = true;
}

void Handbook::startTutorialWait() {
  // No wait after the next corner was clicked (the tutorial is then inactive) or outside week 0.
  if (!m_tutorialHandbook || !m_tutorialHandbook->active || WeekManager::getWeek() != 0) return;
  // A fresh wait stops one still running, so a second show within it restarts the wait.
  if (m_tutorialWait) vesk::tween::Actuate::stop(m_tutorialWait, false, false);
  // The counter is tweened from 0 to 1 only as a timer; its value is never read.
  auto counter = rt::Record::make({{"t", 0.0}});
  std::weak_ptr<Handbook> self = std::dynamic_pointer_cast<Handbook>(shared_from_this());
  m_tutorialWait = vesk::tween::Actuate::tween(rt::Value(counter), TUTORIAL_WAIT_SECONDS,
                                               rt::Value(rt::Record::make({{"t", 1.0}})), true);
  if (m_tutorialWait)
    m_tutorialWait->onComplete(rt::Value(rt::Function([self](const rt::Args&) {
      auto c = self.lock();
      if (!c) return rt::Value();
      // Cleared first, so a later show does not try to stop a finished wait.
      c->m_tutorialWait = nullptr;
      // A hide or a next-corner click during the wait keeps the tutorial hidden.
      if (c->m_isShowing && !c->m_pressedNext) {
        c->m_tutorialHandbook->set_visible(true);
        c->m_tutorialHandbookPointer->set_visible(true);
      }
      return rt::Value();
    })));
}

void Handbook::hide(const rt::Value&) {
  layout::playSound("close_handbook");
  auto sprite = std::dynamic_pointer_cast<vesk::Sprite>(get_entity());
  const double height = sprite && sprite->size ? sprite->size->y : 0;
  std::weak_ptr<Handbook> self = std::dynamic_pointer_cast<Handbook>(shared_from_this());
  // Target is the bottom of the screen plus half the book's scaled height, the same distance
  // `Employees` uses.
  if (auto tween = layout::slide(get_entity(), false,
                                 utility::Resolution::PercentageToPos(0, 100)->y +
                                     height * 0.5 * utility::Resolution::get_ratio()->y,
                                 false))
    tween->onComplete(rt::Value(rt::Function([self](const rt::Args&) {
      if (auto c = self.lock()) utility::BoundsReport::report({c->get_entity()});
      return rt::Value();
    })));
  // ACTIVATE goes out at once, not when the slide ends.
  desk::fireOnEveryEntity(GameEvents::ACTIVATE);
  hideTutorial();
  // A wait still running then ends without showing the tutorial, since its completion reads this
  // flag.
  m_isShowing = false;
}

void Handbook::hideTutorial() {
  if (m_tutorialHandbook) m_tutorialHandbook->set_visible(false);
  if (m_tutorialHandbookPointer) m_tutorialHandbookPointer->set_visible(false);
}

void Handbook::turnTo(int page) {
  // The frame changes only when the page does.
  if (page != m_currentPage) {
    m_currentPage = page;
    if (auto sprite = std::dynamic_pointer_cast<vesk::Sprite>(get_entity()))
      sprite->set_uv(uvOf(m_pages[m_currentPage]));
  }
  // The turn is heard also when the book has no further page that way.
  Sounds::Play(Sounds::TURN_PAGE);
}

void Handbook::onmouseup(const std::shared_ptr<vesk::MouseEvent>& event) {
  if (!event || !event->pos || m_pages.empty()) return;
  // Three pages give last = 2; a next click on page 2 takes min(3, 2) and stays, and a previous
  // click on page 0 stays at 0.
  const int last = static_cast<int>(m_pages.size()) - 1;
  // The next-page area is tested first, so where the two areas overlap, next wins.
  if (inside(*event->pos, m_nextPageGeom.get())) {
    turnTo(std::min(m_currentPage + 1, last));
    // The player has found the corner: the tutorial never comes back.
    m_pressedNext = true;
    hideTutorial();
    // Deactivating it makes `startTutorialWait` return early from then on.
    if (m_tutorialHandbook) m_tutorialHandbook->set_active(false);
  } else if (inside(*event->pos, m_previousPageGeom.get())) {
    turnTo(std::max(m_currentPage - 1, 0));
  }
}

const rt::TypeInfo& Handbook::classInfo() {
  // Runtime registration: the factory passes argument 0 through as `m_data`, and `onmouseup` reads
  // its argument as a mouse event.
  static const rt::TypeInfo info =
      rt::TypeBuilder<Handbook>("components.Handbook", &vesk::Component::type_table())
          .factory([](const rt::Args& a) { return std::make_shared<Handbook>(rt::arg(a, 0)); })
          .field("m_currentPage", &Handbook::m_currentPage)
          .field("m_pressedNext", &Handbook::m_pressedNext)
          .field("m_isShowing", &Handbook::m_isShowing)
          .field("m_data", &Handbook::m_data)
          .field("m_tutorialHandbook", &Handbook::m_tutorialHandbook)
          .field("m_tutorialHandbookPointer", &Handbook::m_tutorialHandbookPointer)
          .field("m_nextPageGeom", &Handbook::m_nextPageGeom)
          .field("m_previousPageGeom", &Handbook::m_previousPageGeom)
          .method("show", [](Handbook& c, const rt::Args& a) { c.show(rt::arg(a, 0)); })
          .method("hide", [](Handbook& c, const rt::Args& a) { c.hide(rt::arg(a, 0)); })
          .method("onmouseup",
                  [](Handbook& c, const rt::Args& a) {
                    c.onmouseup(rt::arg(a, 0).object_as<vesk::MouseEvent>());
                  })
          .build();
  return info;
}

const rt::TypeInfo& Handbook::type_info() const {
  return classInfo();
}

}  // namespace components
