#pragma once
// The main menu: a desk with a sheet of paper carrying four choices (new game, load, options,
// quit; load and options do nothing yet) and a text button that cycles through the window
// sizes that fit the display. Every entry reads the tuning variables first, so a game started
// from it plays with the shipped balance, and starts the menu music.
#include <memory>
#include <string>
#include <vector>

#include "game/screens/ScreenState.h"

namespace vesk {
class Entity;
class Sprite;
}
namespace ui {
class SpriteButton;
class TextButton;
}

namespace screenstates {

// One window size the menu offers.
struct MenuResolution {
  int width;
  int height;
  const char* label;
};

class MenuState : public ScreenState {
 public:
  // The tuning variables document the menu bundle loads.
  static constexpr const char* VARIABLES = "assets/documents/variables.json";
  // Every size the menu knows, smallest first; the first label shown is the third.
  static const MenuResolution RESOLUTIONS[4];
  static constexpr int FIRST_LABEL = 2;

  // `options` carries the screens' `machine`.
  explicit MenuState(const rt::RecordPtr& options);

  std::shared_ptr<ui::SpriteButton> m_newGame;
  std::shared_ptr<vesk::Sprite> m_paper;
  std::shared_ptr<vesk::Sprite> m_background;
  std::shared_ptr<vesk::Entity> m_options;
  std::shared_ptr<ui::TextButton> m_resolutionBtn;
  std::shared_ptr<ui::SpriteButton> m_quit;
  std::vector<std::string> m_resolutions;
  int m_currResolution = FIRST_LABEL;

  void onenter(const rt::Value& payload) override;

  // Overwrites the tuning values from the loaded document. A document that is missing or
  // refused is reported and leaves every value as it was; a start screen the menu does not
  // know is reported (the menu then stays).
  virtual void loadVariables();

  virtual void onButtonEnter(const std::shared_ptr<ui::SpriteButton>& button);
  virtual void onButtonExit(const std::shared_ptr<ui::SpriteButton>& button);
  virtual void onTextButtonEnter(const std::shared_ptr<ui::TextButton>& button);
  virtual void onTextButtonLeave(const std::shared_ptr<ui::TextButton>& button);
  // Shows the next offered size and resizes the window to it; with none offered only the
  // press sound plays.
  virtual void onPressResolution(const std::shared_ptr<ui::TextButton>& button);
  // Starts a game at the screen the tuning variable "state" names. A name the menu does not
  // know is reported and the menu stays fully working.
  virtual void onNewGame();
  virtual void onQuit();
  // Runs on every resize wherever the player is: moves the window, fits the default camera's
  // viewport and, once the menu has been built, rescales it.
  void onWindowSized(const rt::RecordPtr& event) override;
  virtual void onResolutionChange();
  virtual void adjustToNewResolution();

  // The labels of the sizes that fit the display, in table order.
  static std::vector<std::string> offeredResolutions();
  // The index after `current` in a list of `count` labels, back to 0 past the end; -1 for an
  // empty list.
  static int nextResolution(int current, int count);

 private:
  // Lists the clickable entities for the end-to-end tests.
  void reportBounds();
  bool built() const;
};

}  // namespace screenstates
