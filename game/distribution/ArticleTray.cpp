/*
 * Builds and drives the drawer of article miniatures on the layout view. `construct` lays out the
 * tray sprite, two transparent hit zones and, in week 0, a bobbing hint, and listens for
 * "activate" and "inactivate"; `createArticles` fills the tray with one draggable miniature per
 * journalist holding an article. Each frame `update` compares the cursor with the zones and calls
 * `open` or `close`, which slide the tray between its closed and open x. `show` and `hide` move
 * the tray, its zones and its miniatures into or out of the view, while `tweenIn` and `tweenOut`
 * slide it between the closed and out-of-sight positions. `m_isOpen`, `m_isActive` and the three
 * stored positions are the state these calls share.
 */
#include "game/distribution/ArticleTray.h"

#include <cctype>

#include "engine/core/Core.h"
#include "engine/core/Cursor.h"
#include "engine/core/Events.h"
#include "engine/core/Screen.h"
#include "engine/core/Vesk.h"
#include "engine/resources/TexturePackerData.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Actuate.h"
#include "engine/visuals/Text.h"
#include "game/components/Listen.h"
#include "game/components/MouseEvents.h"
#include "game/components/ObjectIdentifier.h"
#include "game/components/ReturnToOriginDrop.h"
#include "game/desk/DeskPack.h"
#include "game/distribution/ViewMembership.h"
#include "game/layout/LayoutPage.h"
#include "game/model/GlobalVars.h"
#include "game/model/Journalist.h"
#include "game/model/JournalistManager.h"
#include "game/model/WeekManager.h"
#include "game/ui/ControlSupport.h"
#include "game/utility/BoundsReport.h"
#include "game/utility/Resolution.h"
#include "game/utility/Sounds.h"
#include "renderer/core/Batcher.h"
#include "renderer/core/Renderer.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

namespace components::distribution {

using vesk::tween::Actuate;

// Wraps `depth` in the one option `construct` reads.
std::shared_ptr<ArticleTray> ArticleTray::make(double depth) {
  return vesk::Entity::create<ArticleTray>(rt::Record::make({{"depth", depth}}));
}

// Compares case-sensitively against four fixed names: "Frank" gives "tag_frank", while "frank" or
// any unknown name gives the bare "tag_", which `createLayoutPage` turns into the frame name
// "name_tags/tag_".
std::string ArticleTray::nameTag(const std::string& journalistName) {
  for (const char* known : {"Anne", "Frank", "Phil", "Julie"})
    if (journalistName == known) {
      std::string lower = journalistName;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return "tag_" + lower;
    }
  return "tag_";
}

// A missing options record or a non-numeric "depth" falls back to 0.
void ArticleTray::construct(const rt::RecordPtr& options) {
  const double depth =
      options && options->get("depth").is_number() ? options->get("depth").as_number() : 0.0;
  m_isActive = true;
  // All three positions share the y of 92% of the screen height; the closed and out x set here are
  // replaced further down, once the frame width is known.
  const double y92 = utility::Resolution::PercentageToPos(0, 92)->y;
  const auto ratio = utility::Resolution::get_ratio();
  m_trayOutPosition = calvane::Vector::create(0, y92);
  m_trayOpenPosition = calvane::Vector::create(0, y92);
  m_trayClosedPosition = calvane::Vector::create(25 * ratio->x, y92);
  m_layoutPages.clear();
  m_depth = depth;
  auto desk = ParcelManager::findTexturePackerBundle(desk::DESK_PACK);
  // The pack check runs before the tray's own sprite is constructed, so a missing pack throws
  // before any child entity is created.
  if (!desk || !desk->packData)
    throw std::runtime_error("ArticleTray: the desk pack is not loaded");
  auto container = desk::deskFrame(desk, "articles_container");
  const double w = container->size->x;
  const double h = container->size->y;
  vesk::Sprite::construct(rt::Record::make({
      {"name", NAME},
      {"texture", desk->texture},
      {"uv", container->uv->clone()},
      {"size", container->size->clone()},
      {"pos", calvane::Vector::create(0, y92)},
      {"origin", calvane::Vector::create(18, h)},
      {"scale", calvane::Vector::create(ratio->x, ratio->y)},
      {"depth", depth + 40},
  }));
  // The closed position leaves 31 frame units (scaled) more of the tray showing than the out
  // position: with w = 200 and a ratio of 1, closed x is -169, out x is -200, and open x stays 0.
  m_trayClosedPosition->x = (31 - w) * ratio->x;
  m_trayOutPosition->x = -(ratio->x * w);
  get_pos()->set_x(m_trayClosedPosition->x);

  // The tray itself can be pointed at and dropped on.
  add(std::make_shared<MouseEvents>());
  add(std::make_shared<ReturnToOriginDrop>());

  const double trayDepth = depth + 40;
  // Both zones are fully transparent (alpha 0) sprites that serve only as hit areas for `update`.
  // The entry zone is 60 by 100 units (scaled) rising from 88% of the height; the open zone is 30
  // units narrower than the frame, as tall as the frame, and rises from 94%.
  m_trayArea = vesk::Entity::create<vesk::Sprite>(rt::Record::make({
      {"name", "tray_area"},
      {"pos", calvane::Vector::create(0, utility::Resolution::PercentageToPos(0, 88)->y)},
      {"size", calvane::Vector::create(60 * ratio->x, 100 * ratio->y)},
      {"origin", calvane::Vector::create(0, 100 * ratio->y)},
      {"color", calvane::Color::create(1, 1, 1, 0)},
      {"depth", trayDepth + depth - 2.1},
  }));
  m_trayOpenArea = vesk::Entity::create<vesk::Sprite>(rt::Record::make({
      {"name", "folder_open_area"},
      {"pos", calvane::Vector::create(0, utility::Resolution::PercentageToPos(0, 94)->y)},
      {"size", calvane::Vector::create((w - 30) * ratio->x, ratio->y * h)},
      {"origin", calvane::Vector::create(0, ratio->y * h)},
      {"color", calvane::Color::create(1, 0, 0, 0)},
      {"depth", trayDepth + depth - 2.0},
  }));
  // The open zone starts live; from here on `setZones` switches both zones together.
  m_trayOpenArea->set_active(true);
  m_trayOpenArea->set_visible(true);
  m_isOpen = false;

  // Only week 0 builds the hint and its pointer; in later weeks both stay null, which `open` and
  // `showHint` check for.
  if (WeekManager::getWeek() == 0) {
    auto hint = desk::deskFrame(desk, "tutorials/tutorial_articles");
    m_tutorialArticles = vesk::Entity::create<vesk::Sprite>(rt::Record::make({
        {"name", "tutorial_articles"},
        {"name_unique", true},
        {"texture", desk->texture},
        {"uv", hint->uv->clone()},
        {"size", hint->size->clone()},
        {"origin", calvane::Vector::create(0, 0)},
        {"pos", calvane::Vector::create(360, 11)},
        {"depth", depth + 35},
    }));
    // The hint is parented to the tray's transform so it slides with the tray, and the pointer is
    // parented to the hint.
    m_tutorialArticles->transform->set_parent(transform);
    auto pointer = desk::deskFrame(desk, "tutorials/tutorial_pointer");
    m_tutorialPointer = vesk::Entity::create<vesk::Sprite>(rt::Record::make({
        {"name", "tutorial_pointer"},
        {"name_unique", true},
        {"texture", desk->texture},
        {"uv", pointer->uv->clone()},
        {"size", pointer->size->clone()},
        {"origin", calvane::Vector::create(0, 0)},
        {"pos", calvane::Vector::create(15, 18)},
        {"depth", depth + 35},
    }));
    m_tutorialPointer->transform->set_parent(m_tutorialArticles->transform);
    // Tweens the pointer's x 7 units to the left and back, repeating without end.
    Actuate::tween(rt::Value(m_tutorialPointer->get_pos()), 0.4,
                   rt::Value(rt::Record::make({{"x", m_tutorialPointer->get_pos()->x - 7}})))
        ->repeat()
        ->reflect();
  }

  // The handlers only flip `m_isActive`, which `update` checks, so a broadcast "inactivate" stops
  // the drawer from opening or closing on hover.
  auto self = std::static_pointer_cast<vesk::Entity>(shared_from_this());
  listenOn(self, *this, "activate", &ArticleTray::onActivate);
  listenOn(self, *this, "inactivate", &ArticleTray::onInactivate);
}

void ArticleTray::clearArticles() {
  // A miniature's name tag, headline and bars hang on it by transform only; they are scene
  // entities of their own and go with it explicitly, so a second fill leaves nothing behind.
  auto drop = [](const std::shared_ptr<vesk::Entity>& e) {
    // Null or already destroyed entities are skipped, so a part destroyed elsewhere is not
    // destroyed twice; a visual leaves the view before it is destroyed.
    if (!e || e->destroyed) return;
    if (auto visual = std::dynamic_pointer_cast<vesk::Visual>(e)) leaveView(visual);
    e->destroy();
  };
  for (const auto& mini : m_layoutPages) {
    if (!mini) continue;
    // A miniature without a LayoutPage component is destroyed on its own.
    if (auto page = std::dynamic_pointer_cast<LayoutPage>(mini->get(LayoutPage::NAME))) {
      drop(page->m_tag);
      drop(page->m_headline);
      for (const auto& bar : page->m_fakeTexts) drop(bar);
    }
    drop(mini);
  }
  // Emptied last, so after the call the list never holds a destroyed miniature.
  m_layoutPages.clear();
}

void ArticleTray::createArticles(const DragHandler& onDrag) {
  // `clearArticles` runs even when the journalist list turns out to be missing, so a call without
  // journalists leaves the tray empty.
  clearArticles();
  auto desk = ParcelManager::findTexturePackerBundle(desk::DESK_PACK);
  // `w` is the tray's unscaled frame width, or 0 when it has no size.
  const double w = size ? size->x : 0;
  double k = 0;
  auto journalists = JournalistManager::Instance()->get_journalists();
  if (!journalists) return;
  for (const auto& journalist : *journalists) {
    if (!journalist || journalist->get_articleIndex() == -1) continue;
    // Miniatures are laid out right to left: with w = 200 the first lands at x 105, the second at
    // 30 and the third at -45, each one MINIATURE_SPACING (75) apart.
    const int index = journalist->get_articleIndex();
    auto page = createLayoutPage(desk, transform, "article_small_" + std::to_string(index),
                                 calvane::Vector::create(w - 95 - k, 10), index,
                                 nameTag(journalist->get_name()));
    m_layoutPages.push_back(page);
    // The drag handler is attached only when both the handler and the miniature's event bus exist.
    if (onDrag && page->events) page->events->listen("mouse.on_drag", onDrag);
    k += MINIATURE_SPACING;
  }
}

// Builds one miniature at depth m_depth + 41, with its name tag two depth steps above it, placed 1
// unit left of the miniature and 14 units above its bottom edge. The LayoutPage component keeps
// the tag sprite, which `clearArticles` later destroys along with the miniature.
vesk::SpritePtr ArticleTray::createLayoutPage(const AtlasBundlePtr& bundle,
                                              const calvane::TransformPtr& parent,
                                              const std::string& name,
                                              const calvane::VectorPtr& pos, int articleIndex,
                                              const std::string& tag) {
  auto small = desk::deskFrame(bundle, "article_small");
  auto page = vesk::Entity::create<vesk::Sprite>(rt::Record::make({
      {"name", name},
      {"texture", bundle->texture},
      {"pos", pos->clone()},
      {"uv", small->uv->clone()},
      {"size", small->size->clone()},
      {"origin", calvane::Vector::create(0, 0)},
      {"depth", m_depth + 41},
  }));
  // The miniature hangs on the given transform, so it moves with the tray.
  page->transform->set_parent(parent);
  auto tagFrame = desk::deskFrame(bundle, "name_tags/" + tag);
  auto nameTagSprite = vesk::Entity::create<vesk::Sprite>(rt::Record::make({
      {"name", "nametag"},
      {"name_unique", true},
      {"texture", bundle->texture},
      {"uv", tagFrame->uv->clone()},
      {"size", tagFrame->size->clone()},
      {"pos", calvane::Vector::create(-1, small->size->y - 14)},
      {"origin", calvane::Vector::create(0, 0)},
      {"depth", m_depth + 41 + 2},
  }));
  nameTagSprite->transform->set_parent(page->transform);
  page->add(std::make_shared<MouseEvents>());
  page->add(std::make_shared<ObjectIdentifier>("layout_page"));
  page->add(std::make_shared<ReturnToOriginDrop>());
  page->add(std::make_shared<LayoutPage>(rt::Record::make({
      {"articleIndex", articleIndex},
      {"fake_text", ui::frameRecord(desk::deskFrame(bundle, "fake_text"))},
      {"tag", nameTagSprite},
  })));
  return page;
}

// The tray, both zones and every current miniature join the view; the tray is made visible and
// active, and then `tweenIn` turns the zones and the hint back on and slides the tray to its
// closed position.
void ArticleTray::show() {
  for (const auto& part : {std::static_pointer_cast<vesk::Sprite>(shared_from_this()), m_trayArea,
                           m_trayOpenArea})
    joinView(part);
  set_visible(true);
  set_active(true);
  for (const auto& page : m_layoutPages) joinView(page);
  tweenIn();
}

// Leaves the view without any slide and does not change the zones' or the hint's own flags.
void ArticleTray::hide() {
  for (const auto& part : {std::static_pointer_cast<vesk::Sprite>(shared_from_this()), m_trayArea,
                           m_trayOpenArea})
    leaveView(part);
  set_visible(false);
  set_active(false);
  for (const auto& page : m_layoutPages) leaveView(page);
}

// Tweens only x, for `seconds` scaled by GlobalVars::TWEEN_SCALE; the returned actuator lets
// `open` attach its completion report.
vesk::tween::actuators::IGenericActuatorPtr ArticleTray::slideTo(double x, double seconds) {
  return Actuate::tween(rt::Value(get_pos()), seconds * GlobalVars::TWEEN_SCALE,
                 rt::Value(rt::Record::make({{"x", x}})), true);
}

void ArticleTray::open() {
  // The flag is set before the slide starts, so on the next frame `update` already watches the
  // open zone.
  m_isOpen = true;
  auto tween = slideTo(m_trayOpenPosition->x, OPEN_SECONDS);
  // Where the miniatures lie once the drawer is out, for the end-to-end tests.
  if (tween && utility::BoundsReport::enabled()) {
    // The callback holds the tray weakly and reports only if the tray still exists and is still
    // open when the slide ends, so a close during the slide sends no report.
    std::weak_ptr<ArticleTray> weak = std::dynamic_pointer_cast<ArticleTray>(shared_from_this());
    tween->onComplete(rt::Value(rt::Function([weak](const rt::Args&) {
      auto tray = weak.lock();
      if (tray && tray->m_isOpen)
        utility::BoundsReport::report({tray->m_layoutPages.begin(), tray->m_layoutPages.end()});
      return rt::Value();
    })));
  }
  // Opening retires the week-0 hints for good: they become hidden and inactive, and `showHint`
  // then leaves them alone.
  if (WeekManager::getWeek() == 0)
    for (const auto& hint : {m_tutorialArticles, m_tutorialPointer})
      if (hint) {
        hint->set_visible(false);
        hint->set_active(false);
      }
  Sounds::Play(Sounds::ARTICLE_DRAWER_OPEN);
}

void ArticleTray::close() {
  // Unlike `open`, closing reports no bounds and leaves the hints as they are.
  m_isOpen = false;
  slideTo(m_trayClosedPosition->x, OPEN_SECONDS);
  Sounds::Play(Sounds::ARTICLE_DRAWER_CLOSE);
}

// Expects both zones to have been built by `construct`; they are not null-checked.
void ArticleTray::setZones(bool on) {
  for (const auto& zone : {m_trayArea, m_trayOpenArea}) {
    zone->set_visible(on);
    zone->set_active(on);
  }
}

void ArticleTray::showHint(bool on) {
  // The hint stands 10 pixels past the tray's edge, so the tray out of sight would leave it over
  // the edition panel's label; a hint the first opening retired (inactive) stays away.
  for (const auto& hint : {m_tutorialArticles, m_tutorialPointer})
    if (hint && hint->get_active()) hint->set_visible(on);
}

// The zones and hint come back before the slide to the closed position, where only the strip
// shows.
void ArticleTray::tweenIn() {
  setZones(true);
  showHint(true);
  slideTo(m_trayClosedPosition->x, OPEN_SECONDS);
}

// The zones go off first, so `update` stops reacting during the quicker (OUT_SECONDS) slide out of
// sight.
void ArticleTray::tweenOut() {
  setZones(false);
  showHint(false);
  slideTo(m_trayOutPosition->x, OUT_SECONDS);
}

void ArticleTray::update(double) {
  // Nothing happens while the tray has been inactivated by event, or while its zones are off after
  // `tweenOut`.
  if (!m_isActive || !m_trayArea || !m_trayArea->get_active()) return;
  auto core = vesk::Vesk::core;
  // The frame is skipped if there is no core, screen, cursor or cursor position.
  if (!core || !core->screen || !core->screen->cursor || !core->screen->cursor->pos) return;
  const calvane::Vector& cursor = *core->screen->cursor->pos;
  // Two zones keep the drawer from flickering: a closed tray opens only when the cursor enters the
  // entry zone, and an open tray stays open until the cursor leaves the open zone.
  if (!m_isOpen && m_trayArea->point_inside(cursor))
    open();
  else if (m_isOpen && !m_trayOpenArea->point_inside(cursor))
    close();
}

// Registers the tray under its dotted name on top of Sprite's type table. The factory takes an
// optional numeric depth as its first argument (default 0), and the three listed fields are
// exposed by name.
const rt::TypeInfo& ArticleTray::classInfo() {
  using P = ArticleTray;
  static const rt::TypeInfo info =
      rt::TypeBuilder<P>("components.distribution.ArticleTray", &vesk::Sprite::type_table())
          .factory([](const rt::Args& a) {
            return P::make(rt::arg(a, 0).is_number() ? rt::arg(a, 0).as_number() : 0.0);
          })
          .field("m_isOpen", &P::m_isOpen)
          .field("m_isActive", &P::m_isActive)
          .field("m_depth", &P::m_depth)
          .build();
  return info;
}

const rt::TypeInfo& ArticleTray::type_info() const {
  return classInfo();
}

}  // namespace components::distribution
