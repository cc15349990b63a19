#pragma once
// The shared design of the desk's yes/no question pictures (NotEveryEmployeePrompt,
// LayoutNotFullPrompt): a picture of the desk pack centred on the screen with a "yes" and a
// "no" button. While shown, every entity of the default scene loses its pointer input except
// the two buttons; a press on either hides the prompt, gives the scene its input back, and then
// calls that answer's callback.
//
// While hidden the buttons are inactive entities as well as deaf mouse targets, so a later
// "activate" sent to the whole scene (another prompt, an overlay, the handbook) never wakes
// an invisible button.
//
// What the screen provides: the desk pack ("desk") loaded with the picture frame of the prompt
// and the frames "not_every_employee_prompt/no" and "not_every_employee_prompt/yes"; a missing
// pack or frame is an error naming it when the prompt is built.
#include <functional>
#include <memory>

#include "engine/visuals/Sprite.h"

namespace ui {
class SpriteButton;
}

namespace components::desk {

class YesNoPrompt : public vesk::Sprite {
 public:
  using Answer = std::function<void()>;

  // What tells the two prompts apart.
  struct Design {
    const char* className;
    const char* entityName;
    const char* pictureFrame;
    double noX, noY;
    double yesX, yesY;
  };

  std::shared_ptr<ui::SpriteButton> m_noBtn;
  std::shared_ptr<ui::SpriteButton> m_yesBtn;
  // Called after the prompt has hidden itself; skipped while null.
  Answer onNo;
  Answer onYes;

  static const calvane::ColorPtr& normalColor();
  static const calvane::ColorPtr& hoverColor();

  // Makes the prompt and its buttons visible and takes the pointer from everything else.
  virtual void show();
  // Makes them invisible and gives every entity of the scene its pointer input back.
  virtual void hide();

 protected:
  // Builds the picture and both buttons from `design`; the prompt is left shown.
  void build(const Design& design);
  // Starts hidden with deaf buttons, telling nothing to the rest of the scene.
  void startHidden();

 private:
  std::shared_ptr<ui::SpriteButton> makeButton(const Design& design, const char* name,
                                               const char* frame, double x, double y,
                                               Answer YesNoPrompt::*answer);
  void setButtonsListening(bool listening);
  void setShown(bool shown);
};

}  // namespace components::desk
