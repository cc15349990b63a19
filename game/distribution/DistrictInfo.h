#pragma once
// The information sheet beside the distribution view: a district's name, population, main
// industries, the articles its readers prefer and a short background, with a pointer sprite at
// the hovered district's icon. The four district panels share one sheet; `show` and `hide`
// are counted, so when the pointer moves straight from one icon to the next, the second
// panel's `show` arriving before the first panel's `hide` leaves the sheet up.
//
// Made with `DistrictInfo::make(pos, depth)`. It starts shown with the northern district.
#include <array>
#include <memory>
#include <string>

#include "engine/visuals/Sprite.h"
#include "engine/visuals/Text.h"

namespace components::distribution {

class DistrictInfo : public vesk::Sprite {
 public:
  struct DistrictRecord {
    std::string name;
    std::string population;
    std::string main_industries;
    std::string article_preferences;
    std::string background;
  };
  static constexpr double BACKGROUND_WIDTH = 190;
  static constexpr int BODY_POINT_SIZE = 8;

  static std::shared_ptr<DistrictInfo> make(const calvane::VectorPtr& pos, double depth);

  std::vector<DistrictRecord> m_districtsInfo;
  vesk::SpritePtr m_pointer;
  std::shared_ptr<vesk::Text> m_name;
  std::shared_ptr<vesk::Text> m_population;
  std::shared_ptr<vesk::Text> m_mainIndustries;
  std::shared_ptr<vesk::Text> m_articlePreferences;
  std::shared_ptr<vesk::Text> m_background;
  int32_t m_showCount = 0;

  // Options: `pos` and `depth`; the sheet builds its own sprite options from them.
  void construct(const rt::RecordPtr& options) override;

  virtual vesk::SpritePtr get_pointer() const { return m_pointer; }
  virtual void createDistrictsInfo();
  // Fills the sheet with the district's texts and shows it; an index without a record only
  // counts.
  virtual void show(int32_t district);
  virtual void hide();
  virtual void setPointerHeight(double y);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  void setAllVisible(bool visible);
};

}  // namespace components::distribution
