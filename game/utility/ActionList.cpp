#include "game/utility/ActionList.h"

#include <utility>

namespace action {

int ActionList::get_size() const {
  return static_cast<int>(m_list.size());
}

void ActionList::triggerNextAction() {
  // Taken off the list before it runs, so an action may push or trigger further actions.
  if (Action next = popAction()) next();
}

void ActionList::pushAction(Action action) {
  m_list.push_back(std::move(action));
}

ActionList::Action ActionList::popAction() {
  if (m_list.empty()) return {};
  Action last = std::move(m_list.back());
  m_list.pop_back();
  return last;
}

}  // namespace action
