/*
 * Builds a three-piece horizontal gauge from an options record and registers it with the runtime's
 * reflection. Construction checks the skin and writes defaults into the caller's record. It keeps
 * that record as the store for maxWidth, depth and invert, and creates start, middle and end
 * sprites parented to the bar's transform. A fill goes through setFill, which clamps the fraction,
 * turns it into a pixel width and passes it to stretchFill or invertStretchFill to size the middle
 * and move the caps. update snaps the pieces to whole pixels each frame, and ondestroy removes
 * them before the base control goes.
 */
#include "game/ui/FillBar.h"

#include <cmath>

#include "game/ui/BarSprites.h"
#include "game/ui/ControlSupport.h"
#include "game/utility/Resolution.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"

namespace ui {

// The base control is built before any default is written, and the very record object becomes
// m_options, so later edits to it by the caller change what maxWidth, depth and invert read.
void FillBar::construct(const rt::RecordPtr& options) {
  UIControl::construct(options);
  auto skin = options ? options->get("skin").object_as<FillBarSkin>() : nullptr;
  if (!skin) controlError("FillBar", "Skin is null");
  if (!skin->texture) controlError("FillBar", "Texture is null");
  // Only missing values get defaults; a caller's own depth, startOffset or invert survives, and
  // the written defaults stay visible in the caller's record.
  if (options->get("depth").is_null()) options->set("depth", 0);
  if (options->get("startOffset").object_as<calvane::Vector>() == nullptr)
    options->set("startOffset", calvane::Vector::create(0, 0));
  if (options->get("invert").is_null()) options->set("invert", false);
  repeatTexture(skin->texture);
  m_options = options;

  // At construction the caps get depth + 1 and the middle gets depth; set_depth later spreads them
  // differently.
  const double depth = options->get("depth").to_number();
  auto zero = [] { return utility::Resolution::PercentageToPos(0, 0); };
  m_barStart = makeBarSprite("bar_start", skin->texture, skin->start, zero(),
                         options->get("startOffset").object_as<calvane::Vector>(), depth + 1);
  m_barMid =
      makeBarSprite("bar_mid", skin->texture, skin->mid, zero(), calvane::Vector::create(0, 0), depth);
  m_barMid->transform->set_parent(transform);
  // The middle starts right after the start cap's frame width, e.g. x 12 for a 12-pixel cap;
  // stretchFill never sets its x, so this is where it stays in the normal layout.
  m_barMid->set_pos(calvane::Vector::create(m_barStart->size->x, 0));
  m_barEnd = makeBarSprite("bar_end", skin->texture, skin->end, zero(), calvane::Vector::create(0, 0),
                       depth + 1);
  m_barStart->transform->set_parent(transform);
  m_barEnd->transform->set_parent(transform);
  m_barStart->set_pos(calvane::Vector::create(0, 0));
  m_barEnd->set_pos(calvane::Vector::create(get_maxWidth(), 0));
  size = calvane::Vector::create(get_maxWidth(), m_barStart->size->y);
}

std::shared_ptr<FillBarSkin> FillBar::skin() const {
  return m_options->get("skin").object_as<FillBarSkin>();
}

void FillBar::init() {
  UIControl::init();
}

void FillBar::update(double dt) {
  for (auto* piece : {m_barStart.get(), m_barMid.get(), m_barEnd.get()})
    truncatePosition(*piece, true, true);
  UIControl::update(dt);
}

// The pieces go with the bar: none stays behind in the scene or in drawing.
void FillBar::ondestroy() {
  destroyBarSprite(m_barStart);
  destroyBarSprite(m_barMid);
  destroyBarSprite(m_barEnd);
  UIControl::ondestroy();
}

// Read from the record on every call, so a maxWidth the caller writes after construction takes
// effect at the next fill.
int32_t FillBar::get_maxWidth() const {
  return rt::to_int32_nan_min(m_options->get("maxWidth").to_number());
}

int32_t FillBar::set_maxWidth(int32_t value) {
  m_options->set("maxWidth", value);
  return get_maxWidth();
}

// The layout uses the clamped value but the stored one is as given: set 1.5 and the bar is full
// while fillPercentage reads 1.5.
double FillBar::set_fillPercentage(double value) {
  setFill(value);
  return m_fillPercentage = value;
}

double FillBar::get_depth() const {
  return m_options->get("depth").to_number();
}

double FillBar::set_depth(double value) {
  m_barStart->set_depth(value);
  m_barMid->set_depth(value);
  m_barEnd->set_depth(value + 2);
  m_options->set("depth", value);
  return value;
}

// Only the start cap answers, so after a fill too narrow to show it this reads false even if
// set_visible(true) came last.
bool FillBar::get_visible() const {
  return m_barStart->visible;
}

bool FillBar::set_visible(bool value) {
  m_barStart->set_visible(value);
  m_barMid->set_visible(value);
  m_barEnd->set_visible(value);
  return m_barStart->visible;
}

void FillBar::hide() {
  hideBarSprites({m_barStart.get(), m_barMid.get(), m_barEnd.get()},
             {m_barStart.get(), m_barMid.get(), m_barEnd.get()});
}

void FillBar::show() {
  showBarSprites({m_barStart.get(), m_barMid.get(), m_barEnd.get()},
             {m_barStart.get(), m_barMid.get(), m_barEnd.get()});
}

// Example with maxWidth 200: 1.2 clamps to 1 and gives width 200; 0.333 gives 66.6, truncated to
// 66.
void FillBar::setFill(double p) {
  if (p < 0)
    p = 0;
  else if (p > 1)
    p = 1;
  m_fillPercentage = p;
  const int32_t width = getSizeAtPercentage(p);
  if (m_options->get("invert").to_flag())
    invertStretchFill(width);
  else
    stretchFill(width);
}

// Three layouts, chosen by comparing the width with the caps' frame widths. With 10-pixel caps,
// width 100 shows all three pieces, the middle 80 wide and the end cap at x 90. Width 15 shows
// only the caps, with the end cap at x 10, so 20 pixels are drawn for 15. Width 10 or less hides
// every piece.
void FillBar::stretchFill(int32_t width) {
  m_currentWidth = width;
  const double startW = m_barStart->size->x, endW = m_barEnd->size->x;
  auto visible = [this](bool start, bool mid, bool end) {
    m_barStart->set_visible(start);
    m_barEnd->set_visible(end);
    m_barMid->set_visible(mid);
  };
  auto endPos = m_barEnd->get_pos();
  if (width > endW + startW) {
    visible(true, true, true);
    const int32_t midW = rt::to_int32_nan_min(width - (endW + startW));
    m_barMid->size->set_x(midW);
    if (skin()->repeat) m_barMid->uv->set_w(midW);
    endPos->set_x(m_currentWidth - endW);
    endPos->set_y(0);
  } else if (width > endW) {
    visible(true, false, true);
    m_barMid->size->set_x(0);
    endPos->set_x(startW);
    endPos->set_y(0);
  } else {
    visible(false, false, false);
    m_barMid->size->set_x(0);
    endPos->set_x(0);
    endPos->set_y(0);
  }
}

// Leftward mirror of stretchFill: the end cap sits at minus its width and the middle starts at the
// same x with a negative width. With 10-pixel caps and width 100, the middle is -80 wide from x
// -10 and the start cap goes to x -110. Otherwise only the end cap can show, and only when the
// width exceeds its own.
void FillBar::invertStretchFill(int32_t width) {
  m_currentWidth = width;
  const double startW = m_barStart->size->x, endW = m_barEnd->size->x;
  auto visible = [this](bool start, bool mid, bool end) {
    m_barStart->set_visible(start);
    m_barEnd->set_visible(end);
    m_barMid->set_visible(mid);
  };
  if (width > endW + startW) {
    visible(true, true, true);
    const int32_t midW = rt::to_int32_nan_min(width - (endW + startW));
    m_barEnd->get_pos()->set_x(-endW);
    m_barMid->get_pos()->set_x(-endW);
    // A negative width: the quad extends leftwards from its position.
    m_barMid->size->set_x(-midW);
    if (skin()->repeat) m_barMid->uv->set_w(-midW);
    m_barStart->set_pos(calvane::Vector::create(-m_currentWidth - endW, 0));
  } else {
    visible(false, false, width > endW);
    m_barMid->size->set_x(0);
    m_barEnd->set_pos(calvane::Vector::create(-endW, 0));
  }
}

// No clamp: 1.5 with maxWidth 200 gives 300, and a negative fraction gives a negative width.
int32_t FillBar::getSizeAtPercentage(double percentage) const {
  return rt::to_int32_nan_min(get_maxWidth() * percentage);
}

// Built once as "ui.FillBar" under UIControl; the factory passes its first argument to
// vesk::Entity::create as the options record, and currentWidth has no setter.
const rt::TypeInfo& FillBar::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<FillBar>("ui.FillBar", &UIControl::classInfo())
          .factory([](const rt::Args& a) {
            return vesk::Entity::create<FillBar>(rt::Convert<rt::RecordPtr>::from(rt::arg(a, 0)));
          })
          .field("m_barStart", &FillBar::m_barStart)
          .field("m_barMid", &FillBar::m_barMid)
          .field("m_barEnd", &FillBar::m_barEnd)
          .field("m_options", &FillBar::m_options)
          .field("m_currentWidth", &FillBar::m_currentWidth)
          .field("m_fillPercentage", &FillBar::m_fillPercentage)
          .field("size", &FillBar::size)
          .property("maxWidth", &FillBar::get_maxWidth, &FillBar::set_maxWidth)
          .property("currentWidth", &FillBar::get_currentWidth, nullptr)
          .property("fillPercentage", &FillBar::get_fillPercentage, &FillBar::set_fillPercentage)
          .property("depth", &FillBar::get_depth, &FillBar::set_depth)
          .property("visible", &FillBar::get_visible, &FillBar::set_visible)
          .method("hide", [](FillBar& b, const rt::Args&) { b.hide(); })
          .method("show", [](FillBar& b, const rt::Args&) { b.show(); })
          .method("setFill",
                  [](FillBar& b, const rt::Args& a) { b.setFill(rt::arg(a, 0).to_number()); })
          .method("stretchFill",
                  [](FillBar& b, const rt::Args& a) {
                    b.stretchFill(rt::to_int32_nan_min(rt::arg(a, 0).to_number()));
                  })
          .method("invertStretchFill",
                  [](FillBar& b, const rt::Args& a) {
                    b.invertStretchFill(rt::to_int32_nan_min(rt::arg(a, 0).to_number()));
                  })
          .method("getSizeAtPercentage",
                  [](FillBar& b, const rt::Args& a) {
                    return rt::Value(b.getSizeAtPercentage(rt::arg(a, 0).to_number()));
                  })
          .build();
  return info;
}

const rt::TypeInfo& FillBar::type_info() const {
  return classInfo();
}

}  // namespace ui
