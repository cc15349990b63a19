/*
 * Builds the bar from three skin sprites hung from its transform and stacks them upwards from its
 * origin. The caller's option record is kept: `maxHeight`, `depth` and the skin are read back from
 * it on each layout. `setFillPercentage` sizes the middle and moves the top cap. `update` snaps
 * the pieces vertically each frame. Colour, depth, visibility and destruction go to all three
 * pieces.
 */
#include "game/ui/VerticalFillBar.h"

#include "game/ui/BarSprites.h"
#include "game/ui/ControlSupport.h"
#include "game/utility/Resolution.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"

namespace ui {

void VerticalFillBar::construct(const rt::RecordPtr& options) {
  vesk::Entity::construct(options);
  auto skin = options ? options->get("skin").object_as<FillBarSkin>() : nullptr;
  if (!skin) controlError("VerticalFillBar", "Skin is null");
  if (!skin->texture) controlError("VerticalFillBar", "Texture is null");
  // The default is written into the caller's record, so `get_depth` reads 0 from then on.
  if (options->get("depth").is_null()) options->set("depth", 0);
  repeatTexture(skin->texture);
  m_options = options;

  const double depth = options->get("depth").to_number();
  auto zero = [] { return utility::Resolution::PercentageToPos(0, 0); };
  auto origin = [] { return calvane::Vector::create(0, 0); };
  m_barStart = makeBarSprite("bar_start", skin->texture, skin->start, zero(), origin(), depth);
  m_barMid = makeBarSprite("bar_mid", skin->texture, skin->mid, zero(), origin(), depth);
  m_barMid->transform->set_parent(transform);
  // At construction the top cap sits one step above the others; `set_depth` later puts it two
  // steps above.
  m_barEnd = makeBarSprite("bar_end", skin->texture, skin->end, zero(), origin(), depth + 1);
  m_barStart->transform->set_parent(transform);
  m_barEnd->transform->set_parent(transform);
  // The heights are taken from the sprites as made, before any fill has been laid out.
  const double startH = m_barStart->size->y, midH = m_barMid->size->y;
  m_barStart->set_pos(calvane::Vector::create(0, 0));
  m_barMid->set_pos(calvane::Vector::create(0, -startH));
  // Negative y is upwards here: with a 4-pixel start and a 10-pixel middle, the middle sits at -4
  // and the top cap at -14.
  m_barEnd->set_pos(calvane::Vector::create(0, -startH - midH));
  // The bar draws nothing itself, so nothing reads (and cleans) its own placement: a move of
  // whatever it hangs from would only mark it dirty, and its pieces, told of a move only when
  // their parent is cleaned, would stay where they were. Cleaning it at once passes it on.
  transform->listen_dirty([](calvane::Transform& moved) { moved.get_world(); });
}

void VerticalFillBar::update(double) {
  // This runs every frame, so a fractional vertical position from a layout or move is snapped by
  // the next update.
  for (auto* piece : {m_barStart.get(), m_barMid.get(), m_barEnd.get()})
    truncatePosition(*piece, false, true);
}

void VerticalFillBar::ondestroy() {
  // Only the three pieces are destroyed here; nothing else is torn down.
  destroyBarSprite(m_barStart);
  destroyBarSprite(m_barMid);
  destroyBarSprite(m_barEnd);
}

calvane::ColorPtr VerticalFillBar::get_color() const {
  // `set_color` gives every piece the same object, so the bottom cap's colour stands for all
  // three.
  return m_barStart->color;
}

calvane::ColorPtr VerticalFillBar::set_color(const calvane::ColorPtr& color) {
  m_barStart->set_color(color);
  m_barMid->set_color(color);
  m_barEnd->set_color(color);
  return color;
}

calvane::VectorPtr VerticalFillBar::get_position() const {
  return get_pos();
}

calvane::VectorPtr VerticalFillBar::set_position(const calvane::VectorPtr& position) {
  set_pos(position);
  for (auto* piece : {m_barStart.get(), m_barMid.get(), m_barEnd.get()})
    piece->set_pos(piece->get_pos());
  set_pos(position);
  return position;
}

int32_t VerticalFillBar::get_maxHeight() const {
  return rt::to_int32_nan_min(m_options->get("maxHeight").to_number());
}

int32_t VerticalFillBar::set_maxHeight(int32_t value) {
  // The stored value is not laid out until the fill is set again.
  m_options->set("maxHeight", value);
  return get_maxHeight();
}

double VerticalFillBar::set_fillPercentage(double value) {
  setFillPercentage(value);
  set_position(get_position());
  // The field ends as the unclamped value: 1.5 lays the bar out full, yet `fillPercentage` then
  // reads 1.5.
  return m_fillPercentage = value;
}

double VerticalFillBar::get_depth() const {
  // This is the record's value, the one last given to construction or `set_depth`.
  return m_options->get("depth").to_number();
}

double VerticalFillBar::set_depth(double value) {
  m_barStart->set_depth(value);
  m_barMid->set_depth(value);
  m_barEnd->set_depth(value + 2);
  m_options->set("depth", value);
  return value;
}

void VerticalFillBar::hide() {
  for (auto* piece : {m_barStart.get(), m_barMid.get(), m_barEnd.get()}) {
    piece->set_visible(false);
    piece->set_active(false);
  }
}

void VerticalFillBar::show() {
  for (auto* piece : {m_barStart.get(), m_barMid.get(), m_barEnd.get()}) {
    piece->set_visible(true);
    piece->set_active(true);
  }
}

void VerticalFillBar::setFillPercentage(double p) {
  // A NaN fails both comparisons and is not clamped.
  if (p < 0)
    p = 0;
  else if (p > 1)
    p = 1;
  m_fillPercentage = p;
  // The height is read as a plain number from the record, without the integer conversion
  // `get_maxHeight` applies; with a maximum of 100 and 0.5, h is 50.
  const double h = m_options->get("maxHeight").to_number() * p;
  m_currentHeight = h;
  const double startH = m_barStart->size->y, endH = m_barEnd->size->y;
  const bool repeat = m_options->get("skin").object_as<FillBarSkin>()->repeat;
  // With caps of 4 and 4, h = 50 gives a middle of 42. h = 6 and h = 8 (not greater than 8) both
  // give 1, so both caps always stay visible.
  const double midH = h > startH + endH ? h - (startH + endH) : 1;
  m_barMid->size->set_y(midH);
  // Only with a repeating skin does the middle's uv height follow its pixel height; otherwise the
  // uv is left as it was.
  if (repeat) m_barMid->uv->set_h(midH);
  // The top cap goes straight onto the middle: -4 - 42 = -46 in the example above. The bottom cap
  // and the middle keep their positions.
  m_barEnd->get_pos()->set_y(-startH - m_barMid->size->y);
  // Each piece hangs upwards from its position.
  auto hang = [](vesk::Sprite& piece, double height) {
    auto origin = piece.get_origin();
    origin->set_x(0);
    // The origin's y is the piece's own height, measured from the position the stack sets.
    origin->set_y(height);
  };
  hang(*m_barStart, startH);
  hang(*m_barMid, m_barMid->size->y);
  hang(*m_barEnd, endH);
}

const rt::TypeInfo& VerticalFillBar::classInfo() {
  using V = VerticalFillBar;
  // Registered under the entity table, not under a control. `currentHeight` has no setter. The
  // script method `setFillPercentage` only lays out; unlike the property, it neither re-places the
  // bar nor keeps the unclamped value.
  static const rt::TypeInfo info =
      rt::TypeBuilder<V>("ui.VerticalFillBar", &vesk::Entity::type_table())
          .factory([](const rt::Args& a) {
            return vesk::Entity::create<V>(rt::Convert<rt::RecordPtr>::from(rt::arg(a, 0)));
          })
          .field("m_currentHeight", &V::m_currentHeight)
          .field("m_fillPercentage", &V::m_fillPercentage)
          .field("m_barStart", &V::m_barStart)
          .field("m_barMid", &V::m_barMid)
          .field("m_barEnd", &V::m_barEnd)
          .field("m_options", &V::m_options)
          .property("color", &V::get_color, &V::set_color)
          .property("position", &V::get_position, &V::set_position)
          .property("currentHeight", &V::get_currentHeight, nullptr)
          .property("maxHeight", &V::get_maxHeight, &V::set_maxHeight)
          .property("fillPercentage", &V::get_fillPercentage, &V::set_fillPercentage)
          .property("depth", &V::get_depth, &V::set_depth)
          .method("hide", [](V& b, const rt::Args&) { b.hide(); })
          .method("show", [](V& b, const rt::Args&) { b.show(); })
          .method("setFillPercentage",
                  [](V& b, const rt::Args& a) { b.setFillPercentage(rt::arg(a, 0).to_number()); })
          .build();
  return info;
}

const rt::TypeInfo& VerticalFillBar::type_info() const {
  return classInfo();
}

}  // namespace ui
