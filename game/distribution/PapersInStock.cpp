/*
 * A component that, once added to an entity, builds two children of it: a handwritten count text
 * and an entity carrying a TokenStack of print tokens. SetTokenCount writes the number to both,
 * while GetTokenCount reads only the stack. SHOW and HIDE game events switch the text and stack
 * together through showCountDisplay. All of this depends on onadded having run, and the count
 * methods and show/hide check for the stack before touching either.
 */
#include "game/distribution/PapersInStock.h"

#include <string>

#include "engine/scene/Scene.h"
#include "engine/core/Vesk.h"
#include "game/components/Listen.h"
#include "game/components/Lookup.h"
#include "game/model/ParcelManager.h"
#include "game/utility/EntityEvents.h"
#include "game/utility/GameEvents.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/math/Color.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

namespace components::distribution {

// Built once on first call and shared; the text gets its own colour made from its channels.
const calvane::Color& PapersInStock::COLOR() {
  static const calvane::Color color(0, 0, 0, 1);
  return color;
}

PapersInStock::PapersInStock(double depth)
    : vesk::Component(rt::Record::make({{"name", NAME}})), m_depth(depth) {}

void PapersInStock::onadded() {
  // Listeners are tied to being added, so events sent before then are not heard.
  listen(*this, GameEvents::SHOW, &PapersInStock::show);
  listen(*this, GameEvents::HIDE, &PapersInStock::hide);
  auto owner = get_entity();
  // The number sits at depth +3, over the tokens at +2, and shows "0" until SetTokenCount is
  // called.
  m_text = vesk::Entity::create<vesk::Text>(rt::Record::make({
      {"text", "0"},
      {"pos", calvane::Vector::create(10, 19)},
      {"point_size", FONT_SIZE},
      {"align", 0},
      {"align_vertical", 4},
      {"color", calvane::Color::create(COLOR().r, COLOR().g, COLOR().b, COLOR().a)},
      {"font", rt::Value(ParcelManager::findFont("handwritten_2"))},
      {"depth", m_depth + 3},
  }));
  m_text->transform->set_parent(owner->transform);

  auto print = ParcelManager::findTexturePackerBundle("print");
  auto stackEntity = vesk::Entity::create(rt::Record::make(
      {{"name", owner->name + "_stack"}, {"pos", calvane::Vector::create(0, 0)}}));
  stackEntity->transform->set_parent(owner->transform);
  // The stack pointer is set only here, and it stays null if the added component is not a
  // TokenStack.
  m_tokenStack = std::dynamic_pointer_cast<TokenStack>(
      stackEntity->add(std::make_shared<TokenStack>(print->texture, print->packData, m_depth + 2)));
}

void PapersInStock::SetTokenCount(int32_t count) {
  // Before onadded both the text and the stack are null, so this guard leaves the text untouched
  // as well.
  if (!m_tokenStack) return;
  m_text->set_text(std::to_string(count));
  m_tokenStack->setTokenCount(count);
}

int32_t PapersInStock::GetTokenCount() {
  return m_tokenStack ? m_tokenStack->get_tokenCount() : 0;
}

void PapersInStock::AdjustTokenCount() {
  for (const char* district : {"district_amount_north", "district_amount_west",
                               "district_amount_east", "district_amount_south"}) {
    auto amount = sceneComponent<vesk::Component>(district, "DistributionAmount");
    (void)amount;
  }
}

void PapersInStock::show(const rt::Value&) {
  if (m_tokenStack) showCountDisplay(*m_tokenStack, {m_text}, true);
}

void PapersInStock::hide(const rt::Value&) {
  if (m_tokenStack) showCountDisplay(*m_tokenStack, {m_text}, false);
}

const rt::TypeInfo& PapersInStock::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<PapersInStock>("components.distribution.PapersInStock",
                                     &vesk::Component::type_table())
          .factory([](const rt::Args& a) {
            return std::make_shared<PapersInStock>(
                rt::arg(a, 0).is_number() ? rt::arg(a, 0).as_number() : 0.0);
          })
          .field("m_depth", &PapersInStock::m_depth)
          .build();
  return info;
}

const rt::TypeInfo& PapersInStock::type_info() const {
  return classInfo();
}

}  // namespace components::distribution
