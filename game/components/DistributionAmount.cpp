/*
 * Gives a map district its editable paper count. The constructor makes the name label. `onadded`,
 * once the owner sprite's size and depth are known, places the label, builds the NumField and a
 * TokenStack entity under the owner, and wires the field's change callback. Edits flow through
 * `onChange`, which moves the difference between the scene's PapersInStock and this stack.
 * `setUnitCount` sets both displays without touching the stock, and show/hide hand the field,
 * label and stack to showCountDisplay.
 */
#include "game/components/DistributionAmount.h"

#include "engine/visuals/Sprite.h"
#include "game/components/Listen.h"
#include "game/components/Lookup.h"
#include "game/distribution/PapersInStock.h"
#include "game/model/ParcelManager.h"
#include "game/utility/EntityEvents.h"
#include "game/utility/GameEvents.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

namespace components::map {

namespace {
// The scene entity whose PapersInStock component is the shared pool every district draws from.
constexpr const char* STOCK_ENTITY = "district_amount_distribution";
}

DistributionAmount::DistributionAmount(const std::string& label)
    : vesk::Component(rt::Record::make({{"name", NAME}})) {
  // The label exists from construction but is only parented and placed in onadded, when the
  // owner's size and depth are known.
  m_label = vesk::Entity::create<vesk::Text>(rt::Record::make({
      {"name", std::string(NAME) + "_label"},
      {"name_unique", true},
      {"point_size", LABEL_FONT_SIZE},
      {"color", calvane::Color::create(0, 0, 0, 1)},
      {"text", label},
      {"align", 2},
      {"align_vertical", 3},
      {"font", rt::Value(ParcelManager::findFont("dunmarraarticle"))},
  }));
}

void DistributionAmount::onadded() {
  listen(*this, GameEvents::SHOW, &DistributionAmount::show);
  listen(*this, GameEvents::HIDE, &DistributionAmount::hide);
  auto owner = std::dynamic_pointer_cast<vesk::Sprite>(get_entity());
  // On a non-sprite owner nothing further is built, so m_text and m_tokenStack stay null; the
  // later methods check for that.
  if (!owner) return;
  // A missing size counts as zero, giving a zero-sized field.
  const double width = owner->size ? owner->size->x : 0;
  const double height = owner->size ? owner->size->y : 0;
  const double depth = owner->depth;

  m_label->transform->set_parent(owner->transform);
  // Depths are relative to the owner: label and stack at +2, the number field at +3 so it draws
  // over both.
  m_label->set_depth(depth + 2);
  m_label->set_pos(calvane::Vector::create(width * 0.5, 9));

  m_text = vesk::Entity::create<ui::NumField>(rt::Record::make({
      {"text", "0"},
      {"bounds", calvane::Rectangle::create(0, 2, width, height - 1)},
      {"point_size", FONT_SIZE},
      {"align", 2},
      {"align_vertical", 3},
      {"color", calvane::Color::create(0, 0, 0, 1)},
      {"font", rt::Value(ParcelManager::findFont("handwritten_2"))},
      {"depth", depth + 3},
      {"bg_color", calvane::Color::create(1, 1, 1, 0.8)},
      {"highlight_bounds", calvane::Rectangle::create(5, 2, width - 10, 8)},
  }));
  m_text->transform->set_parent(owner->transform);
  // The callback holds this component weakly, so a field that outlives the component calls
  // nothing.
  std::weak_ptr<DistributionAmount> self =
      std::dynamic_pointer_cast<DistributionAmount>(shared_from_this());
  m_text->onChange = [self](const std::shared_ptr<ui::NumField>& field) {
    if (auto amount = self.lock()) amount->onChange(field);
  };

  auto print = ParcelManager::findTexturePackerBundle("print");
  // The stack lives on its own child entity at the owner's top centre, named after the owner, e.g.
  // "district_amount_north_stack".
  auto stackEntity = vesk::Entity::create(rt::Record::make(
      {{"name", owner->name + "_stack"}, {"pos", calvane::Vector::create(width * 0.5, 0)}}));
  stackEntity->transform->set_parent(owner->transform);
  m_tokenStack = std::dynamic_pointer_cast<distribution::TokenStack>(stackEntity->add(
      std::make_shared<distribution::TokenStack>(print->texture, print->packData, depth + 2)));
}

void DistributionAmount::showCount(int32_t count) {
  m_text->set_text(std::to_string(count));
  m_text->set_value(count);
}

void DistributionAmount::onChange(const std::shared_ptr<ui::NumField>&) {
  if (!m_text || !m_tokenStack) return;
  auto stock = sceneComponent<distribution::PapersInStock>(STOCK_ENTITY,
                                                           distribution::PapersInStock::NAME);
  // The change is the new value minus the old one. Raising 5 to 8 asks the stock for 3; lowering 8
  // to 5 gives -3, which passes the check as long as the stock count is not below -3 and returns 3
  // papers.
  const auto change = static_cast<int32_t>(m_text->value - m_text->oldValue);
  // Without a stock to take from, the edit is refused like one the stock cannot cover.
  if (!stock || change > stock->GetTokenCount()) {
    // A refused edit puts the field back to the stack's count, which still holds the previous
    // value.
    showCount(m_tokenStack->get_tokenCount());
    return;
  }
  // With a stock of 10 and an edit from 5 to 8, the stack becomes 8 and the stock 7.
  m_tokenStack->setTokenCount(static_cast<int32_t>(m_text->value));
  stock->SetTokenCount(stock->GetTokenCount() - change);
}

void DistributionAmount::setUnitCount(int32_t count) {
  if (!m_text || !m_tokenStack) return;
  m_text->set_value(count);
  m_text->set_text(std::to_string(count));
  m_tokenStack->setTokenCount(count);
}

int32_t DistributionAmount::GetTokenCount() {
  return m_tokenStack ? m_tokenStack->get_tokenCount() : 0;
}

void DistributionAmount::show(const rt::Value&) {
  // A null stack means onadded built no display, so show and hide do nothing.
  if (m_tokenStack) distribution::showCountDisplay(*m_tokenStack, {m_text, m_label}, true);
}

void DistributionAmount::hide(const rt::Value&) {
  if (m_tokenStack) distribution::showCountDisplay(*m_tokenStack, {m_text, m_label}, false);
}

const rt::TypeInfo& DistributionAmount::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<DistributionAmount>("components.map.DistributionAmount",
                                          &vesk::Component::type_table())
          .factory([](const rt::Args& a) {
            // A missing or non-string first argument gives an empty label.
            return std::make_shared<DistributionAmount>(
                rt::arg(a, 0).is_string() ? rt::arg(a, 0).as_string() : std::string());
          })
          .field("m_text", &DistributionAmount::m_text)
          .field("m_tokenStack", &DistributionAmount::m_tokenStack)
          .field("m_label", &DistributionAmount::m_label)
          .build();
  return info;
}

const rt::TypeInfo& DistributionAmount::type_info() const {
  return classInfo();
}

}  // namespace components::map
