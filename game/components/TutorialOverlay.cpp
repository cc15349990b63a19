/*
 * Stores an atlas, a texture, a frame name and an offset at construction, and builds the sprite
 * only in init, so the atlas must be usable by then. Key events arrive from the entity's engine
 * emitter through engineHook; they are hooked in init and unhooked on removal or destruction. The
 * SHOW and HIDE game events switch m_active, which gates only the key-down path.
 */
#include "game/components/TutorialOverlay.h"

#include "engine/core/Ev.h"
#include "engine/scene/Entity.h"
#include "game/components/EngineHook.h"
#include "game/components/Listen.h"
#include "game/utility/GameEvents.h"
#include "game/utility/Resolution.h"
#include "platform/input/Keycodes.h"
#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

namespace components {

namespace {

bool isTab(const std::shared_ptr<vesk::KeyEvent>& e) {
  // A null event never counts as Tab.
  return e && e->keycode == zerv::system::input::Keycodes::tab;
}

}  // namespace

TutorialOverlay::TutorialOverlay(vesk::importers::texturepacker::TexturePackerDataPtr data,
                                 calvane::TexturePtr texture, std::string name,
                                 calvane::VectorPtr offset)
    : vesk::Component(rt::Record::make({{"name", NAME}})),
      m_data(std::move(data)),
      m_texture(std::move(texture)),
      m_name(std::move(name)),
      m_offset(offset ? std::move(offset) : calvane::Vector::create(0, 0)) {}

void TutorialOverlay::onadded() {
  listen(*this, GameEvents::SHOW, &TutorialOverlay::show);
  listen(*this, GameEvents::HIDE, &TutorialOverlay::hide);
}

void TutorialOverlay::init() {
  // This is the screen centre, 50% across and 50% down.
  auto pos = utility::Resolution::PercentageToPos(50, 50);
  auto ratio = utility::Resolution::get_ratio();
  // The offset is in layout units and is scaled before it is added. Example: centre (640,360),
  // ratio (1.5,1.5) and offset (10,−20) give (655,330).
  pos->set_x(ratio->x * m_offset->x + pos->x);
  pos->set_y(ratio->y * m_offset->y + pos->y);
  // A null atlas is treated the same as a missing frame.
  auto frame = m_data ? m_data->frame(m_name) : nullptr;
  if (!frame) throw std::runtime_error("TutorialOverlay:: no atlas frame \"" + m_name + "\"");
  m_sprite = vesk::Entity::create<vesk::Sprite>(rt::Record::make(
      {{"name", m_name},
       {"texture", m_texture},
       {"pos", pos},
       {"uv", frame->uv},
       {"size", frame->size},
       {"origin", calvane::Vector::create(frame->size->x * 0.5, frame->size->y * 0.5)},
       {"scale", calvane::Vector::create(ratio->x, ratio->y)},
       {"depth", 1000}}));
  m_sprite->set_visible(false);
  // init turns the overlay on, whatever show or hide did before it ran.
  m_active = true;
  if (auto entity = get_entity()) {
    entity->_listen(vesk::Ev::keydown,
                    engineHook<&TutorialOverlay::onkeydown, vesk::KeyEvent>(*this));
    entity->_listen(vesk::Ev::keyup, engineHook<&TutorialOverlay::onkeyup, vesk::KeyEvent>(*this));
  }
}

void TutorialOverlay::disconnect() {
  if (auto entity = get_entity()) {
    entity->_unlisten(vesk::Ev::keydown,
                      engineHook<&TutorialOverlay::onkeydown, vesk::KeyEvent>(*this));
    entity->_unlisten(vesk::Ev::keyup,
                      engineHook<&TutorialOverlay::onkeyup, vesk::KeyEvent>(*this));
  }
}

void TutorialOverlay::onremoved() {
  disconnect();
}

void TutorialOverlay::ondestroy() {
  disconnect();
}

void TutorialOverlay::onkeydown(const std::shared_ptr<vesk::KeyEvent>& e) {
  // Tab shows the picture only while the overlay is active and the picture is not already up.
  if (m_active && isTab(e) && m_sprite && !m_sprite->visible) m_sprite->set_visible(true);
}

void TutorialOverlay::onkeyup(const std::shared_ptr<vesk::KeyEvent>& e) {
  if (isTab(e) && m_sprite && m_sprite->visible) m_sprite->set_visible(false);
}

void TutorialOverlay::show(const rt::Value&) {
  m_active = true;
}

void TutorialOverlay::hide(const rt::Value&) {
  m_active = false;
}

const rt::TypeInfo& TutorialOverlay::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<TutorialOverlay>("components.TutorialOverlay",
                                       &vesk::Component::type_table())
          .factory([](const rt::Args& a) {
            // Indexes past the end read as null values. A non-string name becomes empty, and init
            // then fails on the frame lookup.
            auto arg = [&](size_t i) { return i < a.size() ? a[i] : rt::Value(); };
            return std::make_shared<TutorialOverlay>(
                arg(0).object_as<vesk::importers::texturepacker::TexturePackerData>(),
                arg(1).object_as<calvane::Texture>(),
                arg(2).is_string() ? arg(2).as_string() : std::string(),
                arg(3).object_as<calvane::Vector>());
          })
          .field("m_name", &TutorialOverlay::m_name)
          .field("m_offset", &TutorialOverlay::m_offset)
          .field("m_sprite", &TutorialOverlay::m_sprite)
          .field("m_active", &TutorialOverlay::m_active)
          .method("show", [](TutorialOverlay& c, const rt::Args&) { c.show({}); })
          .method("hide", [](TutorialOverlay& c, const rt::Args&) { c.hide({}); })
          .build();
  return info;
}

const rt::TypeInfo& TutorialOverlay::type_info() const {
  return classInfo();
}

}  // namespace components
