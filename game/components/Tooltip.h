#pragma once
// A small framed text shown while the pointer is over the entity (which needs a mouse target
// for the dispatcher's "mouse.on_enter" and "mouse.on_exit"). By default the window follows
// the pointer, 10 pixels right of and below it, pushed back inside the right and bottom edges.
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "game/ui/Window.h"
#include "renderer/core/BitmapFont.h"

namespace components {

class Tooltip : public vesk::Component {
 public:
  static constexpr const char* NAME = "Tooltip";
  static int32_t TOOLTIP_WIDTH;

  // Options: `text` (any value, shown as text), `font` (required), `pos` (a vector in layout
  // units, default a new (0, 0); scaled in place by the resolution ratio), `follow_mouse`
  // (default true). The defaults are written into the caller's record, which is kept.
  // Raises "Tooltip:: Font is null" before anything is built.
  explicit Tooltip(const rt::RecordPtr& options);

  std::string m_string;
  std::shared_ptr<calvane::BitmapFont> m_font;
  int32_t m_height = 50;
  rt::RecordPtr m_options;
  bool m_isShowing = false;
  std::shared_ptr<ui::Window> m_window;

  // Starts hidden.
  void init() override;
  void update(double dt) override;
  void onadded() override;
  void ondestroy() override;

  virtual std::shared_ptr<ui::Window> get_window() const { return m_window; }
  virtual void onEnter(const rt::Value& event);
  virtual void onExit(const rt::Value& event);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  bool followsMouse() const;
  void placeBesidePointer();
};

}  // namespace components
