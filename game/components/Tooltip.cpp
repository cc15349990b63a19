/*
 * Builds a framed text window in the constructor from an options record, then shows and hides it
 * on the game's mouse enter and exit events. While the window is shown, update moves it beside the
 * cursor each frame. The window is a separate entity held in m_window: init hides it, onEnter and
 * onExit switch visibility, activity and m_isShowing together, and ondestroy destroys it. The text
 * is wrapped to TOOLTIP_WIDTH before the window is fitted around it, and both position and scale
 * follow the resolution ratio.
 */
#include "game/components/Tooltip.h"

#include "engine/core/Core.h"
#include "engine/core/Cursor.h"
#include "engine/core/Screen.h"
#include "engine/core/Vesk.h"
#include "engine/resources/TexturePackerData.h"
#include "engine/visuals/Text.h"
#include "game/components/Listen.h"
#include "game/components/ValueText.h"
#include "game/model/ParcelManager.h"
#include "game/ui/ControlSupport.h"
#include "game/utility/DocumentUtils.h"
#include "game/utility/GameEvents.h"
#include "game/utility/Resolution.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

namespace components {

// A mutable static rather than a constant; since wrapping happens in the constructor, a change
// affects only tooltips built afterwards.
int32_t Tooltip::TOOLTIP_WIDTH = 250;


Tooltip::Tooltip(const rt::RecordPtr& options)
    : vesk::Component(rt::Record::make({{"name", NAME}})) {
  // A missing options record or a missing font both end in the "Font is null" error.
  m_font = options ? options->get("font").object_as<calvane::BitmapFont>() : nullptr;
  if (!m_font) ui::controlError("Tooltip", "Font is null");
  const rt::Value given = options->get("text");
  // A null text becomes an empty string; any other value goes through textOf, so numbers and
  // records still show as text.
  m_string = given.is_null() ? std::string() : textOf(given);

  auto pos = options->get("pos").object_as<calvane::Vector>();
  if (!pos) {
    pos = calvane::Vector::create(0, 0);
    options->set("pos", pos);
  }
  auto ratio = utility::Resolution::get_ratio();
  // Example: a ratio of (1.5, 2) turns pos (10, 20) into (15, 40).
  pos->set_x(pos->x * ratio->x);
  pos->set_y(pos->y * ratio->y);
  // Only an absent flag gets the default; an explicit false is kept.
  if (options->get("follow_mouse").is_null()) options->set("follow_mouse", true);
  m_options = options;

  // The desk atlas, its texture set to nearest filtering so the frame's pixels stay sharp.
  auto desk = ParcelManager::findTexturePackerBundle("desk");
  auto frame = desk->packData->frame("tooltip");
  // The error names the atlas file and frame so a broken asset is found when the tooltip is built.
  if (!frame) throw std::runtime_error("assets/textures/packs/desk.json: no frame \"tooltip\"");

  // The text is wrapped at point size 8, the same size the Text entity draws with below, so line
  // breaks match what is shown.
  m_string = utility::DocumentUtils::wrapTextToBounds(
      m_string, calvane::Rectangle(0, 0, TOOLTIP_WIDTH, 0), 8, m_font);
  // The entity name is built from the wrapped text.
  auto text = vesk::Entity::create<vesk::Text>(
      rt::Record::make({{"name", "Tooltip_text_" + m_string},
                        {"name_unique", true},
                        {"color", calvane::Color::create(203.0 / 255, 200.0 / 255, 188.0 / 255, 1)},
                        {"text", m_string},
                        {"point_size", 8},
                        {"pos", calvane::Vector::create(3, 3)},
                        {"font", m_font}}));
  m_window = vesk::Entity::create<ui::Window>(
      rt::Record::make({{"name", "tooltip"},
                        {"name_unique", true},
                        {"texture", desk->texture},
                        {"frame", ui::frameRecord(frame)},
                        {"pos", pos},
                        {"left", 3},
                        {"right", 3},
                        {"top", 4},
                        {"bottom", 4},
                        {"padding_left", 3},
                        {"padding_right", 3},
                        {"padding_top", 3},
                        {"padding_bottom", 5},
                        {"scale", calvane::Vector::create(ratio->x, ratio->y)}}));
  m_window->set_depth(499);
  m_window->addContent(text);
  // The window is fitted after the text is added, so get_size in placeBesidePointer covers the
  // text plus padding.
  m_window->fitToContent();
}

void Tooltip::init() {
  // An empty value is passed because onExit ignores its argument; this leaves the window hidden
  // and inactive and m_isShowing false.
  onExit({});
}

void Tooltip::onadded() {
  listen(*this, GameEvents::MOUSE_ENTER, &Tooltip::onEnter);
  listen(*this, GameEvents::MOUSE_EXIT, &Tooltip::onExit);
}

void Tooltip::ondestroy() {
  // The window is its own entity, not a child of this component, so it is destroyed explicitly
  // here.
  if (m_window) m_window->destroy(true);
}

bool Tooltip::followsMouse() const {
  // With no options record, the tooltip counts as not following the mouse.
  return m_options && m_options->get("follow_mouse").to_flag();
}

void Tooltip::onEnter(const rt::Value&) {
  m_window->set_visible(true);
  m_window->set_active(true);
  m_isShowing = true;
  // The window is placed at once on enter, so it does not first appear where it was last left.
  if (followsMouse()) placeBesidePointer();
}

void Tooltip::onExit(const rt::Value&) {
  m_window->set_visible(false);
  m_window->set_active(false);
  m_isShowing = false;
}

void Tooltip::update(double) {
  if (m_isShowing && followsMouse()) placeBesidePointer();
}

void Tooltip::placeBesidePointer() {
  auto core = vesk::Vesk::core;
  // If any link from core to cursor position is missing, the window stays where it is.
  if (!core || !core->screen || !core->screen->cursor || !core->screen->cursor->pos) return;
  const auto& screen = *core->screen;
  // Screen width and height are truncated to whole pixels before use.
  const double w = static_cast<int>(screen.width), h = static_cast<int>(screen.height);
  auto cursor = screen.cursor->pos;
  auto size = m_window->get_size();
  auto ratio = utility::Resolution::get_ratio();
  // Pushed back by exactly as much as it would pass the right or bottom edge; a window larger
  // than the screen is left past the left or top edge.
  const double overflowX = w - (size->x * ratio->x + (cursor->x + 10));
  const double overflowY = h - (size->y * ratio->y + (cursor->y + 10));
  auto pos = m_window->get_pos();
  // Example: an 800-wide screen, a 100-wide window at ratio 1 and the cursor at x 750 give
  // overflowX = 800 − 860 = −60. The window's x becomes 700, so its right edge sits at 800.
  pos->set_x(cursor->x + 10 + (overflowX < 0 ? overflowX : 0));
  pos->set_y(cursor->y + 10 + (overflowY < 0 ? overflowY : 0));
}

const rt::TypeInfo& Tooltip::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Tooltip>("components.Tooltip", &vesk::Component::type_table())
          .factory([](const rt::Args& a) {
            // Only a record as the first argument is passed on; anything else yields a null
            // options record.
            rt::RecordPtr options =
                !a.empty() && a[0].is_record() ? a[0].as_record() : rt::RecordPtr();
            return std::make_shared<Tooltip>(options);
          })
          .field("m_string", &Tooltip::m_string)
          .field("m_font", &Tooltip::m_font)
          .field("m_height", &Tooltip::m_height)
          .field("m_isShowing", &Tooltip::m_isShowing)
          .field("m_window", &Tooltip::m_window)
          .property("window", &Tooltip::get_window, nullptr)
          .build();
  return info;
}

const rt::TypeInfo& Tooltip::type_info() const {
  return classInfo();
}

}  // namespace components
