#pragma once
// Asks whether to go on to the distribution while the layout paper has empty pages. Built
// hidden with deaf buttons (entity "layout_not_full_prompt"); the distribution overlay keeps it,
// sets onYes and calls show().
// Needs the desk pack (see YesNoPrompt.h) and the frame "layout_paper_not_full/layout_paper_not_full".
#include "game/layout/YesNoPrompt.h"

namespace components::desk {

class LayoutNotFullPrompt : public YesNoPrompt {
 public:
  static const Design DESIGN;

  // Options are not read: the prompt knows its own picture and place.
  void construct(const rt::RecordPtr& options) override;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();
};

}  // namespace components::desk
