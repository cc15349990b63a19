/*
 * Keeps a pile display of paper tokens under a component's entity. `setTokenCount` splits a count
 * into three token kinds, and `createTokenStack` first returns the old tokens to the pool. It then
 * borrows and places new ones column by column, and finally shifts all of them to centre on x = 0.
 * SHOW and HIDE events, listened for from `onadded`, toggle their visibility. `ondestroy` hands
 * every token back.
 */
#include "game/distribution/TokenStack.h"

#include "game/components/Listen.h"
#include "game/utility/EntityEvents.h"
#include "game/utility/GameEvents.h"
#include "game/utility/GlobalPool.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

namespace components::distribution {

using vesk::importers::texturepacker::TexturePackerData;
using vesk::importers::texturepacker::TexturePackerFramePtr;

TokenStack::TokenStack(calvane::TexturePtr texture, PackPtr packData, double depth)
    : vesk::Component(rt::Record::make({{"name", NAME}})),
      m_texture(std::move(texture)),
      m_packData(std::move(packData)),
      m_depth(depth) {}

void TokenStack::init() {
  // Brings the entity's world transform up to date before the first tokens hang from it.
  if (auto transform = get_transform()) transform->get_world();
}

void TokenStack::onadded() {
  // Listening starts only once the component is added, so a stack not yet added ignores SHOW and
  // HIDE.
  listen(*this, GameEvents::SHOW, &TokenStack::show);
  listen(*this, GameEvents::HIDE, &TokenStack::hide);
}

void TokenStack::ondestroy() {
  clear();
}

// 1,234,567 gives 12 hundred-thousand tokens, 3 ten-thousand and 4 thousand; 567 is dropped. A
// negative count truncates toward zero into negative digits, so nothing is drawn.
void TokenStack::setTokenCount(int32_t count) {
  m_tokenCount = count;
  const int32_t hundredThousands = count / 100000;
  int32_t rest = count - hundredThousands * 100000;
  const int32_t tenThousands = rest / 10000;
  rest -= tenThousands * 10000;
  createTokenStack(hundredThousands, tenThousands, rest / 1000);
}

void TokenStack::clear() {
  for (auto* pile : {&m_hundredThousandStack, &m_tenThousandStack, &m_thousandStack}) {
    for (const auto& sprite : *pile) GlobalPool::ReturnSprite(sprite);
    pile->clear();
  }
}

namespace {

// One token at (x, y), its position its bottom-left corner, hung from `parent`.
vesk::SpritePtr token(const calvane::TexturePtr& texture, const TexturePackerFramePtr& frame,
                      double x, double y, double depth, const calvane::TransformPtr& parent) {
  // The cloned uv and size keep the pooled sprite from sharing the frame's objects.
  auto sprite = GlobalPool::GetSprite();
  sprite->set_texture(texture);
  sprite->set_pos(calvane::Vector::create(x, y));
  sprite->set_uv(frame->uv->clone());
  sprite->set_size(frame->size->clone());
  sprite->set_origin(calvane::Vector::create(0, frame->size->y));
  sprite->set_depth(depth);
  if (parent) sprite->transform->set_parent(parent);
  return sprite;
}

}  // namespace

void TokenStack::createTokenStack(int32_t hundredThousands, int32_t tenThousands,
                                  int32_t thousands) {
  // Old tokens go back to the pool before new ones are borrowed.
  clear();
  const auto hundredFrame = m_packData->frame("papers_10000");
  const auto tenFrame = m_packData->frame("papers_1000");
  const auto oneFrame = m_packData->frame("papers_100");
  const auto parent = get_transform();

  double x = 0;
  const double hundredWidth = hundredFrame->size->x + COLUMN_PADDING;
  int height = 0;
  int column = 0;
  // For 12 tokens, column 0 holds heights 0 to 9 and column 1, at x = hundredWidth, holds two.
  // Each token sits 2 pixels higher than the one below, and depth rises with i across columns.
  for (int32_t i = 0; i < hundredThousands; ++i) {
    m_hundredThousandStack.push_back(
        token(m_texture, hundredFrame, x, -STACK_OFFSET * height, m_depth + i, parent));
    if (++height == MAX_STACK_HEIGHT) {
      ++column;
      height = 0;
      x = column * hundredWidth;
    }
  }
  // Skips past the last, possibly partial, column. For 12 tokens, x goes from hundredWidth to 2 ×
  // hundredWidth, where the ten-thousand pile begins.
  if (hundredThousands > 0) x += hundredWidth;

  for (int32_t i = 0; i < tenThousands; ++i)
    m_tenThousandStack.push_back(
        token(m_texture, tenFrame, x, -STACK_OFFSET * i, m_depth + i, parent));
  if (tenThousands > 0) x += tenFrame->size->x + COLUMN_PADDING;

  for (int32_t i = 0; i < thousands; ++i)
    m_thousandStack.push_back(
        token(m_texture, oneFrame, x, -STACK_OFFSET * i, m_depth + i, parent));
  if (thousands > 0) x += oneFrame->size->x + COLUMN_PADDING;

  // x is now the total width, trailing padding included. A 60-pixel layout shifts every token 30
  // to the left.
  const double halfWidth = x / 2;
  for (auto* pile : {&m_hundredThousandStack, &m_tenThousandStack, &m_thousandStack})
    for (const auto& sprite : *pile) {
      auto pos = sprite->get_pos();
      pos->set_x(pos->x - halfWidth);
    }
}

void TokenStack::setVisible(bool visible) {
  for (auto* pile : {&m_hundredThousandStack, &m_tenThousandStack, &m_thousandStack})
    for (const auto& sprite : *pile) sprite->set_visible(visible);
}

void TokenStack::show(const rt::Value&) {
  setVisible(true);
}

void TokenStack::hide(const rt::Value&) {
  setVisible(false);
}

void showCountDisplay(TokenStack& stack, std::initializer_list<vesk::EntityPtr> visuals,
                      bool visible) {
  // The event reaches this stack's `show` or `hide` through its listeners. Null entries are
  // skipped, and entities that are not visuals still have their active flag set.
  utility::fire(stack.get_entity(), visible ? GameEvents::SHOW : GameEvents::HIDE);
  for (const auto& entity : visuals) {
    if (auto visual = std::dynamic_pointer_cast<vesk::Visual>(entity)) visual->set_visible(visible);
    if (entity) entity->set_active(visible);
  }
}

const rt::TypeInfo& TokenStack::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<TokenStack>("components.distribution.TokenStack",
                                  &vesk::Component::type_table())
          .factory([](const rt::Args& a) {
            return std::make_shared<TokenStack>(rt::arg(a, 0).object_as<calvane::Texture>(),
                                                rt::arg(a, 1).object_as<TexturePackerData>(),
                                                rt::arg(a, 2).is_number() ? rt::arg(a, 2).as_number() : 0.0);
          })
          .field("m_depth", &TokenStack::m_depth)
          .field("m_tokenCount", &TokenStack::m_tokenCount)
          .field("m_numSelectedTokens", &TokenStack::m_numSelectedTokens)
          .property("tokenCount", &TokenStack::get_tokenCount, nullptr)
          .property("numSelectedTokens", &TokenStack::get_numSelectedTokens, nullptr)
          .build();
  return info;
}

const rt::TypeInfo& TokenStack::type_info() const {
  return classInfo();
}

}  // namespace components::distribution
