/*
 * Hooks this component's three mouse callbacks onto its entity's engine emitter in init, and
 * unhooks them on removal or destruction. Between those two points, a press, a drag and a release
 * move token counts among the registered stacks and the mouse stack. A press records each amount
 * it takes in m_taken and points m_currentStack at the last stack it took from. A release either
 * credits one stack near the pointer or replays m_taken, and every release that gets past its
 * checks ends with the mouse stack at zero.
 */
#include "game/components/TokenStackHandler.h"

#include <cmath>

#include "engine/core/Ev.h"
#include "engine/core/InputEvents.h"
#include "engine/core/MethodHandler.h"
#include "engine/scene/Entity.h"
#include "game/components/Listen.h"
#include "game/utility/GameEvents.h"
#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

namespace components {

TokenStackHandler::TokenStackHandler() : vesk::Component(rt::Record::make({{"name", NAME}})) {}

// The entity hands its engine mouse events only to its own hooks; the component hears them on
// the entity's emitter.
void TokenStackHandler::init() {
  auto entity = get_entity();
  if (!entity) return;
  // disconnect passes _unlisten the same event and handler pairs, built for the same object, that
  // are registered here.
  entity->_listen(vesk::Ev::mousemove, vesk::object_handler<&TokenStackHandler::onmousemove, vesk::MouseEvent>(this));
  entity->_listen(vesk::Ev::mousedown, vesk::object_handler<&TokenStackHandler::onmousedown, vesk::MouseEvent>(this));
  entity->_listen(vesk::Ev::mouseup, vesk::object_handler<&TokenStackHandler::onmouseup, vesk::MouseEvent>(this));
}

void TokenStackHandler::onadded() {
  // show and hide do nothing in this class but are virtual, so a subclass can react to these game
  // events.
  listen(*this, GameEvents::SHOW, &TokenStackHandler::show);
  listen(*this, GameEvents::HIDE, &TokenStackHandler::hide);
}

void TokenStackHandler::disconnect() {
  auto entity = get_entity();
  if (!entity) return;
  entity->_unlisten(vesk::Ev::mousemove, vesk::object_handler<&TokenStackHandler::onmousemove, vesk::MouseEvent>(this));
  entity->_unlisten(vesk::Ev::mousedown, vesk::object_handler<&TokenStackHandler::onmousedown, vesk::MouseEvent>(this));
  entity->_unlisten(vesk::Ev::mouseup, vesk::object_handler<&TokenStackHandler::onmouseup, vesk::MouseEvent>(this));
}

// Both removal and destruction unhook the handlers, so the entity stops calling into a component
// it no longer holds.
void TokenStackHandler::onremoved() {
  disconnect();
}

void TokenStackHandler::ondestroy() {
  disconnect();
}

void TokenStackHandler::addTokenStack(const Stack& stack) {
  m_tokenStacks.push_back(stack);
}

void TokenStackHandler::setMouseTokenStack(const Stack& stack) {
  m_mouseStack = stack;
}

void TokenStackHandler::onmousedown(const std::shared_ptr<vesk::MouseEvent>&) {
  if (!m_mouseStack) return;
  // The count starts from what the mouse stack already holds. Example: the mouse holds 2, stack A
  // has 3 selected and B has 1. The mouse ends with 6, A and B each lose their selection, m_taken
  // gains (A,3) and (B,1), and m_currentStack is B.
  int32_t carried = m_mouseStack->get_tokenCount();
  for (const auto& stack : m_tokenStacks) {
    const int32_t selected = stack->get_numSelectedTokens();
    // A stack with nothing selected is skipped, so m_currentStack stays on the last stack that
    // actually gave tokens.
    if (selected <= 0) continue;
    carried += selected;
    stack->setTokenCount(stack->get_tokenCount() - selected);
    m_taken.emplace_back(stack, selected);
    m_currentStack = stack;
  }
  // This runs even when no stack had a selection, which leaves the count unchanged.
  m_mouseStack->setTokenCount(carried);
}

void TokenStackHandler::onmousemove(const std::shared_ptr<vesk::MouseEvent>& event) {
  // Events without a position are ignored entirely, including by the registered stacks.
  if (!event || !event->pos) return;
  if (m_mouseStack && m_mouseStack->get_entity()) {
    auto pos = m_mouseStack->get_entity()->get_pos();
    pos->set_x(event->pos->x);
    pos->set_y(event->pos->y);
  }
  // Every registered stack gets the raw event wrapped as an rt::Value, whether or not a mouse
  // stack is set.
  for (const auto& stack : m_tokenStacks) stack->mouseMove(rt::Value(event));
}

void TokenStackHandler::onmouseup(const std::shared_ptr<vesk::MouseEvent>& event) {
  if (!m_mouseStack || !event || !event->pos) return;
  const int32_t carried = m_mouseStack->get_tokenCount();
  for (const auto& stack : m_tokenStacks) {
    auto entity = stack->get_entity();
    if (!entity) continue;
    auto pos = entity->get_pos();
    // The Euclidean distance between the stack's entity and the pointer. A stack at (100,100) and
    // a pointer at (124,132) give exactly 40, and the <= test accepts that.
    const double distance = std::hypot(pos->x - event->pos->x, pos->y - event->pos->y);
    // The first stack in registration order within reach takes everything, even when a later stack
    // is closer.
    if (distance <= STACK_DROP_DISTANCE) {
      stack->setTokenCount(stack->get_tokenCount() + carried);
      m_mouseStack->setTokenCount(0);
      m_taken.clear();
      return;
    }
  }
  // If no press has ever taken tokens, the release leaves the mouse stack's count as it is.
  if (!m_currentStack) return;
  // Each stack gets back what it gave; whatever the mouse stack held before the press goes to
  // the stack picked from last.
  int32_t returned = 0;
  for (const auto& [stack, count] : m_taken) {
    stack->setTokenCount(stack->get_tokenCount() + count);
    returned += count;
  }
  m_taken.clear();
  // Example: the mouse held 2 and the press took 3 from A and 1 from B, so carried is 6 and
  // returned is 4. A and B get their 3 and 1 back, and B, as the current stack, also gets the
  // surplus 2.
  if (carried > returned)
    m_currentStack->setTokenCount(m_currentStack->get_tokenCount() + carried - returned);
  m_mouseStack->setTokenCount(0);
}

const rt::TypeInfo& TokenStackHandler::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<TokenStackHandler>("components.TokenStackHandler",
                                         &vesk::Component::type_table())
          .factory([](const rt::Args&) { return std::make_shared<TokenStackHandler>(); })
          .field("m_mouseStack", &TokenStackHandler::m_mouseStack)
          .field("m_currentStack", &TokenStackHandler::m_currentStack)
          .build();
  return info;
}

const rt::TypeInfo& TokenStackHandler::type_info() const {
  return classInfo();
}

}  // namespace components
