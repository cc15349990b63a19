#pragma once
// The game object the engine core drives: it shapes the application configuration, unpacks the
// asset pack, builds the machine of the nine screens and starts on the loading screen with the
// splash as its target. Afterwards the screens do the visible work; this class only passes
// input and window size changes on.
#include <memory>
#include <string>

#include "engine/core/Game.h"
#include "runtime/Value.h"

namespace vesk {
class States;
}

class Main : public vesk::Game {
 public:
  static constexpr const char* TITLE = "The Dunmarra Ostrevel";
  // The screens' design size; the window never gets smaller than this.
  static constexpr int BASE_WIDTH = 480;
  static constexpr int BASE_HEIGHT = 270;

  std::shared_ptr<vesk::States> m_screenStates;

  rt::RecordPtr config(rt::RecordPtr config) override;
  void ready() override;
  void update(double dt) override;
  void onmousedown(const std::shared_ptr<vesk::MouseEvent>& event) override;
  void onmouseup(const std::shared_ptr<vesk::MouseEvent>& event) override;
  void onmousemove(const std::shared_ptr<vesk::MouseEvent>& event) override;
  void onkeydown(const std::shared_ptr<vesk::KeyEvent>& event) override;
  void onkeyup(const std::shared_ptr<vesk::KeyEvent>& event) override {}
  void onwindowsized(const rt::RecordPtr& event) override;

  // Copies the runtime configuration's window and OpenGL settings into the application
  // configuration (the part of `config` that reads "config.json").
  static void applyRuntime(const rt::RecordPtr& config);
  // The OpenGL settings the runtime configuration asked for, as a line naming them; empty when
  // it asked for none. A driver that cannot give them fails the window with a message of its
  // own that says nothing of what was asked.
  static const std::string& openGLAsked() { return s_openGLAsked; }

 protected:
  static std::string s_openGLAsked;

  // The hand-over the loading screen starts with: to the splash. Tests that start the program
  // on a later screen put theirs here.
  virtual rt::Value firstHandOver() const;
};
