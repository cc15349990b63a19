#pragma once
// What kind of paper the player has laid out: four upright bars (social, industrial,
// celebrity, crime articles) on a small panel, each filled in proportion to how much of its
// type the laid-out pages carry. The panel rests up (beside the layout view) or down (while
// the distribution view is shown); a new set of fills always brings it up at once.
#include <array>
#include <memory>

#include "engine/visuals/Sprite.h"
#include "game/ui/VerticalFillBar.h"

namespace components::distribution {

// One bar: a thin wrapper of an upright fill bar whose colour and fill pass straight through,
// so the tween engine can animate `fillPercentage` by name.
class OrientationBar : public rt::Object {
 public:
  static constexpr const char* FILLBAR_NAME = "article_type_fillbar";

  OrientationBar(const calvane::TransformPtr& parent, double depth, const calvane::VectorPtr& pos,
                 int32_t maxHeight);

  std::shared_ptr<ui::VerticalFillBar> m_verticalBar;

  virtual calvane::ColorPtr get_color() const;
  virtual calvane::ColorPtr set_color(const calvane::ColorPtr& color);
  virtual double get_fillPercentage() const;
  // Drawn clamped to 0..1, kept as given.
  virtual double set_fillPercentage(double value);
  virtual void show();
  virtual void hide();
  virtual void setFillPercentage(double value);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();
};

class PaperOrientation : public vesk::Sprite {
 public:
  static constexpr double FILL_SECONDS = 0.4;
  static constexpr double MOVE_SECONDS = 0.2;
  static constexpr double UP_Y_PERCENT = 47.5;
  static constexpr double DOWN_Y_PERCENT = 97.5;
  static constexpr int BAR_HEIGHT = 65;

  static std::shared_ptr<PaperOrientation> make(double depth);

  std::array<std::shared_ptr<OrientationBar>, 4> m_orientationBars;

  // Options: `depth`.
  void construct(const rt::RecordPtr& options) override;

  virtual void moveUp();
  virtual void moveDown();
  virtual void show();
  virtual void hide();
  virtual void updateFillbars(double social, double industrial, double celebrity, double crime);
  // Darkens bar `index` (0 to 3) at once; other indexes are ignored.
  virtual void startSelectedTween(int32_t index);
  virtual void stopSelectedTween(int32_t index);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  void moveTo(double yPercent, double seconds);
};

}  // namespace components::distribution
