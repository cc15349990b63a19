/*
 * Builds a draggable slider from an options record: a three-piece fill bar plus a knob button, all
 * parented to the slider's transform. A press on the knob reaches onKnobDown through a weak
 * callback, which records the grab offset. Each following mouse move converts the pointer to local
 * pixels, derives a fraction from the knob's x and passes it to setFill. setFill rounds the
 * fraction, snaps the knob and lays out the bar before onChange fires. The release ends the drag.
 */
#include "game/ui/HorizontalSlider.h"

#include <cmath>

#include "engine/core/Cursor.h"
#include "engine/core/Ev.h"
#include "engine/core/Screen.h"
#include "engine/core/Vesk.h"
#include "game/ui/BarSprites.h"
#include "game/ui/ControlSupport.h"
#include "game/utility/Resolution.h"
#include "game/utility/Sounds.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"

namespace ui {

void HorizontalSlider::construct(const rt::RecordPtr& options) {
  percentageLimit = 1.0;
  m_draggingKnob = false;
  UIControl::construct(options);
  auto skin = options ? options->get("skin").object_as<HorizontalSliderSkin>() : nullptr;
  if (!skin) controlError("HorizontalSlider", "Skin is null");
  if (!skin->fillBarTexture) controlError("HorizontalSlider", "Texture is null");
  if (options->get("depth").is_null()) options->set("depth", 0);
  const AtlasFrame knobFrame = readFrame(skin->slider);
  // The caller's record is lowered in place: maxWidth 300 with a 20-pixel knob becomes 278, so the
  // knob at its right end stays inside 300. Building a second slider from the same record lowers
  // it again.
  options->set("maxWidth", options->get("maxWidth").to_number() - (knobFrame.width + 2));
  repeatTexture(skin->fillBarTexture);
  m_options = options;

  const double d = options->get("depth").to_number();
  auto zero = [] { return utility::Resolution::PercentageToPos(0, 0); };
  auto origin = [] { return calvane::Vector::create(0, 0); };
  m_barStart =
      makeBarSprite("bar_start", skin->fillBarTexture, skin->fillBarStart, zero(), origin(), d);
  m_barMid = makeBarSprite("bar_mid", skin->fillBarTexture, skin->fillBarMid, zero(), origin(), d);
  m_barMid->transform->set_parent(transform);
  m_barMid->set_pos(calvane::Vector::create(m_barStart->size->x, 0));
  m_barEnd = makeBarSprite("bar_end", skin->fillBarTexture, skin->fillBarEnd, zero(), origin(), d + 1);
  m_knob = vesk::Entity::create<SpriteButton>(
      barSpriteOptions("knob", skin->sliderTexture, skin->slider, calvane::Vector::create(0, 0),
                   calvane::Vector::create(0, 2), d + 3));
  m_knob->transform->set_parent(transform);
  m_knob->set_pos(calvane::Vector::create(0, 0));
  // The knob holds only a weak reference, since a strong one would let the slider own itself
  // through its knob. After the slider is gone a press does nothing. shared_from_this needs the
  // slider already held by a std::shared_ptr here.
  std::weak_ptr<HorizontalSlider> self =
      std::static_pointer_cast<HorizontalSlider>(shared_from_this());
  m_knob->set_onDown([self](const std::shared_ptr<SpriteButton>& knob) {
    if (auto slider = self.lock()) slider->onKnobDown(knob);
  });
  m_barStart->transform->set_parent(transform);
  m_barEnd->transform->set_parent(transform);
  m_barStart->set_pos(calvane::Vector::create(0, 0));
  m_barEnd->set_pos(calvane::Vector::create(m_barStart->size->x + m_barMid->size->x, 0));
}

void HorizontalSlider::init() {
  UIControl::init();
}

// The pieces go with the slider: none stays in the scene, and the knob's mouse target leaves
// the dispatcher with it.
void HorizontalSlider::ondestroy() {
  destroyBarSprite(m_barStart);
  destroyBarSprite(m_barMid);
  destroyBarSprite(m_barEnd);
  destroyBarSprite(m_knob);
  UIControl::ondestroy();
}

// Example: slider at world x 100, ratio 2, pointer at 300 gives local x 100.
double HorizontalSlider::localX(double pointerX) {
  auto world = worldOf(transform);
  const double ratio = utility::Resolution::get_ratio()->x;
  // Before the resolution is known (or in a window smaller than the layout) the ratio is 0:
  // take the pointer unscaled rather than dividing by it.
  return (pointerX - world->pos->x) / (ratio > 0 ? ratio : 1);
}

// The grab offset stops the knob jumping to the pointer. With the knob at 50 and the pointer at
// local 55 the offset is -5, so the knob then trails the pointer by 5 pixels. With no screen
// cursor the pointer counts as x 0.
void HorizontalSlider::onKnobDown(const std::shared_ptr<SpriteButton>& knob) {
  knob->set_color(calvane::Color::create(0.5, 0.5, 0.5, 1));
  auto screen = vesk::Vesk::get_screen();
  auto pointer = screen && screen->cursor ? screen->cursor->get_pos() : nullptr;
  const double x = localX(pointer ? pointer->x : 0);
  m_dragDiff = m_knob->get_pos()->x - x;
  m_draggingKnob = true;
  Sounds::Play(Sounds::CLICK_SLIDER);
}

// The knob follows the pointer freely, then setFill moves it to the rounded value. With maxWidth
// 300, a knob dragged to 137 gives 0.4567, which rounds to 0.46 and puts the knob at 138. Past
// either end the fraction is clamped, so the knob snaps back to 0 or to the limit.
void HorizontalSlider::onmousemove(const std::shared_ptr<vesk::MouseEvent>& event) {
  if (!m_draggingKnob || !event || !event->pos) return;
  const double x = localX(event->pos->x);
  m_knob->get_pos()->set_x(x + m_dragDiff);
  // No travel (a reserved width not above the knob's) is always empty.
  const double maxWidth = get_maxWidth();
  double p = maxWidth > 0 ? m_knob->get_pos()->x / maxWidth : 0;
  if (p < 0)
    p = 0;
  else if (p > percentageLimit)
    p = percentageLimit;
  // The value first, so the listener reads what the player just set.
  setFill(p);
  // Fires on every move while dragging, even when the rounded value did not change.
  if (m_onChange) m_onChange(std::static_pointer_cast<HorizontalSlider>(shared_from_this()));
}

void HorizontalSlider::onmouseup(const std::shared_ptr<vesk::MouseEvent>&) {
  // Releases outside a drag are ignored, so the knob's tint is only reset after a drag.
  if (!m_draggingKnob) return;
  m_knob->set_color(calvane::Color::create(1, 1, 1, 1));
  m_draggingKnob = false;
}

int32_t HorizontalSlider::get_maxWidth() const {
  return rt::to_int32_nan_min(m_options->get("maxWidth").to_number());
}

int32_t HorizontalSlider::set_maxWidth(int32_t value) {
  m_options->set("maxWidth", value);
  return get_maxWidth();
}

// Setting 0.456 draws 0.46, but fillPercentage reads 0.456 until the next setFill or drag.
double HorizontalSlider::set_fillPercentage(double value) {
  setFill(value);
  return m_fillPercentage = value;
}

double HorizontalSlider::get_depth() const {
  return m_options->get("depth").to_number();
}

double HorizontalSlider::set_depth(double value) {
  m_barStart->set_depth(value);
  m_barMid->set_depth(value);
  m_barEnd->set_depth(value + 2);
  m_options->set("depth", value);
  return value;
}

bool HorizontalSlider::get_visible() const {
  return m_barStart->visible;
}

bool HorizontalSlider::set_visible(bool value) {
  m_barStart->set_visible(value);
  m_barMid->set_visible(value);
  m_barEnd->set_visible(value);
  return m_barStart->visible;
}

// Example with maxWidth 278 and 0.456: it rounds to 0.46, the knob goes to x 127.88 without
// truncation, and the bar is laid out at width 127. percentageLimit caps drags and direct calls
// alike.
void HorizontalSlider::setFill(double p) {
  if (p < 0)
    p = 0;
  else if (p > 1)
    p = 1;
  if (p > percentageLimit) p = percentageLimit;
  m_fillPercentage = std::floor(p * 100 + 0.5) / 100;
  const double maxWidth = get_maxWidth();
  m_knob->get_pos()->set_x(maxWidth * m_fillPercentage);
  stretchFill(rt::to_int32_nan_min(maxWidth * m_fillPercentage));
}

// Only two layouts, and visibility is never touched. With 10-pixel caps and width 127, the middle
// is drawn 114 wide (107 plus MID_OVERLAP), a tiling uv gets just 107, and the end cap goes to x
// 117. At width 20 or less the middle collapses and the end cap sits at x 10.
void HorizontalSlider::stretchFill(int32_t w) {
  m_currentWidth = w;
  const double startW = m_barStart->size->x, endW = m_barEnd->size->x;
  auto endPos = m_barEnd->get_pos();
  if (w > endW + startW) {
    const int32_t midW = rt::to_int32_nan_min(w - (endW + startW));
    m_barMid->size->set_x(midW + MID_OVERLAP);
    if (m_options->get("skin").object_as<HorizontalSliderSkin>()->fillBarRepeat)
      m_barMid->uv->set_w(midW);
    endPos->set_x(m_currentWidth - endW);
  } else {
    m_barMid->size->set_x(0);
    endPos->set_x(startW);
  }
  endPos->set_y(0);
}

void HorizontalSlider::show() {
  showBarSprites({m_barMid.get(), m_barStart.get(), m_barEnd.get(), m_knob.get()},
             {m_barStart.get(), m_barMid.get(), m_barEnd.get(), m_knob.get()});
}

void HorizontalSlider::hide() {
  hideBarSprites({m_barMid.get(), m_barStart.get(), m_barEnd.get(), m_knob.get()},
             {m_barStart.get(), m_barMid.get(), m_barEnd.get(), m_knob.get()});
}

// Built once as "ui.HorizontalSlider" under UIControl. onChange crosses to the runtime through
// callbackToValue and callbackFromValue, and currentWidth has no setter.
const rt::TypeInfo& HorizontalSlider::classInfo() {
  using S = HorizontalSlider;
  static const rt::TypeInfo info =
      rt::TypeBuilder<S>("ui.HorizontalSlider", &UIControl::classInfo())
          .factory([](const rt::Args& a) {
            return vesk::Entity::create<S>(rt::Convert<rt::RecordPtr>::from(rt::arg(a, 0)));
          })
          .field("m_barStart", &S::m_barStart)
          .field("m_barMid", &S::m_barMid)
          .field("m_barEnd", &S::m_barEnd)
          .field("m_knob", &S::m_knob)
          .field("m_draggingKnob", &S::m_draggingKnob)
          .field("m_dragDiff", &S::m_dragDiff)
          .field("m_options", &S::m_options)
          .field("percentageLimit", &S::percentageLimit)
          .field("m_currentWidth", &S::m_currentWidth)
          .field("m_fillPercentage", &S::m_fillPercentage)
          .property(
              "onChange", GetFn<S>([](S& s) { return callbackToValue<S>(s.get_onChange()); }),
              SetFn<S>([](S& s, const rt::Value& v) { s.set_onChange(callbackFromValue<S>(v)); }))
          .property("maxWidth", &S::get_maxWidth, &S::set_maxWidth)
          .property("currentWidth", &S::get_currentWidth, nullptr)
          .property("fillPercentage", &S::get_fillPercentage, &S::set_fillPercentage)
          .property("depth", &S::get_depth, &S::set_depth)
          .property("visible", &S::get_visible, &S::set_visible)
          .method("setFill", [](S& s, const rt::Args& a) { s.setFill(rt::arg(a, 0).to_number()); })
          .method("stretchFill",
                  [](S& s, const rt::Args& a) {
                    s.stretchFill(rt::to_int32_nan_min(rt::arg(a, 0).to_number()));
                  })
          .method("show", [](S& s, const rt::Args&) { s.show(); })
          .method("hide", [](S& s, const rt::Args&) { s.hide(); })
          .build();
  return info;
}

const rt::TypeInfo& HorizontalSlider::type_info() const {
  return classInfo();
}

}  // namespace ui
