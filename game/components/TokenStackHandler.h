#pragma once
// Carries paper tokens between token stacks with the mouse. A press moves every registered
// stack's selected tokens into the mouse stack, which follows the pointer; a release drops the
// carried tokens on the first registered stack whose entity lies within STACK_DROP_DISTANCE
// pixels of the pointer, or else gives each stack back what was taken from it. Works on the
// engine's raw mouse events of its entity. The mouse stack is set before the first event.
#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "game/distribution/TokenStack.h"

namespace components {

class TokenStackHandler : public vesk::Component {
 public:
  using Stack = std::shared_ptr<distribution::TokenStack>;
  static constexpr const char* NAME = "TokenStackHandler";
  static constexpr double STACK_DROP_DISTANCE = 40;
  static constexpr double STACK_UPDATE_DISTANCE = 200;

  TokenStackHandler();

  std::vector<Stack> m_tokenStacks;
  Stack m_mouseStack;
  Stack m_currentStack;
  // What the carried tokens came from, stack by stack, so a release that finds no stack gives
  // every one its own tokens back instead of handing them all to the last.
  std::vector<std::pair<Stack, int32_t>> m_taken;

  void init() override;
  void update(double) override {}
  void onadded() override;
  void onremoved() override;
  void ondestroy() override;
  void onmousedown(const std::shared_ptr<vesk::MouseEvent>& event) override;
  void onmouseup(const std::shared_ptr<vesk::MouseEvent>& event) override;
  void onmousemove(const std::shared_ptr<vesk::MouseEvent>& event) override;

  // No check for duplicates.
  virtual void addTokenStack(const Stack& stack);
  virtual void setMouseTokenStack(const Stack& stack);
  virtual void show(const rt::Value&) {}
  virtual void hide(const rt::Value&) {}

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  void disconnect();
};

}  // namespace components
