/*
 * Turns its entity into the refuse note: a journalist label and two buttons, force and give in,
 * are made on it when this component is added. Each button calls choose, which runs onForce or
 * onGiveIn and then hides the note. show and hide pass the label and both buttons to
 * JournalistNote, as the other notes do.
 */
#include "game/desk/RefusePrompt.h"

#include "engine/scene/Entity.h"
#include "engine/visuals/Text.h"
#include "engine/visuals/Visual.h"
#include "game/desk/JournalistNote.h"
#include "game/ui/SpriteButton.h"
#include "runtime/Reflect.h"

namespace components::desk {

RefusePrompt::RefusePrompt() : vesk::Component(rt::Record::make({{"name", NAME}})) {}

void RefusePrompt::onadded() {
  auto note = get_entity();
  auto visual = std::dynamic_pointer_cast<vesk::Visual>(note);
  // The label and buttons take the entity's depth, or 0 when the entity is not a Visual.
  const double depth = visual ? visual->depth : 0;
  std::weak_ptr<RefusePrompt> weak = std::dynamic_pointer_cast<RefusePrompt>(shared_from_this());
  // chooser makes one callback per button. Each holds the component weakly, so a button whose
  // component is gone does nothing.
  auto chooser = [weak](bool force) {
    return [weak, force] {
      if (auto self = weak.lock()) self->choose(force);
    };
  };
  m_journalistName = JournalistNote::makeLabel(note, depth, NAME);
  m_forceBtn = JournalistNote::makeButton(note, depth, "force_btn", "force", 49, 61,
                                          chooser(true), NAME);
  m_giveInBtn = JournalistNote::makeButton(note, depth, "give_in_btn", "give_in", 98, 58,
                                           chooser(false), NAME);
}

void RefusePrompt::choose(bool force) {
  // The choice runs while the rest of the desk is still inactivated; input comes back after.
  const auto& callback = force ? onForce : onGiveIn;
  // An unset callback is skipped, and the note still hides.
  if (callback) callback();
  hide();
}

void RefusePrompt::show(int journalist) {
  JournalistNote::show(get_entity(), m_journalistName, {m_forceBtn, m_giveInBtn}, journalist,
                       "Could not find journalist!");
}

void RefusePrompt::hide() {
  JournalistNote::hide(get_entity(), m_journalistName, {m_forceBtn, m_giveInBtn});
}

const rt::TypeInfo& RefusePrompt::type_info() const { return classInfo(); }

const rt::TypeInfo& RefusePrompt::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<RefusePrompt>("components.desk.RefusePrompt",
                                    &vesk::Component::type_table())
          .factory([](const rt::Args&) { return std::make_shared<RefusePrompt>(); })
          .method("show",
                  [](RefusePrompt& p, const rt::Args& a) {
                    // The first argument is converted to the journalist index.
                    p.show(rt::Convert<int>::from(rt::arg(a, 0)));
                    return rt::Value();
                  })
          .method("hide",
                  [](RefusePrompt& p, const rt::Args&) {
                    p.hide();
                    return rt::Value();
                  })
          .build();
  return info;
}

}  // namespace components::desk
