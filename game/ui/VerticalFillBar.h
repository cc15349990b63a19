#pragma once
// The upright gauge: a fraction from 0 to 1 of a maximum height, growing upwards from the
// bar's origin, drawn from a fill-bar skin (bottom cap `start`, middle `mid`, top cap `end`).
// Its layout never hides a piece: an empty bar shows both caps with a middle one pixel high.
// Heights are not rounded; `update` keeps the pieces on whole pixels vertically. A plain
// entity: no hit testing, no mouse.
//
// Made with `vesk::Entity::create<ui::VerticalFillBar>(options)`: `skin` is required;
// `maxHeight` (absent: 0) and `depth` (0) live in the caller's record. The creator calls
// `setFillPercentage` once it has placed the bar; until then the pieces do not stack. The
// pieces are sprites of the default scene hung from the bar's transform; destroying the bar
// destroys them.
#include "engine/visuals/Sprite.h"
#include "game/ui/FillBarSkin.h"

namespace ui {

class VerticalFillBar : public vesk::Entity {
 public:
  double m_currentHeight = 0;
  double m_fillPercentage = 0;
  vesk::SpritePtr m_barStart;
  vesk::SpritePtr m_barMid;
  vesk::SpritePtr m_barEnd;
  rt::RecordPtr m_options;

  // Raises "VerticalFillBar:: Skin is null" or "VerticalFillBar:: Texture is null" after the
  // base is built.
  void construct(const rt::RecordPtr& options) override;
  void init() override {}
  void update(double dt) override;
  void ondestroy() override;

  virtual calvane::ColorPtr get_color() const;
  // The same colour object for all three pieces.
  virtual calvane::ColorPtr set_color(const calvane::ColorPtr& color);
  // Moves the bar and has every piece re-apply its position under the moved transform.
  virtual calvane::VectorPtr set_position(const calvane::VectorPtr& position);
  virtual calvane::VectorPtr get_position() const;
  virtual double get_currentHeight() const { return m_currentHeight; }
  virtual int32_t get_maxHeight() const;
  virtual int32_t set_maxHeight(int32_t value);
  virtual double get_fillPercentage() const { return m_fillPercentage; }
  // Lays out the clamped fraction, re-places the bar and keeps the value as given.
  virtual double set_fillPercentage(double value);
  virtual double get_depth() const;
  // The bottom cap and the middle at `value`, the top cap at `value` + 2.
  virtual double set_depth(double value);
  // Visibility and activity of the three pieces; drawing and the scene are not touched.
  virtual void hide();
  virtual void show();
  virtual void setFillPercentage(double percentage);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();
};

}  // namespace ui
