#pragma once
// Steps a screen queues and runs later one at a time, last pushed first.
#include <functional>
#include <vector>

namespace action {

class ActionList {
 public:
  using Action = std::function<void()>;

  ActionList() = default;
  virtual ~ActionList() = default;

  virtual int get_size() const;
  // Runs the last pushed action; nothing happens when none is pending.
  virtual void triggerNextAction();
  virtual void pushAction(Action action);
  // The last pushed action, removed; an empty function when none is pending.
  virtual Action popAction();

 private:
  std::vector<Action> m_list;
};

}  // namespace action
