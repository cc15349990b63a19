#pragma once
// Asks whether to send the paper to print while some journalist at work has no article. Built
// visible with listening buttons; the desk screen hides it at once and later finds it by its
// entity name "not_every_employee_prompt", sets onYes / onNo and calls show().
// Needs the desk pack (see YesNoPrompt.h) and the frame "not_every_employee_prompt/not_every_employee_prompt".
#include "game/layout/YesNoPrompt.h"

namespace components::desk {

class NotEveryEmployeePrompt : public YesNoPrompt {
 public:
  static const Design DESIGN;

  // Options are not read: the prompt knows its own picture and place.
  void construct(const rt::RecordPtr& options) override;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();
};

}  // namespace components::desk
