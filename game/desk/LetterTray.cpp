/*
 * Keeps dropped article papers on a stack and shows the tray as full or empty to match. push and
 * pop change m_paperQueue and swap the sprite's uv between two frames cached in onadded, so the
 * picture changes only after onadded has run. A drop is passed to dispatchDrop from
 * DeskDropTarget. Papers, and the current layout page's article, land on the stack; other desk
 * objects are handed to a ReturnToOriginDrop.
 */
#include "game/desk/LetterTray.h"

#include "engine/core/Audio.h"
#include "engine/core/Vesk.h"
#include "engine/resources/TexturePackerData.h"
#include "engine/scene/Entity.h"
#include "engine/visuals/Sprite.h"
#include "game/components/Listen.h"
#include "game/components/Lookup.h"
#include "game/components/ReturnToOriginDrop.h"
#include "game/desk/DeskPack.h"
#include "game/model/ParcelManager.h"
#include "game/utility/GameEvents.h"
#include "game/utility/Sounds.h"
#include "renderer/math/Rectangle.h"
#include "runtime/Reflect.h"

namespace components::desk {

namespace {

// No sound is played when the engine has no audio.
void playSound(const std::string& name) {
  if (vesk::Vesk::audio) vesk::Vesk::audio->play(name);
}

}  // namespace

LetterTray::LetterTray()
    : vesk::Component(rt::Record::make({{"name", NAME}})),
      m_putBack(std::make_shared<components::ReturnToOriginDrop>()) {}

void LetterTray::onadded() {
  auto pack = ParcelManager::findTexturePackerBundle(DESK_PACK);
  // Caches both uv rectangles; until they are set, showFrame does nothing.
  m_fullUv = deskFrame(pack, "letter_tray")->uv;
  m_emptyUv = deskFrame(pack, "letter_tray_empty")->uv;
}

void LetterTray::init() {
  listen(*this, GameEvents::MOUSE_DRAG, &LetterTray::onDrag);
  listen(*this, GameEvents::MOUSE_DROP, &LetterTray::onDrop);
}

void LetterTray::showFrame(const std::shared_ptr<calvane::Rectangle>& uv) {
  auto sprite = std::dynamic_pointer_cast<vesk::Sprite>(get_entity());
  // Gives the sprite a copy of the cached rectangle, never the cached one itself. Nothing happens
  // when the entity is not a Sprite.
  if (sprite && uv) sprite->set_uv(uv->clone());
}

void LetterTray::push(const EntityPtr& paper) {
  // Every push plays "paper-sound" and shows the full tray, even when the tray was already full.
  playSound("paper-sound");
  m_paperQueue.push_back(paper);
  showFrame(m_fullUv);
}

LetterTray::EntityPtr LetterTray::pop() {
  EntityPtr top;
  if (!m_paperQueue.empty()) {
    top = m_paperQueue.back();
    m_paperQueue.pop_back();
  }
  // The empty frame is set whenever the stack ends up empty. That includes a pop on an already
  // empty stack, which returns null.
  if (m_paperQueue.empty()) showFrame(m_emptyUv);
  return top;
}

bool LetterTray::isEmpty() {
  return m_paperQueue.empty();
}

void LetterTray::onDrag(const rt::Value&) {
  // Dragging an empty tray gives no paper cursor and no sound.
  if (isEmpty()) return;
  fireOn(GameEvents::CURSOR_ENTITY, GameEvents::CURSOR_PAPER);
  playSound("paper-sound_2");
}

void LetterTray::onDrop(const rt::Value& event) {
  const DropResult result = dispatchDrop(event);
  // Only a drop identified as "paper" plays the denied-articles sound; any other result is silent
  // here.
  if (result.kind == DropKind::Identified && result.id == "paper")
    Sounds::Play(Sounds::PUT_ARTICLE_IN_DENIED_ARTICLES);
}

void LetterTray::onDropPaper(const EntityPtr& paper, const EntityPtr&) {
  // The open article view stands for its own paper; a view whose paper is gone stacks nothing.
  if (auto own = components::paperOfDropped(paper)) push(own);
}

void LetterTray::onDropLayoutPage(const EntityPtr&, const EntityPtr& to) {
  // The layout page's article goes through onDropPaper, so it is resolved and stacked the same way
  // as a paper. Nothing happens when takeCurrentLayoutPageArticle returns none.
  if (auto paper = components::takeCurrentLayoutPageArticle()) onDropPaper(paper, to);
}

void LetterTray::onDropLetter(const EntityPtr& letter, const EntityPtr& to) {
  // Every object that is not a paper is passed whole to m_putBack, and the tray adds nothing of
  // its own.
  m_putBack->onDropLetter(letter, to);
}
void LetterTray::onDropHandbook(const EntityPtr& from, const EntityPtr& to) {
  m_putBack->onDropHandbook(from, to);
}
void LetterTray::onDropReport(const EntityPtr& from, const EntityPtr& to) {
  m_putBack->onDropReport(from, to);
}
void LetterTray::onDropCheckbook(const EntityPtr& from, const EntityPtr& to) {
  m_putBack->onDropCheckbook(from, to);
}
void LetterTray::onDropLayoutPaper(const EntityPtr& from, const EntityPtr& to) {
  m_putBack->onDropLayoutPaper(from, to);
}
void LetterTray::onDropEmployees(const EntityPtr& from, const EntityPtr& to) {
  m_putBack->onDropEmployees(from, to);
}

const rt::TypeInfo& LetterTray::classInfo() {
  // The runtime can call push, pop, isEmpty, onDrag and onDrop; push reads its entity from
  // argument 0.
  static const rt::TypeInfo info =
      rt::TypeBuilder<LetterTray>("components.desk.LetterTray", &vesk::Component::type_table())
          .factory([](const rt::Args&) { return std::make_shared<LetterTray>(); })
          .method("isEmpty", [](LetterTray& c, const rt::Args&) { return c.isEmpty(); })
          .method("pop", [](LetterTray& c, const rt::Args&) { return rt::Value(c.pop()); })
          .method("push",
                  [](LetterTray& c, const rt::Args& a) {
                    c.push(rt::arg(a, 0).object_as<vesk::Entity>());
                  })
          .method("onDrag", [](LetterTray& c, const rt::Args& a) { c.onDrag(rt::arg(a, 0)); })
          .method("onDrop", [](LetterTray& c, const rt::Args& a) { c.onDrop(rt::arg(a, 0)); })
          .build();
  return info;
}

const rt::TypeInfo& LetterTray::type_info() const {
  return classInfo();
}

}  // namespace components::desk
