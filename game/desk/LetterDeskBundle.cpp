/*
 * Keeps the week's small letter sheets stacked at a point on the top edge and fans them out into a
 * row while the pointer is over them. construct builds one open-sheet sprite with a Letter for
 * each letter record, plus two invisible hit areas. update runs every frame: it tests the cursor
 * against the closed area to open the row and against the open area to close it. onEnterArea lays
 * the sheets out and onLeaveArea gathers them, both through slide, a position tween. The sheets'
 * own mouse and show events, wired in construct, lift a hovered sheet, pull out a dragged one and
 * put back a returned one, and all of these read and set isOpen.
 */
#include "game/desk/LetterDeskBundle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Cursor.h"
#include "engine/core/Screen.h"
#include "engine/core/Vesk.h"
#include "engine/tween/Actuate.h"
#include "engine/tween/actuators/IGenericActuator.h"
#include "engine/visuals/Sprite.h"
#include "game/components/Listen.h"
#include "game/desk/Letter.h"
#include "game/model/GlobalVars.h"
#include "game/model/LetterManager.h"
#include "game/utility/BoundsReport.h"
#include "game/utility/EntityEvents.h"
#include "game/utility/GameEvents.h"
#include "game/utility/MouseEventHandler.h"
#include "game/utility/Resolution.h"
#include "game/utility/Sounds.h"
#include "renderer/math/Color.h"
#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

namespace components::desk {

namespace {

using vesk::tween::Actuate;

// The stack point P is LETTER_ORIGIN_X percent across at y 0, the top edge. Every gathered sheet
// and both hit areas are placed from it.
calvane::VectorPtr stackPoint() {
  return utility::Resolution::PercentageToPos(LetterDeskBundle::LETTER_ORIGIN_X, 0);
}

// Builds a hit area: an uncentred sprite whose top-left corner (origin 0,0) sits at P, with a
// colour of alpha 0 so it takes the pointer without being seen.
LetterDeskBundle::SpritePtr area(const char* name, double width, double height,
                                 const calvane::ColorPtr& color, double depth) {
  return vesk::Entity::create<vesk::Sprite>(
      rt::Record::make({{"name", name},
                        {"name_unique", true},
                        {"pos", rt::Value(stackPoint())},
                        {"size", rt::Value(calvane::Vector::create(width, height))},
                        {"origin", rt::Value(calvane::Vector::create(0, 0))},
                        {"centered", false},
                        {"color", rt::Value(color)},
                        {"depth", depth}}));
}

// Finds the small sheet an event is about. It is the payload itself when that is a sprite ("show",
// "mouse.on_drag"), otherwise the target of the dispatcher's package ("mouse.on_enter",
// "mouse.on_exit"), and null when neither is a sprite.
LetterDeskBundle::SpritePtr sheetIn(const rt::Value& event) {
  if (auto sheet = event.object_as<vesk::Sprite>()) return sheet;
  return std::dynamic_pointer_cast<vesk::Sprite>(MouseEventHandler::PackageTo(event));
}

}  // namespace

std::shared_ptr<LetterDeskBundle> LetterDeskBundle::create() {
  return vesk::Entity::create<LetterDeskBundle>(rt::Record::make({{"name", NAME}}));
}

void LetterDeskBundle::construct(const rt::RecordPtr& options) {
  // Without options the bundle still gets NAME, as create gives it.
  vesk::Entity::construct(options ? options : rt::Record::make({{"name", NAME}}));
  auto self = std::dynamic_pointer_cast<vesk::Entity>(shared_from_this());
  components::listenOn(self, *this, GameEvents::ACTIVATE, &LetterDeskBundle::onActivate);
  components::listenOn(self, *this, GameEvents::INACTIVATE, &LetterDeskBundle::onInactivate);

  const auto ratio = utility::Resolution::get_ratio();
  const auto p = stackPoint();
  double maxWidth = 0;
  const auto letters = LetterManager::GetLettersByRequirements();
  // Each open sheet is made at 50 % across and 100 % down (the bottom edge), scaled by the
  // resolution ratio; a null record still gets a sprite, named just "letter".
  for (size_t i = 0; i < letters.size(); ++i) {
    const auto& record = letters[i];
    auto open = vesk::Entity::create<vesk::Sprite>(
        rt::Record::make({{"name", "letter" + (record ? record->id : std::string())},
                          {"scale", rt::Value(calvane::Vector::create(ratio->x, ratio->y))},
                          {"pos", rt::Value(utility::Resolution::PercentageToPos(50, 100))}}));
    // Later letters lie on top.
    auto letter = std::make_shared<Letter>(record, static_cast<double>(i) * 0.1 + 2.1);
    // Small depths step by 0.1 from 2.1, so the third letter (i = 2) gets 2.3, all smaller than
    // the areas' 20 and 21.
    open->add(letter);
    auto small = letter->get_smallLetter();
    // maxWidth is the widest small sheet in unscaled units; the areas below multiply it by
    // ratio->x.
    maxWidth = std::max(maxWidth, small->size->x.get());
    // Only x is moved to P; the sheet keeps the y it already has.
    small->set_pos(calvane::Vector::create(p->x, small->get_pos()->y));
    // Hover, drag, drop, show and hide of each small sheet go to this bundle, not to its Letter.
    components::listenOn(small, *this, GameEvents::MOUSE_ENTER,
                         &LetterDeskBundle::onHoverLetterEnter);
    components::listenOn(small, *this, GameEvents::MOUSE_EXIT,
                         &LetterDeskBundle::onHoverLetterExit);
    components::listenOn(small, *this, GameEvents::MOUSE_DRAG,
                         &LetterDeskBundle::onDragSmallLetter);
    components::listenOn(small, *this, GameEvents::MOUSE_DROP, &LetterDeskBundle::onDrop);
    components::listenOn(small, *this, GameEvents::SHOW, &LetterDeskBundle::showSmall);
    components::listenOn(small, *this, GameEvents::HIDE, &LetterDeskBundle::hideSmall);
    m_letters.push_back(open);
  }
  // Both areas start as wide as the widest sheet, until onEnterArea resizes the open one. The open
  // area is 110 scaled units tall against the closed area's 70, so the pointer can move a little
  // below the stack without update closing the row.
  m_bundleClosedArea = area("letter_desk_bundle_area_closed", ratio->x * maxWidth, ratio->y * 70,
                            calvane::Color::create(1, 1, 1, 0), 20);
  m_bundleOpenArea = area("letter_desk_bundle_area_open", ratio->x * maxWidth, ratio->y * 110,
                          calvane::Color::create(1, 0, 0, 0), 21);
  // Only the closed area is reported here; each sheet is reported when its slide out ends.
  utility::BoundsReport::report({m_bundleClosedArea});
}

LetterDeskBundle::SpritePtr LetterDeskBundle::smallOf(const SpritePtr& open) const {
  auto letter = open ? std::dynamic_pointer_cast<Letter>(open->get(Letter::NAME)) : nullptr;
  return letter ? letter->get_smallLetter() : nullptr;
}

void LetterDeskBundle::slide(const SpritePtr& sheet, double x, double y,
                             std::function<void()> done) {
  // A null sheet or one without a position does nothing, and done is then never called.
  auto pos = sheet ? sheet->get_pos() : nullptr;
  if (!pos) return;
  rt::RecordPtr target = rt::Record::make({{"y", y}});
  // A NaN x leaves x where it is, which is how hover lifts move only y.
  if (!std::isnan(x)) target->set("x", x);
  // Tweens the sheet's own position object over SLIDE_SECONDS times GlobalVars::TWEEN_SCALE.
  auto tween = Actuate::tween(rt::Value(pos), GlobalVars::TWEEN_SCALE * SLIDE_SECONDS,
                              rt::Value(target));
  if (tween && done)
    tween->onComplete(rt::Value(rt::Function([done](const rt::Args&) {
      done();
      return rt::Value();
    })));
}

void LetterDeskBundle::update(double) {
  // Nothing happens while the bundle is inactive (see onActivate and onInactivate), has no
  // letters, or has no active closed area.
  if (!active || m_letters.empty() || !m_bundleClosedArea || !m_bundleClosedArea->active) return;
  auto screen = vesk::Vesk::get_screen();
  auto pointer = screen && screen->cursor ? screen->cursor->get_pos() : nullptr;
  if (!pointer) return;
  if (!isOpen) {
    // While the button is held on an object (any drag) the stack stays closed.
    auto package = MouseEventHandler::Instance().get_dragDropPackage();
    if (package && MouseEventHandler::PackageFrom(rt::Value(package))) return;
    // When the row opens, this frame returns at once. The open-area test first runs on the next
    // frame, after onEnterArea has resized that area.
    if (m_bundleClosedArea->point_inside(*pointer)) {
      isOpen = true;
      onEnterArea({});
      return;
    }
  }
  // Closing is judged against the open area, which onEnterArea sized to the whole row.
  if (isOpen && !m_bundleOpenArea->point_inside(*pointer)) {
    isOpen = false;
    onLeaveArea({});
  }
}

void LetterDeskBundle::onEnterArea(const rt::Value&) {
  const auto ratio = utility::Resolution::get_ratio();
  const auto p = stackPoint();
  double total = 0;
  // total adds up the unscaled widths of the small sheets. Every open sheet is activated, even one
  // without a small sheet.
  for (const auto& open : m_letters) {
    if (auto small = smallOf(open)) total += small->size->x;
    utility::fire(open, GameEvents::ACTIVATE);
  }
  const double width = ratio->x * total;
  const size_t n = m_letters.size();
  double x = p->x;
  // The open area covers exactly the row the sheets make, so the pointer that is over a sheet
  // is inside it and the row does not close under it.
  double originX = 0;
  // With ratio 1 and sheets 100 wide, three sheets give width 300, a first x of P.x − 75 and
  // origin 75. Two sheets give width 200, x P.x − 100 and origin 100. One sheet, or none, keeps x
  // at P.x and origin 0. In each case the area, placed at P.x, begins where the first sheet does.
  if (n > 1 && n % 2 == 1) {
    x = p->x - width * 0.25;
    originX = width * 0.25;
  } else if (n > 1) {
    x = p->x - width * 0.5;
    originX = width * 0.5;
  }
  // Only the width, origin and x change; the open area keeps its height and y.
  m_bundleOpenArea->set_size(calvane::Vector::create(width, m_bundleOpenArea->size->y));
  m_bundleOpenArea->set_origin(calvane::Vector::create(originX, 0));
  m_bundleOpenArea->set_pos(calvane::Vector::create(p->x, m_bundleOpenArea->get_pos()->y));
  for (const auto& open : m_letters) {
    auto small = smallOf(open);
    if (!small) continue;
    // The completion callback holds the sheet weakly, so the tween does not keep it alive.
    std::weak_ptr<vesk::Sprite> weak = small;
    // Sheets rise to 40 scaled units, a hover lifts one to 50, and leaving it returns it to 40.
    // Each sheet is activated and reported only when its slide ends.
    slide(small, x, ratio->y * 40, [weak] {
      auto sheet = weak.lock();
      utility::fire(sheet, GameEvents::ACTIVATE);
      utility::BoundsReport::report({sheet});
    });
    // The next sheet starts where this one ends, in scaled units.
    x += ratio->x * small->size->x;
  }
  Sounds::Play(Sounds::HOVER_OVER_LETTERS);
}

void LetterDeskBundle::onLeaveArea(const rt::Value&) {
  const auto p = stackPoint();
  for (const auto& open : m_letters) {
    auto small = smallOf(open);
    // Every sheet slides back to P in both x and y and is inactivated at once, without waiting for
    // its slide to end.
    slide(small, p->x, p->y);
    utility::fire(small, GameEvents::INACTIVATE);
  }
}

void LetterDeskBundle::onHoverLetterEnter(const rt::Value& event) {
  // A sheet is lifted only while the row is open; a hover over the gathered stack does nothing.
  if (isOpen) slide(sheetIn(event), std::nan(""), utility::Resolution::get_ratio()->y * 50);
}

void LetterDeskBundle::onHoverLetterExit(const rt::Value& event) {
  auto sheet = sheetIn(event);
  // In the open row, a sheet the pointer leaves drops back to 40. Otherwise it slides to P and is
  // inactivated.
  if (isOpen) return slide(sheet, std::nan(""), utility::Resolution::get_ratio()->y * 40);
  const auto p = stackPoint();
  slide(sheet, p->x, p->y);
  utility::fire(sheet, GameEvents::INACTIVATE);
}

void LetterDeskBundle::onDragSmallLetter(const rt::Value& event) {
  auto sheet = sheetIn(event);
  if (!sheet) return;
  // The dragged sheet is hidden and snapped to P with its tween stopped, so a running slide cannot
  // move it afterwards. The row is then closed for the other sheets.
  sheet->set_visible(false);
  Actuate::stop(rt::Value(sheet->get_pos()));
  sheet->set_pos(stackPoint());
  isOpen = false;
  onLeaveArea({});
}

void LetterDeskBundle::showSmall(const rt::Value& event) {
  auto sheet = sheetIn(event);
  if (!sheet) return;
  // Same snap as for a drag. If the row is open, onEnterArea lays it out again with this sheet
  // included.
  Actuate::stop(rt::Value(sheet->get_pos()));
  sheet->set_pos(stackPoint());
  sheet->set_visible(true);
  sheet->set_active(true);
  if (isOpen) onEnterArea({});
}

void LetterDeskBundle::onActivate(const rt::Value&) {
  // update reads this through active, so an inactive bundle never opens or closes.
  set_active(true);
}

void LetterDeskBundle::onInactivate(const rt::Value&) {
  set_active(false);
}

const rt::TypeInfo& LetterDeskBundle::classInfo() {
  // The runtime sees only isOpen and the two area handlers. Its factory goes through create, so a
  // bundle built by the runtime loads the week's letters too.
  static const rt::TypeInfo info =
      rt::TypeBuilder<LetterDeskBundle>("components.desk.LetterDeskBundle",
                                        &vesk::Entity::type_table())
          .factory([](const rt::Args&) { return LetterDeskBundle::create(); })
          .field("isOpen", &LetterDeskBundle::isOpen)
          .method("onEnterArea",
                  [](LetterDeskBundle& b, const rt::Args& a) { b.onEnterArea(rt::arg(a, 0)); })
          .method("onLeaveArea",
                  [](LetterDeskBundle& b, const rt::Args& a) { b.onLeaveArea(rt::arg(a, 0)); })
          .build();
  return info;
}

const rt::TypeInfo& LetterDeskBundle::type_info() const {
  return classInfo();
}

}  // namespace components::desk
