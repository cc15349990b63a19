#pragma once
// A named container of entities. It drives its entities through their lifecycle (initialise
// when the engine becomes ready, or at the start of the next frame for late arrivals; reset;
// update every frame), re-emits the engine core's render, input and window events on its own
// emitter for the entities that listen, and finds entities by name or name prefix.
//
// Every member is kept and walked, in the order it joined; `entities` maps a name to the
// member that took it last. Two members may share a name (the second is logged): `get` finds
// the newer, and removing either leaves the other in place.
//
// Made by `Scene::create(name)`, which connects the scene to the engine core's emitter (held
// handlers: a freed scene is never called) and initialises it at once when the core is ready.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/scene/Entity.h"

namespace vesk {

// The engine events a scene re-emits, each through the scene operation of the same name.
#define VESK_SCENE_INPUT_EVENTS(X) \
  X(keydown)                       \
  X(keyup)                         \
  X(textinput)                     \
  X(mousedown)                     \
  X(mousewheel)                    \
  X(mouseup)                       \
  X(mousemove)                     \
  X(touchdown)                     \
  X(touchup)                       \
  X(touchmove)                     \
  X(gamepadaxis)                   \
  X(gamepadup)                     \
  X(gamepaddown)                   \
  X(gamepaddevice)                 \
  X(windowmoved)                   \
  X(windowresized)                 \
  X(windowsized)                   \
  X(windowminimized)               \
  X(windowrestored)                \
  X(inputdown)                     \
  X(inputup)

class Scene : public Objects {
 public:
  // No name gives "untitled scene".
  static std::shared_ptr<Scene> create(std::optional<std::string> name = std::nullopt);
  explicit Scene(const std::string& name);
  ~Scene() override;

  std::unordered_map<std::string, EntityPtr> entities;
  bool inited = false;
  bool started = false;
  std::vector<EntityPtr> _delayed_init_entities;
  std::vector<EntityPtr> _delayed_reset_entities;
  bool _has_changed = false;
  // The number of members.
  int32_t entity_count = 0;
  // Every member, in the order it joined.
  std::vector<EntityPtr> _members;

  // Logs that `name` is already taken by another member.
  virtual void handle_duplicate_warning(const std::string& name);
  // Raise std::invalid_argument for a null entity, before anything changes.
  virtual void add(const EntityPtr& entity);
  virtual bool remove(const EntityPtr& entity);
  virtual EntityPtr get(const std::string& name);
  virtual void empty();
  virtual std::vector<EntityPtr>& get_named_like(const std::string& fragment,
                                                 std::vector<EntityPtr>& into);
  virtual void render(const rt::Value& payload = {});
  virtual void prerender(const rt::Value& payload = {});
  virtual void postrender(const rt::Value& payload = {});
#define VESK_DECLARE_SCENE_EVENT(name) virtual void name(const rt::Value& e);
  VESK_SCENE_INPUT_EVENTS(VESK_DECLARE_SCENE_EVENT)
#undef VESK_DECLARE_SCENE_EVENT
  virtual void _destroy(const rt::Value& payload = {});
  virtual void destroy();
  virtual bool _do_init();
  virtual void init(const rt::Value& payload = {});
  virtual void reset();
  virtual void update(double dt);
  virtual void handle_delayed_additions();
  virtual int32_t get_length() const;

  virtual std::string toString() const;

  // Re-keys a member whose name changes.
  void _rename(const Entity* entity, const std::string& old_name, const std::string& new_name);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();

 private:
  void connect_core();
  void disconnect_core();
  bool is_member(const Entity* entity) const;
  // The members present now, each held for the walk; those that left meanwhile are skipped
  // by the walkers.
  std::vector<EntityPtr> snapshot() const {
    return _members;
  }
  // An update's walk over the members as they were when it began. It reads `_members` in
  // place, holding nothing, until the first add or remove during it, which first copies the
  // members into `taken` for it: a frame where nobody joins or leaves copies no reference.
  struct Walk {
    std::vector<EntityPtr> taken;
    bool copied = false;
  };
  // Called before `_members` changes: every walk in progress keeps the members it began with.
  void keep_walks();
  std::vector<Walk*> _walks;
  bool _connected = false;
  // The name each member was put in `entities` under, and how many members stand under each
  // name: a member that leaves or is renamed looks for another holder of its name among the
  // members only when one stands under it, instead of reading every member's name each time.
  std::unordered_map<const Entity*, std::string> _member_names;
  std::unordered_map<std::string, uint32_t> _name_holders;
  void hold_name(const std::string& name);
  void drop_name(const std::string& name);
};

}  // namespace vesk
