/*
 * Builds the orientation panel as a sprite cut from the desk pack's "orientation" frame and hangs
 * four OrientationBar wrappers from its transform, each owning an upright fill bar skinned from
 * the "bar_article_type" pack. Animation goes through Actuate by property name: updateFillbars
 * tweens each wrapper's reflected "fillPercentage", which passes through to the inner bar, and
 * moveTo tweens only the y of the panel's position. Marking a bar selected changes its colour at
 * once, with no tween.
 */
#include "game/distribution/PaperOrientation.h"

#include "engine/resources/TexturePackerData.h"
#include "engine/tween/Actuate.h"
#include "game/model/GlobalVars.h"
#include "game/model/ParcelManager.h"
#include "game/ui/ControlSupport.h"
#include "game/ui/FillBarSkin.h"
#include "game/utility/Resolution.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

namespace components::distribution {

using vesk::tween::Actuate;

OrientationBar::OrientationBar(const calvane::TransformPtr& parent, double depth,
                               const calvane::VectorPtr& pos, int32_t maxHeight) {
  // Each bar builds its own skin object from the same three frames of the pack, so no skin is
  // shared between bars.
  auto bundle = ParcelManager::findTexturePackerBundle("bar_article_type");
  auto skin = std::make_shared<ui::FillBarSkin>();
  skin->start = ui::frameRecord(bundle->packData->frame("bar_start"));
  skin->mid = ui::frameRecord(bundle->packData->frame("bar_mid"));
  skin->end = ui::frameRecord(bundle->packData->frame("bar_end"));
  skin->texture = bundle->texture;
  skin->repeat = false;
  m_verticalBar = vesk::Entity::create<ui::VerticalFillBar>(rt::Record::make({
      {"name", FILLBAR_NAME},
      {"name_unique", true},
      {"pos", pos->clone()},
      {"skin", skin},
      {"maxHeight", maxHeight},
      {"depth", depth},
  }));
  m_verticalBar->transform->set_parent(parent);
  m_verticalBar->set_position(pos->clone());
  // Every bar starts empty, so the first updateFillbars grows each one from 0 to its share.
  m_verticalBar->setFillPercentage(0);
}

calvane::ColorPtr OrientationBar::get_color() const {
  return m_verticalBar->get_color();
}
calvane::ColorPtr OrientationBar::set_color(const calvane::ColorPtr& color) {
  return m_verticalBar->set_color(color);
}
double OrientationBar::get_fillPercentage() const {
  return m_verticalBar->get_fillPercentage();
}
double OrientationBar::set_fillPercentage(double value) {
  return m_verticalBar->set_fillPercentage(value);
}
void OrientationBar::show() {
  m_verticalBar->show();
}
void OrientationBar::hide() {
  m_verticalBar->hide();
}
// Same effect as set_fillPercentage, with the returned value dropped.
void OrientationBar::setFillPercentage(double value) {
  m_verticalBar->set_fillPercentage(value);
}

// No base type; `fillPercentage` is exposed through the getter and setter, and it is the name
// updateFillbars hands to Actuate, so the tween reaches the inner bar through this property.
const rt::TypeInfo& OrientationBar::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<OrientationBar>("components.distribution.OrientationBar", nullptr)
          .field("m_verticalBar", &OrientationBar::m_verticalBar)
          .property("color", &OrientationBar::get_color, &OrientationBar::set_color)
          .property("fillPercentage", &OrientationBar::get_fillPercentage,
                    &OrientationBar::set_fillPercentage)
          .build();
  return info;
}

const rt::TypeInfo& OrientationBar::type_info() const {
  return classInfo();
}

std::shared_ptr<PaperOrientation> PaperOrientation::make(double depth) {
  return vesk::Entity::create<PaperOrientation>(rt::Record::make({{"depth", depth}}));
}

void PaperOrientation::construct(const rt::RecordPtr& options) {
  // Depth falls back to 0 when no options are given or `depth` is not a number.
  const double d =
      options && options->get("depth").is_number() ? options->get("depth").as_number() : 0.0;
  auto desk = ParcelManager::findTexturePackerBundle("desk");
  auto frame = desk->packData->frame("orientation");
  auto ratio = utility::Resolution::get_ratio();
  // The origin is at the frame's bottom-left corner, so the panel's position marks that corner and
  // moveTo's y sets where its bottom edge sits. The panel starts in the up position, 2 percent in
  // from the left.
  vesk::Sprite::construct(rt::Record::make({
      {"name", "paper_orientation"},
      {"name_unique", true},
      {"texture", desk->texture},
      {"uv", frame->uv->clone()},
      {"size", frame->size->clone()},
      {"origin", calvane::Vector::create(0, frame->size->y)},
      {"pos", utility::Resolution::PercentageToPos(2, UP_Y_PERCENT)},
      {"scale", calvane::Vector::create(ratio->x, ratio->y)},
      {"depth", d},
  }));
  // These are the local x offsets of the four bars, in the order social, industrial, celebrity,
  // crime that updateFillbars uses. All bars stand at y 98 and, because they hang from the panel's
  // transform, they move with it.
  const double places[] = {20, 54, 94, 128};
  for (size_t i = 0; i < m_orientationBars.size(); ++i)
    m_orientationBars[i] = std::make_shared<OrientationBar>(
        transform, depth + 1, calvane::Vector::create(places[i], 98), BAR_HEIGHT);
}

void PaperOrientation::moveTo(double yPercent, double seconds) {
  Actuate::tween(rt::Value(get_pos()), seconds * GlobalVars::TWEEN_SCALE,
                 rt::Value(rt::Record::make(
                     {{"y", utility::Resolution::PercentageToPos(0, yPercent)->y.get()}})),
                 true);
}

void PaperOrientation::moveUp() {
  moveTo(UP_Y_PERCENT, MOVE_SECONDS);
}

void PaperOrientation::moveDown() {
  moveTo(DOWN_Y_PERCENT, MOVE_SECONDS);
}

// The bars are shown first, then the panel is made visible and active; hide undoes both in the
// same order.
void PaperOrientation::show() {
  for (const auto& bar : m_orientationBars) bar->show();
  set_visible(true);
  set_active(true);
}

void PaperOrientation::hide() {
  for (const auto& bar : m_orientationBars) bar->hide();
  set_visible(false);
  set_active(false);
}

void PaperOrientation::updateFillbars(double social, double industrial, double celebrity,
                                      double crime) {
  const double fills[] = {social, industrial, celebrity, crime};
  // Fill i goes to bar i, and the values pass to the tween unchanged.
  for (size_t i = 0; i < m_orientationBars.size(); ++i)
    Actuate::tween(rt::Value(m_orientationBars[i]), FILL_SECONDS * GlobalVars::TWEEN_SCALE,
                   rt::Value(rt::Record::make({{"fillPercentage", fills[i]}})), true);
  moveTo(UP_Y_PERCENT, 0);
}

void PaperOrientation::startSelectedTween(int32_t index) {
  // These bounds match the four-element bar array.
  if (index < 0 || index >= 4) return;
  m_orientationBars[static_cast<size_t>(index)]->set_color(calvane::Color::create(0.3, 0.3, 0.3, 1));
}

// Restores opaque white, undoing startSelectedTween's grey of 0.3.
void PaperOrientation::stopSelectedTween(int32_t index) {
  if (index < 0 || index >= 4) return;
  m_orientationBars[static_cast<size_t>(index)]->set_color(calvane::Color::create(1, 1, 1, 1));
}

const rt::TypeInfo& PaperOrientation::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<PaperOrientation>("components.distribution.PaperOrientation",
                                        &vesk::Sprite::type_table())
          .factory([](const rt::Args& a) {
            // The script factory takes an optional depth as its first argument and uses 0
            // otherwise.
            return PaperOrientation::make(rt::arg(a, 0).is_number() ? rt::arg(a, 0).as_number()
                                                                    : 0.0);
          })
          .build();
  return info;
}

const rt::TypeInfo& PaperOrientation::type_info() const {
  return classInfo();
}

}  // namespace components::distribution
