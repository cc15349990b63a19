/*
 * Builds the distribution screen's city map. `onadded` creates the map sprite from the "print"
 * atlas and parents it to the owner's transform. It then adds one district sprite per DISTRICTS
 * row, parented to the map, each carrying its own DistributionAmount. All five sprites go into
 * m_children in that order, and show/hide walk that list. `setValuesToWeeklyData` later swaps the
 * map's atlas frame, finding the sprite by the scene name "map" rather than through m_children.
 */
#include "game/components/CityMap.h"

#include "game/components/DistributionAmount.h"
#include "game/components/Listen.h"
#include "game/components/Lookup.h"
#include "game/model/ParcelManager.h"
#include "game/utility/EntityEvents.h"
#include "game/utility/GameEvents.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

namespace components::map {

namespace {

struct District {
  const char* name;
  const char* label;
  double x, y;
};

// Each row gives the sprite name, the label printed on it and its position in the map's
// coordinates. The district sprites are parented to the map transform with their origin at their
// centre, so x, y is where each district's middle lands.
constexpr District DISTRICTS[] = {
    {"district_amount_north", "NORTHERN\nSUBURBS", 80, 70},
    {"district_amount_west", "WESTERN\nDISTRICTS", 150, 110},
    {"district_amount_east", "EASTERN\nFACTORIES", 232, 157},
    {"district_amount_south", "SOUTHERN\nDOCKS", 90, 177},
};

}  // namespace

Map::Map()
    : vesk::Component(rt::Record::make({{"name", NAME}})),
      UNSOLD_PAPERS_TEXT_COLOR(calvane::Color::create(34 / 255.0, 31 / 255.0, 31 / 255.0, 1)) {}

void Map::onadded() {
  listen(*this, GameEvents::SHOW, &Map::show);
  listen(*this, GameEvents::HIDE, &Map::hide);
  auto print = ParcelManager::findTexturePackerBundle("print");
  auto mapFrame = print->packData->frame("map");
  // An origin of (0, half the height) puts the middle of the map's left edge on the owner's
  // position, so the map extends to the right of it.
  auto map = vesk::Entity::create<vesk::Sprite>(rt::Record::make({
      {"name", "map"},
      {"texture", print->texture},
      {"uv", mapFrame->uv->clone()},
      {"size", mapFrame->size->clone()},
      {"origin", calvane::Vector::create(0, mapFrame->size->y * 0.5)},
      {"depth", MAP_DEPTH},
      {"pos", calvane::Vector::create(0, 0)},
  }));
  map->transform->set_parent(get_transform());
  m_children.push_back(map);
  // The reflected width is the map picture's width, read once the sprite exists.
  width = map->size->x;

  auto districtFrame = print->packData->frame("district_amount");
  for (const District& d : DISTRICTS) {
    // Each district draws one depth above the map so it sits on it; the DistributionAmount added
    // below places its label, field and stack above that depth.
    auto district = vesk::Entity::create<vesk::Sprite>(rt::Record::make({
        {"name", d.name},
        {"texture", print->texture},
        {"uv", districtFrame->uv->clone()},
        {"size", districtFrame->size->clone()},
        {"origin",
         calvane::Vector::create(districtFrame->size->x * 0.5, districtFrame->size->y * 0.5)},
        {"pos", calvane::Vector::create(d.x, d.y)},
        {"depth", map->depth + 1},
    }));
    district->transform->set_parent(map->transform);
    district->add(std::make_shared<DistributionAmount>(d.label));
    m_children.push_back(district);
  }
}

void Map::setValuesToWeeklyData() {
  auto print = ParcelManager::findTexturePackerBundle("print");
  auto map = std::dynamic_pointer_cast<vesk::Sprite>(sceneEntity("map"));
  // If the scene has no entity "map", or that entity is not a Sprite, nothing changes.
  if (map) map->set_uv(print->packData->frame("map_no_tut")->uv->clone());
}

void Map::showAll(bool visible, const char* event) {
  for (const auto& sprite : m_children) {
    // Each child gets the same event on its own bus, which is how the district counters hear show
    // and hide; its visibility and activity are then set to match.
    utility::fire(sprite, event);
    sprite->set_visible(visible);
    sprite->set_active(visible);
  }
}

void Map::show(const rt::Value&) {
  showAll(true, GameEvents::SHOW);
}

void Map::hide(const rt::Value&) {
  showAll(false, GameEvents::HIDE);
}

const rt::TypeInfo& Map::classInfo() {
  // Built once on first call, this registers a no-argument factory and the three reflected fields
  // under Component's type table.
  static const rt::TypeInfo info =
      rt::TypeBuilder<Map>("components.map.Map", &vesk::Component::type_table())
          .factory([](const rt::Args&) { return std::make_shared<Map>(); })
          .field("width", &Map::width)
          .field("UNSOLD_PAPERS_TEXT_COLOR", &Map::UNSOLD_PAPERS_TEXT_COLOR)
          .field("UNSOLD_PAPERS_FONT_SIZE", &Map::UNSOLD_PAPERS_FONT_SIZE)
          .build();
  return info;
}

const rt::TypeInfo& Map::type_info() const {
  return classInfo();
}

}  // namespace components::map
