/*
 * Runs the number field's life. `init` puts a background box under the digits and a click area
 * sized from the options, then listens for mouse-up, key-up and text input. Clicks switch edit
 * mode by testing the pointer against the click area, which `isInside` moves to the field's
 * current world position on every test. Every edit, whether from a key, typed text or the soft
 * keypad, goes through `commit`, which rewrites the text, re-reads it as a whole number, shows
 * that number and calls `onChange`. `classInfo` publishes the fields and methods to the runtime by
 * name and routes the `value` property through `set_value`, so text and value stay in step.
 */
#include "game/ui/NumField.h"

#include "engine/core/Ev.h"
#include "engine/core/Vesk.h"
#include "engine/visuals/Draw.h"
#include "game/ui/ControlSupport.h"
#include "game/utility/Resolution.h"
#include "platform/input/Keycodes.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"

namespace ui {

void NumField::construct(const rt::RecordPtr& options) {
  // The flags are cleared before the text base is built, and `m_options` is kept because `init`
  // reads the box and click-area settings from it later.
  m_hasFocus = false;
  m_isActive = false;
  vesk::Text::construct(options);
  m_options = options;
  maxDigits = 6;
}

void NumField::init() {
  vesk::Text::init();
  // A missing `highlight_bounds` gives a zero-sized box at (0, 0) instead of failing.
  auto highlight = m_options->get("highlight_bounds").object_as<calvane::Rectangle>();
  auto boxOptions = rt::Record::make({{"x", highlight ? highlight->x : 0},
                                      {"y", highlight ? highlight->y : 0},
                                      {"w", highlight ? highlight->w : 0},
                                      {"h", highlight ? highlight->h : 0},
                                      {"color", m_options->get("bg_color")},
                                      {"depth", depth - 1}});
  // With no drawing service there is no box; each later use of `m_background` checks for null, so
  // the field still edits without one.
  if (vesk::Vesk::draw) m_background = vesk::Vesk::draw->box(boxOptions);
  // The drawing service's box takes no depth of its own: one unit below the digits.
  if (m_background) m_background->set_depth(depth - 1);
  // Copied once: the box stays in the space of the parent the field had at this moment.
  if (m_background) m_background->transform->set_parent(transform->get_parent());
  // The field starts out of edit mode, which also hides the box.
  setInactive();
  m_worldBounds = calvane::Rectangle::create();
  // The click area is filled once here; `isInside` refreshes it on every click.
  placeClickArea();
  _listen(vesk::Ev::mouseup, nullptr, true);
  _listen(vesk::Ev::keyup, nullptr, true);
  _listen(vesk::Ev::textinput, nullptr, true);
}

void NumField::placeClickArea() {
  auto world = worldOf(transform);
  auto bounds = m_options->get("bounds").object_as<calvane::Rectangle>();
  auto ratio = utility::Resolution::get_ratio();
  // The position comes from the world transform and the size from `bounds` times the resolution
  // ratio: bounds of 100 by 40 with a ratio of (1.5, 2) give a 150 by 80 area. Missing bounds give
  // a zero size.
  m_worldBounds->x = world->pos->x;
  m_worldBounds->y = world->pos->y;
  m_worldBounds->w = bounds ? bounds->w * ratio->x : 0;
  m_worldBounds->h = bounds ? bounds->h * ratio->y : 0;
}

void NumField::ondestroy() {
  vesk::Text::ondestroy();
  if (m_background) m_background->drop();
  _unlisten(vesk::Ev::mouseup, nullptr, true);
  _unlisten(vesk::Ev::keyup, nullptr, true);
  _unlisten(vesk::Ev::textinput, nullptr, true);
}

double NumField::set_value(double v) {
  set_text(rt::number_to_string(v));
  // The number and the shown text are written together, and the new value is returned.
  return value = v;
}

void NumField::commit(const std::function<std::string(const std::string&)>& edit) {
  // The old value is saved before the edit, so `onChange` can compare the old number with the new
  // one.
  oldValue = value;
  set_text(edit(get_text()));
  // Example: shown text "0" with "7" appended becomes "07", which parses as 7, so the field then
  // shows "7". Text with no leading integer, such as an emptied one, reads as 0 and shows "0".
  const auto parsed = rt::parse_leading_int(get_text());
  set_value(parsed ? *parsed : 0);
  // This runs on every commit, even when the number is unchanged: deleting from "0" gives "" and
  // then "0" again.
  if (onChange) onChange(std::static_pointer_cast<NumField>(shared_from_this()));
}

void NumField::removeLast() {
  // An empty text stays empty, which still commits and shows 0.
  commit([](const std::string& t) { return t.empty() ? t : t.substr(0, t.size() - 1); });
}

void NumField::append(const std::string& digits) {
  commit([&digits](const std::string& t) { return t + digits; });
}

void NumField::onmouseup(const std::shared_ptr<vesk::MouseEvent>& event) {
  // Hidden fields and events without a pointer position are ignored.
  if (!visible || !event || !event->pos) return;
  const bool inside = isInside(*event->pos);
  // Only changes of state act: a click inside while already editing, or outside while not editing,
  // does nothing.
  if (inside && !m_isActive)
    setActive();
  else if (!inside && m_isActive)
    setInactive();
}

void NumField::onkeyup(const std::shared_ptr<vesk::KeyEvent>& event) {
  // Key-up edits only while the field is visible and in edit mode; Return leaves edit mode without
  // committing.
  if (!visible || !m_isActive || !event) return;
  if (event->keycode == zerv::system::input::Keycodes::backspace)
    removeLast();
  else if (event->keycode == zerv::system::input::Keycodes::enter)
    setInactive();
}

void NumField::ontextinput(const std::shared_ptr<vesk::TextEvent>& event) {
  if (!m_isActive || !event) return;
  // The length is checked against the text as it stands, before anything is appended.
  if (static_cast<int64_t>(get_text().size()) >= maxDigits) return;
  // Typed text is accepted only when `rt::parse_leading_int` finds a number at its start.
  if (!rt::parse_leading_int(event->text)) return;
  append(event->text);
}

void NumField::softKeyboardInput(int n) {
  // Unlike the event handlers, this acts in either mode: 11 leaves, 12 deletes, and any other code
  // is appended as its number while the text is shorter than `maxDigits`. For example, 7 appends
  // "7".
  if (n == KEY_LEAVE) {
    setInactive();
  } else if (n == KEY_DELETE) {
    removeLast();
  } else if (static_cast<int64_t>(get_text().size()) < maxDigits) {
    append(rt::number_to_string(n));
  }
}

void NumField::setActive() {
  m_isActive = true;
  showBackground();
}

void NumField::setInactive() {
  m_isActive = false;
  hideBackground();
}

void NumField::showBackground() {
  if (m_background) m_background->set_visible(true);
}

void NumField::hideBackground() {
  if (m_background) m_background->set_visible(false);
}

bool NumField::isInside(const calvane::Vector& p) {
  if (!m_worldBounds) return false;
  // The area is re-placed on every test, so it follows the field if the field has moved since
  // `init`.
  placeClickArea();
  return m_worldBounds->point_inside(p);
}

const rt::TypeInfo& NumField::classInfo() {
  using N = NumField;
  static const rt::TypeInfo info =
      rt::TypeBuilder<N>("ui.NumField", &vesk::Text::type_table())
          .factory([](const rt::Args& a) {
            // The first script argument becomes the options record.
            return vesk::Entity::create<N>(rt::Convert<rt::RecordPtr>::from(rt::arg(a, 0)));
          })
          .field("maxDigits", &N::maxDigits)
          .field("oldValue", &N::oldValue)
          .field("m_hasFocus", &N::m_hasFocus)
          .field("m_isActive", &N::m_isActive)
          .field("m_options", &N::m_options)
          .field("m_background", &N::m_background)
          .field("m_worldBounds", &N::m_worldBounds)
          .field("onChange", GetFn<N>([](N& n) { return callbackToValue<N>(n.onChange); }),
                 SetFn<N>([](N& n, const rt::Value& v) { n.onChange = callbackFromValue<N>(v); }))
          .property("value", GetFn<N>([](N& n) { return rt::Value(n.value); }),
                    SetFn<N>([](N& n, const rt::Value& v) { n.set_value(v.to_number()); }))
          .method("set_value",
                  [](N& n, const rt::Args& a) {
                    return rt::Value(n.set_value(rt::arg(a, 0).to_number()));
                  })
          .method("softKeyboardInput",
                  [](N& n, const rt::Args& a) {
                    n.softKeyboardInput(rt::to_int32_nan_min(rt::arg(a, 0).to_number()));
                  })
          .method("setActive", [](N& n, const rt::Args&) { n.setActive(); })
          .method("setInactive", [](N& n, const rt::Args&) { n.setInactive(); })
          .method("isInside",
                  [](N& n, const rt::Args& a) {
                    auto p = rt::arg(a, 0).object_as<calvane::Vector>();
                    // A first argument that is not a vector answers false and never reaches
                    // `isInside`.
                    return rt::Value(p && n.isInside(*p));
                  })
          .build();
  return info;
}

const rt::TypeInfo& NumField::type_info() const {
  return classInfo();
}

}  // namespace ui
