/*
 * Opens whatever is let go over the desk mat. dispatchDrop, from the drop-target base whose
 * handlers this class overrides, passes the drop to the handler for the dropped thing. That
 * handler looks up its view entity in the scene by name and shows it. It then calls disableAllBut,
 * which fires INACTIVATE on every other entity so only that view takes input. An article paper
 * also fills the article view with the week's record for the paper's number, remembers that number
 * in m_lastArticleIndex and closes the article folder if it is open.
 */
#include "game/desk/DeskMat.h"

#include <charconv>
#include <optional>

#include "engine/scene/Entity.h"
#include "engine/visuals/Visual.h"
#include "game/components/Listen.h"
#include "game/components/Lookup.h"
#include "game/desk/SceneBroadcast.h"
#include "game/model/ArticleManager.h"
#include "game/utility/EntityEvents.h"
#include "game/utility/GameEvents.h"
#include "game/utility/Sounds.h"
#include "runtime/Reflect.h"

namespace components::desk {

namespace {

// The number after the first "_" of a paper's name ("paper_3" gives 3); nothing when there
// is no "_" or no whole decimal number after it.
std::optional<int> paperNumber(const std::string& name) {
  const auto first = name.find('_');
  if (first == std::string::npos) return std::nullopt;
  const auto end = name.find('_', first + 1);
  // For "paper_12_b", first is 5 and end is 8, so the length 8-5-1 takes "12". With no second "_",
  // npos as the length takes the rest of the name.
  const std::string part = name.substr(first + 1, end == std::string::npos ? end : end - first - 1);
  int value = 0;
  const auto [rest, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  // A leftover character ("3a") is rejected, as is an empty part ("paper_" or "paper__2").
  if (error != std::errc() || rest != part.data() + part.size() || part.empty())
    return std::nullopt;
  return value;
}

// Fires SHOW, then lets the view take input and draws it when it is a Visual.
void showActive(const DeskMat::EntityPtr& view) {
  utility::fire(view, GameEvents::SHOW);
  view->set_active(true);
  if (auto visual = std::dynamic_pointer_cast<vesk::Visual>(view)) visual->set_visible(true);
}

}  // namespace

DeskMat::DeskMat() : vesk::Component(rt::Record::make({{"name", NAME}})) {}

void DeskMat::init() {
  // Drops over the mat arrive through MOUSE_DROP and go to onDrop.
  listen(*this, GameEvents::MOUSE_DROP, &DeskMat::onDrop);
  // Reset on each init, so LastArticleIndex reads -1 until a paper opens.
  m_lastArticleIndex = -1;
}

int DeskMat::get_LastArticleIndex() {
  return m_lastArticleIndex;
}

void DeskMat::onDrop(const rt::Value& event) {
  // The desk sound plays only when the drop was identified as a paper, not for books, letters or
  // the layout page.
  const DropResult result = dispatchDrop(event);
  if (result.kind == DropKind::Identified && result.id == "paper")
    Sounds::Play(Sounds::PUT_ARTICLE_ON_DESK);
}

void DeskMat::onDropPaper(const EntityPtr& paper, const EntityPtr&) {
  if (!paper) return;
  auto article = sceneEntity("article");
  if (!article) return;
  // "paper_4" opens article 4. A paper whose name gives no number reopens the last article opened,
  // which is -1 before any.
  const int index = paperNumber(paper->name).value_or(m_lastArticleIndex);
  auto record = ArticleManager::getActiveArticleDataByIndex(index);
  // Opening the view on no article would show an empty sheet that can never be scored.
  if (!record) {
    // Reported once, so repeated drops of the same paper do not flood the log.
    utility::reportOnce("the week has no article " + std::to_string(index) + " to open");
    return;
  }
  // Recorded only once a record exists, so a failed drop leaves the previous index.
  m_lastArticleIndex = index;
  // SHOW goes before FILL_ARTICLE, so the view is prepared before the record is written into it.
  utility::fire(article, GameEvents::SHOW);
  utility::fire(article, GameEvents::FILL_ARTICLE, rt::Value(record));
  article->set_active(true);
  if (auto visual = std::dynamic_pointer_cast<vesk::Visual>(article)) visual->set_visible(true);
  // Everything else stops taking input until the article view hands it back.
  disableAllBut(article);
  auto folder = sceneComponent<components::ArticleFolder>("article_folder", "ArticleDeskFolder");
  // An open article folder would otherwise stay open under the view.
  if (folder && folder->isOpen()) folder->closeFolder();
}

void DeskMat::onDropLayoutPage(const EntityPtr&, const EntityPtr& to) {
  // Takes the layout page's current article paper; nothing happens when there is none.
  auto paper = components::takeCurrentLayoutPageArticle();
  if (!paper) return;
  onDropPaper(paper, to);
  // The layout paper's view stays the one that takes input.
  if (auto layout = sceneEntity("layout_paper_picked_up")) disableAllBut(layout);
}

void DeskMat::onDropLetter(const EntityPtr& letter, const EntityPtr&) {
  if (!letter) return;
  // A letter named "sheet:2" opens the entity "sheet". A name with no ":" gives npos to substr,
  // and the whole name is used.
  auto sheet = sceneEntity(letter->name.substr(0, letter->name.find(':')));
  if (!sheet) return;
  utility::fire(sheet, GameEvents::SHOW);
  disableAllBut(sheet);
}

// Shared by the book, layout paper and staff handlers; a view missing from the scene makes the
// drop do nothing.
void DeskMat::openView(const std::string& viewName) {
  auto view = sceneEntity(viewName);
  if (!view) return;
  showActive(view);
  disableAllBut(view);
}

void DeskMat::onDropHandbook(const EntityPtr&, const EntityPtr&) {
  openView("handbook_picked_up");
}
void DeskMat::onDropReport(const EntityPtr&, const EntityPtr&) {
  openView("reportbook_picked_up");
}
void DeskMat::onDropCheckbook(const EntityPtr&, const EntityPtr&) {
  openView("checkbook_picked_up");
}
void DeskMat::onDropLayoutPaper(const EntityPtr&, const EntityPtr&) {
  openView("layout_paper_picked_up");
}
void DeskMat::onDropEmployees(const EntityPtr&, const EntityPtr&) {
  openView("employees_picked_up");
}

// The event reaches the mat's own entity too, as the header notes.
void DeskMat::disableAllBut(const EntityPtr& entity) {
  fireOnEveryEntity(GameEvents::INACTIVATE, entity);
}

// Registers a factory, the index field, a read-only LastArticleIndex property (no setter) and
// onDrop, which the reflection table can then call by name with the event as argument 0.
const rt::TypeInfo& DeskMat::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<DeskMat>("components.desk.DeskMat", &vesk::Component::type_table())
          .factory([](const rt::Args&) { return std::make_shared<DeskMat>(); })
          .field("m_lastArticleIndex", &DeskMat::m_lastArticleIndex, false)
          .property("LastArticleIndex", &DeskMat::get_LastArticleIndex, nullptr)
          .method("onDrop", [](DeskMat& c, const rt::Args& a) { c.onDrop(rt::arg(a, 0)); })
          .build();
  return info;
}

const rt::TypeInfo& DeskMat::type_info() const {
  return classInfo();
}

}  // namespace components::desk
