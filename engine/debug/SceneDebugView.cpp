/*
 * Builds the "Scenes" console view's text and keeps it in one Text entity. get_list walks each
 * weakly listed scene, then each of its members through list_entity, which recurses into children
 * and threads the growing text through every call. create makes the hidden Text, and refresh
 * replaces its text with a fresh get_list. process refreshes only after a listed scene has raised
 * its change flag. remove_scene, toggle_ids and show refresh at once; add_scene does not.
 */
#include "engine/debug/SceneDebugView.h"

#include <algorithm>

#include "engine/debug/DebugContext.h"
#include "engine/debug/ConsoleList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Components.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/visuals/Text.h"
#include "renderer/core/Batcher.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/math/Color.h"
#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

namespace vesk::debug {

SceneDebugView::SceneDebugView() {
  set_name("Scenes");
}

void SceneDebugView::add_scene(const std::shared_ptr<Scene>& scene) {
  if (scene) scenes.push_back(scene);
}

bool SceneDebugView::remove_scene(const std::shared_ptr<Scene>& scene) {
  // Compares by owner, so a listing matches the scene it was made from without locking every weak
  // pointer.
  auto found = std::find_if(scenes.begin(), scenes.end(), [&scene](const std::weak_ptr<Scene>& s) {
    return !s.owner_before(scene) && !scene.owner_before(s);
  });
  // A null scene never counts as removed.
  const bool removed = scene && found != scenes.end();
  if (removed) scenes.erase(found);
  // Also drops every listing whose scene has been freed, so any call prunes the list.
  std::erase_if(scenes, [](const std::weak_ptr<Scene>& s) { return s.expired(); });
  // Refreshes even when nothing matched, so the pruned list is shown.
  refresh();
  return removed;
}

void SceneDebugView::toggle_ids() {
  hide_ids = !hide_ids;
  refresh();
}

std::string SceneDebugView::tabs(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "    ";
  return out;
}

std::string SceneDebugView::list_entity(const std::string& list, const std::shared_ptr<Entity>& e,
                                        int depth) {
  if (!e) return list;
  // Members, at depth 1, get four spaces and no marker. Deeper entities get tabs(depth) and "> ".
  // A member's child is at depth 3, so it is indented 12 spaces before "> ".
  std::string out = list + (depth == 1 ? "    " : tabs(depth) + "> ");
  if (!hide_ids) out += e->get_id();
  const auto components = e->get_components();
  // Line form: optional id, then " name > <child count> • <component count> ", then "/ inactive"
  // for an inactive entity. When the component list is null the count is 0.
  out += " " + e->get_name() + " > " + std::to_string(e->children.size()) + " \u2022 " +
         std::to_string(components ? components->size() : 0) + " " +
         (e->get_active() ? "" : "/ inactive") + "\n";
  if (components) {
    // Walks a copy of the component keys and skips any key whose lookup returns nothing. Each
    // component sits one level below its entity, 8 spaces for a member.
    for (const auto& key : std::vector<std::string>(components->_keys)) {
      auto c = components->get(key);
      if (!c) continue;
      out += tabs(depth + 1) + "\u2022" + (hide_ids ? "" : " " + c->id) + " " + c->name + "\n";
    }
  }
  const auto children = e->children;
  // Children go two levels down, and each call appends to the text returned by the one before it.
  for (const auto& child : children) out = list_entity(out, child, depth + 2);
  return out;
}

std::string SceneDebugView::get_list() {
  std::string text;
  for (const auto& listed : scenes) {
    auto scene = listed.lock();
    // A freed scene is skipped here but stays listed until remove_scene prunes it.
    if (!scene) continue;
    if (!hide_ids) text += scene->get_id() + " ";
    // The count in parentheses is the scene's get_length.
    text += scene->get_name() + " ( " + std::to_string(scene->get_length()) + " )\n";
    // Members in the order they joined, the order every walk over a scene takes.
    const auto members = scene->_members;
    for (const auto& entity : members) text = list_entity(text, entity, 1);
  }
  return text;
}

void SceneDebugView::refresh() {
  // Before create there is no Text, so refresh does nothing.
  if (items_list) items_list->set_text(get_list());
}

void SceneDebugView::process() {
  if (!visible) return;
  bool changed = false;
  for (const auto& listed : scenes) {
    // Clears every set flag in one pass, without stopping at the first. Several scenes changing in
    // one update cause a single refresh.
    if (auto s = listed.lock(); s && s->_has_changed) {
      s->_has_changed = false;
      changed = true;
    }
  }
  if (changed) refresh();
}

void SceneDebugView::onkeydown(const std::shared_ptr<KeyEvent>& e) {
  // The 2 key toggles ids only while the view is visible; toggle_ids refreshes at once.
  if (e && e->keycode == key_2 && visible) toggle_ids();
}

void SceneDebugView::onmousewheel(const std::shared_ptr<MouseEvent>& e) {
  // Scrolls the list by the wheel's y, or by 0 when there is no event.
  if (items_list) wheel_scroll(*items_list, margin, e ? e->y : 0);
}

void SceneDebugView::onwindowsized(const rt::RecordPtr&) {
  resize();
}

void SceneDebugView::resize() {
  auto clip = list_clip_rect(margin);
  if (!items_list) return;
  auto p = console_padding();
  // With margin 32 the list sits 32 pixels right of the console padding and 48 pixels below it.
  items_list->set_pos(calvane::Vector::create(p->x + margin, p->y + 1.5 * margin));
  items_list->set_clip_rect(clip);
}

void SceneDebugView::create() {
  // The Text starts hidden, is kept out of any scene ("no_scene") and draws through the debug
  // batcher at depth 999.3. show makes it visible.
  items_list = Entity::create<Text>(rt::Record::make({{"depth", 999.3},
                                                      {"no_scene", true},
                                                      {"color", rgb(0xf6007b)},
                                                      {"pos", calvane::Vector::create()},
                                                      {"font", default_font()},
                                                      {"text", get_list()},
                                                      {"point_size", font_size},
                                                      {"batcher", debug_batcher()},
                                                      {"visible", false}}));
  resize();
}

void SceneDebugView::show() {
  DebugView::show();
  // Rebuilds the text before showing, so changes made while hidden appear. process skips its
  // checks while the view is hidden.
  refresh();
  if (items_list) items_list->set_visible(true);
}

void SceneDebugView::hide() {
  DebugView::hide();
  if (items_list) items_list->set_visible(false);
}

const rt::TypeInfo& SceneDebugView::type_table() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<SceneDebugView>("vesk.debug.SceneDebugView", &DebugView::type_table())
          .factory([](const rt::Args&) { return std::make_shared<SceneDebugView>(); })
          .field("items_list", &SceneDebugView::items_list)
          .field("margin", &SceneDebugView::margin)
          .field("font_size", &SceneDebugView::font_size)
          .field("hide_ids", &SceneDebugView::hide_ids)
          .method("add_scene",
                  [](SceneDebugView& v, const rt::Args& a) {
                    v.add_scene(rt::Convert<std::shared_ptr<Scene>>::from(rt::arg(a, 0)));
                  })
          .method("remove_scene",
                  [](SceneDebugView& v, const rt::Args& a) {
                    return rt::Value(
                        v.remove_scene(rt::Convert<std::shared_ptr<Scene>>::from(rt::arg(a, 0))));
                  })
          .method("toggle_ids", [](SceneDebugView& v, const rt::Args&) { v.toggle_ids(); })
          .method("tabs",
                  [](SceneDebugView& v, const rt::Args& a) {
                    return rt::Value(v.tabs(rt::Convert<int>::from(rt::arg(a, 0))));
                  })
          .method("list_entity",
                  [](SceneDebugView& v, const rt::Args& a) {
                    // A missing or null depth argument becomes 1, the same default as the C++
                    // method.
                    rt::Value depth = rt::arg(a, 2);
                    return rt::Value(
                        v.list_entity(rt::Convert<std::string>::from(rt::arg(a, 0)),
                                      rt::Convert<std::shared_ptr<Entity>>::from(rt::arg(a, 1)),
                                      depth.is_null() ? 1 : rt::Convert<int>::from(depth)));
                  })
          .method("get_list",
                  [](SceneDebugView& v, const rt::Args&) { return rt::Value(v.get_list()); })
          .method("resize", [](SceneDebugView& v, const rt::Args&) { v.resize(); })
          .listed({"items_list", "margin", "font_size", "scenes", "hide_ids"})
          .build();
  return info;
}

const rt::TypeInfo& SceneDebugView::type_info() const {
  return type_table();
}

}  // namespace vesk::debug
