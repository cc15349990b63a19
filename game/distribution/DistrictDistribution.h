#pragma once
// One district's row of the distribution view: the district's icon (the sprite itself), a
// slider setting the district's share of the week's papers (0 to 100 %), a label with that
// share, a cap bar over the part of the track the other districts already hold, and two small
// bars with the district's popularity and opinion. Hovering the icon opens the shared
// information sheet beside it. Keeping the four shares at 100 % together is the owner's work:
// it hears every slider change through `onSliderChange`, called before the label moves.
//
// Made with `DistrictDistribution::make(district, depth, sheet)`; district 0 north, 1 west,
// 2 east, 3 south.
#include <functional>
#include <memory>

#include "engine/visuals/Sprite.h"
#include "engine/visuals/Text.h"
#include "game/distribution/DistrictInfo.h"
#include "game/ui/FillBar.h"
#include "game/ui/HorizontalSlider.h"

namespace components::distribution {

class DistrictDistribution : public vesk::Sprite {
 public:
  using SliderCallback = ui::HorizontalSlider::ChangeCallback;
  static constexpr int SLIDER_WIDTH = 224;
  static constexpr int SMALL_BAR_WIDTH = 79;
  static constexpr double LABEL_Y = 15;

  static std::shared_ptr<DistrictDistribution> make(int32_t district, double depth,
                                                    const std::shared_ptr<DistrictInfo>& info);

  calvane::ColorPtr SLIDER_TEXT_COLOR;
  std::shared_ptr<ui::HorizontalSlider> m_slider;
  vesk::SpritePtr m_districtContainer;
  std::shared_ptr<ui::FillBar> m_districtCap;
  std::shared_ptr<ui::FillBar> m_opinionFillbar;
  std::shared_ptr<ui::FillBar> m_popularityFillbar;
  std::shared_ptr<vesk::Text> m_text;
  SliderCallback m_onSliderChange;
  std::shared_ptr<DistrictInfo> m_districtInfo;
  int32_t m_district = 0;
  bool m_inside = false;

  // Options: `district`, `depth` and `districtInfo`.
  void construct(const rt::RecordPtr& options) override;
  // Hears the engine's mouse moves for the hover.
  void init() override;
  void ondestroy() override;
  void onmousemove(const std::shared_ptr<vesk::MouseEvent>& event) override;

  virtual SliderCallback get_onSliderChange() const { return m_onSliderChange; }
  virtual SliderCallback set_onSliderChange(SliderCallback callback) {
    return m_onSliderChange = std::move(callback);
  }
  // The district's share, the slider's fill fraction as set.
  virtual double get_distributionValue() const;
  virtual double set_distributionValue(double value);
  virtual std::shared_ptr<ui::HorizontalSlider> get_slider() const { return m_slider; }
  virtual std::shared_ptr<ui::FillBar> get_cap() const { return m_districtCap; }
  // Inside the icon or the container behind the slider.
  virtual bool pointInside(const calvane::Vector& point);
  virtual void onEnterSprite(const rt::Value& sprite);
  virtual void onExitSprite(const rt::Value& sprite);
  virtual void onChange(const std::shared_ptr<ui::HorizontalSlider>& slider);
  virtual void show();
  virtual void hide();

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  void placeLabel();
};

}  // namespace components::distribution
