/*
 * Builds and drives the single information sheet. `construct` sizes the sheet sprite from the desk
 * atlas, scaled by the resolution ratio, and adds a pointer sprite and five text lines over it. It
 * then fills the district records in index order and ends by showing district 0. `show` copies one
 * record's texts in, wrapping the background to a fixed width, and counts itself. `hide` takes one
 * show back and hides everything only when none are left. `setPointerHeight` moves only the
 * pointer's y.
 */
#include "game/distribution/DistrictInfo.h"

#include "engine/resources/TexturePackerData.h"
#include "game/model/ParcelManager.h"
#include "game/utility/DocumentUtils.h"
#include "game/utility/Resolution.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

namespace components::distribution {

namespace {

// Creates a new colour object on every call, so each text gets its own colour instance.
calvane::ColorPtr textColor() {
  return calvane::Color::create(112 / 255.0, 106 / 255.0, 82 / 255.0, 1);
}
calvane::ColorPtr headlineColor() {
  return calvane::Color::create(67 / 255.0, 64 / 255.0, 51 / 255.0, 1);
}

}  // namespace

std::shared_ptr<DistrictInfo> DistrictInfo::make(const calvane::VectorPtr& pos, double depth) {
  return vesk::Entity::create<DistrictInfo>(rt::Record::make(
      {{"pos", pos ? pos->clone() : calvane::Vector::create(0, 0)}, {"depth", depth}}));
}

void DistrictInfo::construct(const rt::RecordPtr& options) {
  const double depth = options && options->get("depth").is_number()
                           ? options->get("depth").as_number()
                           : 0.0;
  auto pos = options ? options->get("pos").object_as<calvane::Vector>() : nullptr;
  // A missing or non-vector position places the sheet at 0,0.
  if (!pos) pos = calvane::Vector::create(0, 0);
  // The count and the records are reset before `createDistrictsInfo` appends to them, so after
  // construction the vector holds exactly the four entries pushed there.
  m_showCount = 0;
  m_districtsInfo.clear();
  auto desk = ParcelManager::findTexturePackerBundle("desk");
  auto headlineFont = ParcelManager::findFont("dunmarraheadline");
  auto bodyFont = ParcelManager::findFont("pagenumber");
  createDistrictsInfo();

  auto ratio = utility::Resolution::get_ratio();
  auto sheet = desk->packData->frame("infosheet");
  // The sheet is scaled by the resolution ratio, and its origin is its top-left corner, so `pos`
  // is where that corner goes.
  vesk::Sprite::construct(rt::Record::make({
      {"name", "infosheet"},
      {"name_unique", true},
      {"texture", desk->texture},
      {"uv", sheet->uv->clone()},
      {"size", sheet->size->clone()},
      {"origin", calvane::Vector::create(0, 0)},
      {"pos", pos},
      {"scale", calvane::Vector::create(ratio->x, ratio->y)},
      {"depth", depth},
  }));

  // The origin sits one pixel inside the pointer's right edge, at its vertical middle, so its
  // position marks that point. It is not parented to the sheet: it starts at a copy of the sheet's
  // position and moves on its own.
  auto pointer = desk->packData->frame("infosheet_pointer");
  m_pointer = vesk::Entity::create<vesk::Sprite>(rt::Record::make({
      {"name", "pointer"},
      {"name_unique", true},
      {"texture", desk->texture},
      {"uv", pointer->uv->clone()},
      {"size", pointer->size->clone()},
      {"origin", calvane::Vector::create(pointer->size->x - 1, pointer->size->y * 0.5)},
      {"pos", get_pos()->clone()},
      {"scale", calvane::Vector::create(ratio->x, ratio->y)},
      {"depth", depth + 1},
  }));

  // Every text is parented to the sheet's transform one depth above it. The initial strings are
  // placeholders that the `show(0)` at the end of construction replaces.
  auto text = [&](const char* name, double x, double y, const calvane::BitmapFontPtr& font,
                  int pointSize, const calvane::ColorPtr& color, const char* initial) {
    auto t = vesk::Entity::create<vesk::Text>(rt::Record::make({
        {"name", name},
        {"name_unique", true},
        {"font", rt::Value(font)},
        {"point_size", pointSize},
        {"text", initial},
        {"pos", calvane::Vector::create(x, y)},
        {"color", color},
        {"depth", depth + 1},
    }));
    t->transform->set_parent(transform);
    return t;
  };
  m_name = text("name", 14, 12, headlineFont, 16, headlineColor(), "NORTHERN SUBURBS");
  m_population = text("population", 16, 41, bodyFont, BODY_POINT_SIZE, textColor(), "POPULATION");
  m_mainIndustries =
      text("main_industries", 16, 68, bodyFont, BODY_POINT_SIZE, textColor(), "INDUSTRIES");
  m_articlePreferences = text("article_preferences", 16, 104, bodyFont, BODY_POINT_SIZE,
                              textColor(), "ARTICLE PREFERENCES");
  m_background =
      text("background", 16, 140, bodyFont, BODY_POINT_SIZE, textColor(), "BACKGROUND");

  // After `show(0)` the count stands at 1, so the sheet is up, showing the first record.
  setPointerHeight(200);
  show(0);
}

// Push order is the district index that `show` looks up, matching the panels' 0 north, 1 west, 2
// east, 3 south.
void DistrictInfo::createDistrictsInfo() {
  m_districtsInfo.push_back(
      {"The Northern Suburbs", "- About 75 000", "- Government sectors\n- Legal bureaus",
       "- Celebrity news\n- Industrial news",
       "- The upper class district of Dunmarra. Has very few inhabitants, but those who do live "
       "there has more money than most of the people of Dunmarra could ever dream of."});
  m_districtsInfo.push_back(
      {"The Western Districts", "- About 150 000",
       "- Cafes and restaurants\n- Bureaucratic agencies", "- Crime news\n- Celebrity news",
       "- The middle class district of Dunmarra. While it is smaller and wealthier than the "
       "Eastern factories and the Southern docks, it is not as wealthy nor as small than the "
       "Northern suburbs."});
  m_districtsInfo.push_back(
      {"The Eastern Factories", "- About 225 000", "- Heavy industries\n- Steel mills",
       "- Societal news\n- Industrial news",
       "- The industrial part of Dunmarra, and also the dirtiest. The people who live here has "
       "it pretty harsh, but at least almost everyone has a job in the factories to support "
       "their families."});
  m_districtsInfo.push_back(
      {"The Southern Docks", "- About 300 000", "- Shipping and Logistics\n- Fishing",
       "- Societal news\n- Crime news",
       "- The slums of Dunmarra. The eastern factories may be the dirtiest part of Dunmarra, "
       "but the Southern docks is by far the most run down. Here unemployment is high, and "
       "homelessness even higher. Despite this, a little over half of Dunmarras population "
       "lives here."});
}

// The pointer is switched separately because it is not a child of the sheet.
void DistrictInfo::setAllVisible(bool visible) {
  set_visible(visible);
  for (const auto& t : {m_name, m_population, m_mainIndustries, m_articlePreferences, m_background})
    t->set_visible(visible);
  m_pointer->set_visible(visible);
}

// Any call makes everything visible and raises the count, even an index with no record, which
// leaves the previous texts in place.
void DistrictInfo::show(int32_t district) {
  setAllVisible(true);
  if (district >= 0 && district < static_cast<int32_t>(m_districtsInfo.size())) {
    const auto& record = m_districtsInfo[static_cast<size_t>(district)];
    m_name->set_text(record.name);
    m_population->set_text(record.population);
    m_mainIndustries->set_text(record.main_industries);
    m_articlePreferences->set_text(record.article_preferences);
    // The background is wrapped to a box 190 wide at point size 8 using the text's own font; the
    // box height of 0 is passed as given.
    m_background->set_text(utility::DocumentUtils::wrapTextToBounds(
        record.background, calvane::Rectangle(0, 0, BACKGROUND_WIDTH, 0), BODY_POINT_SIZE,
        m_background->get_font()));
  }
  ++m_showCount;
}

// Hides only when the count falls to zero or below, then clamps it back to 0. With two shows
// outstanding, the first hide leaves the sheet up and the second hides it.
void DistrictInfo::hide() {
  --m_showCount;
  if (m_showCount > 0) return;
  setAllVisible(false);
  m_showCount = 0;
}

void DistrictInfo::setPointerHeight(double y) {
  m_pointer->get_pos()->set_y(y);
}

// Built once. The factory takes position and depth by position, with a non-numeric depth becoming
// 0. The pointer can be read by name but not set.
const rt::TypeInfo& DistrictInfo::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<DistrictInfo>("components.distribution.DistrictInfo",
                                    &vesk::Sprite::type_table())
          .factory([](const rt::Args& a) {
            return DistrictInfo::make(rt::arg(a, 0).object_as<calvane::Vector>(),
                                      rt::arg(a, 1).is_number() ? rt::arg(a, 1).as_number() : 0.0);
          })
          .field("m_pointer", &DistrictInfo::m_pointer)
          .field("m_showCount", &DistrictInfo::m_showCount)
          .property("pointer", &DistrictInfo::get_pointer, nullptr)
          .build();
  return info;
}

const rt::TypeInfo& DistrictInfo::type_info() const {
  return classInfo();
}

}  // namespace components::distribution
