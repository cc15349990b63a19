/*
 * Fills the runtime's class registry with the engine layer's tables so that engine types can be
 * looked up and built by name. The tween, utility and debug layers register their own tables
 * first. Each core service, input event, scene type and visual type then adds its table to the one
 * registry instance.
 */
#include "engine/RegisterTypes.h"

#include "engine/components/SpriteAnimation.h"
#include "engine/core/Audio.h"
#include "engine/core/Core.h"
#include "engine/core/Cursor.h"
#include "engine/core/Debug.h"
#include "engine/core/Emitter.h"
#include "engine/core/Events.h"
#include "engine/core/Game.h"
#include "engine/core/ID.h"
#include "engine/core/IO.h"
#include "engine/core/Input.h"
#include "engine/core/InputEvents.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Physics.h"
#include "engine/core/Screen.h"
#include "engine/core/State.h"
#include "engine/core/States.h"
#include "engine/core/Timer.h"
#include "engine/core/Vesk.h"
#include "engine/debug/RegisterTypes.h"
#include "engine/resources/ParcelProgress.h"
#include "engine/scene/Component.h"
#include "engine/scene/Components.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/tween/RegisterTypes.h"
#include "engine/utils/RegisterTypes.h"
#include "engine/visuals/Camera.h"
#include "engine/visuals/SizeMode.h"
#include "engine/visuals/Draw.h"
#include "engine/visuals/NineSlice.h"
#include "engine/visuals/Sprite.h"
#include "engine/visuals/SpriteAnimationData.h"
#include "engine/visuals/Text.h"
#include "engine/visuals/Visual.h"
#include "runtime/Reflect.h"

namespace vesk {

void register_types() {
  // The sub-layers register themselves through their own register_types functions before any
  // engine table is added here.
  tween::register_types();
  utils::register_types();
  debug::register_types();
  // Holding one reference means every add below goes into the same registry instance.
  auto& registry = rt::ClassRegistry::instance();
  registry.add(Emitter::type_table());
  registry.add(ID::info());
  registry.add(Objects::type_table());
  // Types without a static type_table are reached through a temporary instance. The temporary is
  // built only to call type_info and is destroyed at the end of the statement.
  registry.add(Events().type_info());
  // The empty strings and empty list only satisfy the constructor of this throwaway event object.
  registry.add(EventObject("", "", {}).type_info());
  registry.add(EventConnection("", "", {}).type_info());
  registry.add(Game::type_table());
  registry.add(State::type_table());
  registry.add(States::type_table());
  registry.add(PhysicsEngine::type_table());
  registry.add(Core::type_table());
  registry.add(Log().type_info());
  registry.add(Vesk().type_info());
  // These services take an owner in their constructor. Here they are given nullptr, since the
  // instance only serves to reach its type_info.
  registry.add(Debug(nullptr).type_info());
  registry.add(IO(nullptr).type_info());
  registry.add(Timer(nullptr).type_info());
  registry.add(Audio(nullptr).type_info());
  registry.add(Input(nullptr).type_info());
  registry.add(Physics(nullptr).type_info());
  registry.add(Cursor(nullptr).type_info());
  // Screen has no public constructor in use here, so it is made through its create factory with a
  // null owner and zero sizes.
  registry.add(Screen::create(nullptr, 0, 0)->type_info());
  registry.add(KeyEvent().type_info());
  registry.add(MouseEvent().type_info());
  registry.add(TouchEvent().type_info());
  registry.add(GamepadEvent().type_info());
  registry.add(TextEvent().type_info());
  registry.add(NamedInputEvent().type_info());
  registry.add(InputEvent().type_info());
  registry.add(Component::type_table());
  registry.add(components::Components::type_table());
  registry.add(Entity::type_table());
  registry.add(Scene::type_table());
  registry.add(components::sprite::SpriteAnimationData::type_table());
  // size_mode_info is a free function rather than a class's table, yet it is registered the same
  // way.
  registry.add(size_mode_info());
  registry.add(Camera::type_table());
  registry.add(components::sprite::SpriteAnimation::type_table());
  registry.add(ParcelProgress::type_table());
  registry.add(Draw::type_table());
  registry.add(Visual::type_table());
  registry.add(Sprite::type_table());
  registry.add(NineSlice::type_table());
  registry.add(Text::type_table());
}

}  // namespace vesk
