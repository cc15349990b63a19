/*
 * Writes a district's sold-paper number onto a map note sprite. `init` subscribes to show and
 * hide, builds the text as a child of the sprite one depth above it, then hides it, so the number
 * stays invisible until a show event. show and hide only toggle that text and do nothing when init
 * built none. The reflected factory and methods let the runtime create and drive the note.
 */
#include "game/components/MapNote.h"

#include "engine/visuals/Sprite.h"
#include "game/components/Listen.h"
#include "game/model/ParcelManager.h"
#include "game/utility/GameEvents.h"
#include "game/utility/ReportOnce.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

namespace components {

MapNote::MapNote(int32_t soldUnits, double trend) : m_soldUnits(soldUnits), m_trend(trend) {}

void MapNote::init() {
  listen(*this, GameEvents::SHOW, &MapNote::show);
  listen(*this, GameEvents::HIDE, &MapNote::hide);
  auto sprite = std::dynamic_pointer_cast<vesk::Sprite>(get_entity());
  if (!sprite) {
    utility::reportOnce("MapNote: the owning entity is not a sprite; no number is written");
    return;
  }
  // The text's name is the component's name plus "_sales_text"; its number comes from m_soldUnits
  // as it is at init and is not rewritten here afterwards.
  m_salesText = vesk::Entity::create<vesk::Text>(
      rt::Record::make({{"name", name + "_sales_text"},
                        {"color", calvane::Color::create(0, 0, 0, 1)},
                        {"text", std::to_string(m_soldUnits)},
                        {"align", 1},
                        {"align_vertical", 4},
                        {"point_size", 16},
                        {"depth", sprite->depth + 1},
                        {"font", ParcelManager::findFont("handwritten_2")},
                        {"bounds", calvane::Rectangle::create(5, 35, 51, 16)}}));
  m_salesText->transform->set_parent(sprite->transform);
  // Hidden straight after creation, so the note starts without its number.
  hide({});
  // The note takes no pointer input of its own; the engine mouse hooks are left unconnected
  // rather than wired to empty bodies.
}

void MapNote::onremoved() {}

void MapNote::ondestroy() {}

void MapNote::show(const rt::Value&) {
  if (!m_salesText) return;
  m_salesText->set_visible(true);
  m_salesText->set_active(true);
}

void MapNote::hide(const rt::Value&) {
  if (!m_salesText) return;
  m_salesText->set_visible(false);
  m_salesText->set_active(false);
}

const rt::TypeInfo& MapNote::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<MapNote>("components.MapNote", &vesk::Component::type_table())
          .factory([](const rt::Args& a) {
            // Missing arguments default to 0, and the first is truncated to int32: (42.7, 0.5)
            // gives 42 sold units and a trend of 0.5.
            auto n = [&](size_t i) { return i < a.size() ? a[i].to_number() : 0.0; };
            return std::make_shared<MapNote>(static_cast<int32_t>(n(0)), n(1));
          })
          .field("m_salesText", &MapNote::m_salesText)
          .field("m_fillBar", &MapNote::m_fillBar)
          .field("m_soldUnits", &MapNote::m_soldUnits)
          .field("m_trend", &MapNote::m_trend)
          .method("show", [](MapNote& c, const rt::Args&) { c.show({}); })
          .method("hide", [](MapNote& c, const rt::Args&) { c.hide({}); })
          .build();
  return info;
}

const rt::TypeInfo& MapNote::type_info() const {
  return classInfo();
}

}  // namespace components
