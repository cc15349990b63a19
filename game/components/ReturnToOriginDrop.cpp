/*
 * Implements the return-to-origin drop target. init binds onDrop to the entity's mouse-drop event,
 * and onDrop works out what the dragged entity was and hands it to one of the onDrop handlers. An
 * object with an ObjectIdentifier is dispatched by its ID through a fixed table. A letter tray or
 * a journalist's folder gives up an article, which then takes the paper route. The handlers find
 * everything else by scene entity name ("article_folder", "deskmat", "paper_<n>" and so on), and
 * most missing pieces end a handler early.
 */
#include "game/components/ReturnToOriginDrop.h"

#include <stdexcept>

#include "engine/core/Vesk.h"
#include "engine/scene/Scene.h"
#include "engine/visuals/Visual.h"
#include "game/components/DropParties.h"
#include "game/components/Listen.h"
#include "game/components/Lookup.h"
#include "game/components/ObjectIdentifier.h"
#include "game/model/JournalistManager.h"
#include "game/utility/EntityEvents.h"
#include "game/utility/GameEvents.h"
#include "game/utility/MouseEventHandler.h"
#include "runtime/Reflect.h"

namespace components {

namespace {

using EntityPtr = ReturnToOriginDrop::EntityPtr;
using Handler = void (ReturnToOriginDrop::*)(const EntityPtr&, const EntityPtr&);

// One ID-to-handler pairing. The handler is a member pointer, called on the component that
// received the drop.
struct DropRow {
  const char* id;
  Handler handler;
};

// IDs are matched by exact string and the first matching row wins. All six letter kinds share
// onDropLetter. An ID found in no row makes onDrop do nothing.
const DropRow DROP_ROWS[] = {
    {"paper", &ReturnToOriginDrop::onDropPaper},
    {"handbook", &ReturnToOriginDrop::onDropHandbook},
    {"report", &ReturnToOriginDrop::onDropReport},
    {"checkbook", &ReturnToOriginDrop::onDropCheckbook},
    {"layout_page", &ReturnToOriginDrop::onDropLayoutPage},
    {"employees", &ReturnToOriginDrop::onDropEmployees},
    {"letter", &ReturnToOriginDrop::onDropLetter},
    {"letter_propaganda", &ReturnToOriginDrop::onDropLetter},
    {"letter_loyalist", &ReturnToOriginDrop::onDropLetter},
    {"letter_rebel", &ReturnToOriginDrop::onDropLetter},
    {"letter_industry", &ReturnToOriginDrop::onDropLetter},
    {"letter_note", &ReturnToOriginDrop::onDropLetter},
    {"paper_page", &ReturnToOriginDrop::onDropPaperPage},
};

// The component of that name on the entity, if it offers the interface. Absence is an answer
// here, not a fault: a dragged object carries one of several possible components.
template <typename T>
std::shared_ptr<T> offered(const EntityPtr& entity, const std::string& name) {
  // A null entity yields null without a lookup.
  return entity ? std::dynamic_pointer_cast<T>(entity->get(name)) : nullptr;
}

void setVisible(const EntityPtr& entity, bool visible) {
  // Entities that are not visuals keep their visibility.
  if (auto visual = std::dynamic_pointer_cast<vesk::Visual>(entity)) visual->set_visible(visible);
}

// Brings a fixed desk object back where it was.
void reappear(const std::string& name) {
  auto entity = sceneEntity(name);
  if (!entity) return;
  // The entity is activated and made visible before SHOW is fired, so SHOW listeners on it, such
  // as a ShowHideAudioPlayer, react to an object that is already back.
  entity->set_active(true);
  setVisible(entity, true);
  utility::fire(entity, GameEvents::SHOW);
}

}  // namespace

ReturnToOriginDrop::ReturnToOriginDrop() : vesk::Component(rt::Record::make({{"name", NAME}})) {}

void ReturnToOriginDrop::init() {
  listen(*this, GameEvents::MOUSE_DROP, &ReturnToOriginDrop::onDrop);
}

std::shared_ptr<ArticleFolder> ReturnToOriginDrop::findArticleFolder() {
  auto scene = vesk::Vesk::scene;
  // With no scene, or on a screen lacking the entity, the result is null with no report. Only an
  // entity missing its folder component is reported, and only once.
  auto entity = scene ? scene->get("article_folder") : nullptr;
  if (!entity) return nullptr;
  auto folder = std::dynamic_pointer_cast<ArticleFolder>(entity->get("ArticleDeskFolder"));
  if (!folder) utility::reportOnce("entity \"article_folder\" has no article folder");
  return folder;
}

void ReturnToOriginDrop::onDrop(const rt::Value& data) {
  EntityPtr from = MouseEventHandler::PackageFrom(data);
  EntityPtr to = MouseEventHandler::PackageTo(data);
  if (!from) return;

  // Order matters: an identified object is handled by its ID alone and is never tried as a tray or
  // a folder, even if it also carries one of those.
  if (auto identifier = offered<ObjectIdentifier>(from, ObjectIdentifier::NAME)) {
    const std::string id = identifier->get_ID();
    for (const DropRow& row : DROP_ROWS)
      if (id == row.id) return (this->*row.handler)(from, to);
    return;
  }

  if (auto tray = offered<LetterTrayQueue>(from, "LetterTray")) {
    // An empty tray gives nothing and leaves the drag cursor as it is.
    if (tray->isEmpty()) return;
    onDropPaper(tray->pop(), to);
    fireOn(GameEvents::CURSOR_ENTITY, GameEvents::CURSOR_HIDE);
    return;
  }

  if (auto folder = offered<JournalistArticleFolder>(from, "JournalistFolder")) {
    if (!folder->get_hasArticle()) return;
    auto journalist = JournalistManager::Get(folder->getJournalistID());
    if (!journalist) {
      utility::reportOnce("journalist folder " + std::to_string(folder->getJournalistID()) +
                          " has no journalist");
      return;
    }
    // Found before anything changes: a folder whose article cannot be found keeps it.
    auto article = sceneEntity("paper_" + std::to_string(journalist->get_articleIndex() + 1));
    // The paper names are one-based: article index 0 is "paper_1". If that entity is missing, the
    // folder keeps its article and nothing has been changed.
    if (!article) return;
    onDropPaper(article, to);
    fireOn(GameEvents::CURSOR_ENTITY, GameEvents::CURSOR_HIDE);
    utility::fire(from, GameEvents::ON_TAKE);
    // The flag is cleared last, after the article went back and ON_TAKE was fired on the folder.
    folder->set_hasArticle(false);
  }
}

void ReturnToOriginDrop::onDropPaper(const EntityPtr& from, const EntityPtr&) {
  if (!from) return;
  EntityPtr article = from;
  // The opened article on the desk is a reading view; what returns is the article it shows.
  if (from->name == "article") {
    // The desk mat's last article index is used without the +1: index 3 means "paper_3".
    auto mat = sceneComponent<ArticleDeskMat>("deskmat", "DeskMat");
    if (!mat) return;
    article = sceneEntity("paper_" + std::to_string(mat->get_LastArticleIndex()));
    if (!article) return;
  }
  // With a folder, the folder takes the article back and nothing else is done here. Without one,
  // the article gets SHOW and is then made visible and active in place.
  if (auto folder = findArticleFolder()) return folder->returnArticle(article);
  utility::fire(article, GameEvents::SHOW);
  setVisible(article, true);
  article->set_active(true);
}

void ReturnToOriginDrop::onDropLetter(const EntityPtr& from, const EntityPtr&) {
  if (!from) return;
  // A dragged letter may be the small form itself, whose name contains ":small", or the full
  // letter, whose small form is the entity of the same name with ":small" appended. For example,
  // "X" looks up "X:small".
  EntityPtr small =
      from->name.find(":small") != std::string::npos ? from : sceneEntity(from->name + ":small");
  // The small entity is also passed as the event's data.
  utility::fire(small, GameEvents::SHOW, rt::Value(small));
}

void ReturnToOriginDrop::onDropLayoutPage(const EntityPtr& from, const EntityPtr&) {
  utility::fire(from, GameEvents::SHOW);
}

void ReturnToOriginDrop::onDropPaperPage(const EntityPtr&, const EntityPtr& to) {
  auto layout = sceneComponent<LayoutPages>("layout_paper_picked_up", "LayoutPaper");
  if (!layout) return;
  // currentPage is one-based here: page 1 reads slot 0 of the page list.
  const int index = layout->pageArticleIndex(layout->get_currentPage() - 1);
  const std::string smallName = "article_small_" + std::to_string(index);
  auto scene = vesk::Vesk::scene;
  EntityPtr small = scene ? scene->get(smallName) : nullptr;
  // Found before the page is cleared, so a missing miniature costs the page nothing.
  if (!small) throw std::runtime_error("Could not find " + smallName);
  // The page is cleared only after its miniature was found. The miniature is then shown through
  // the layout-page path.
  layout->clearCurrentPageData();
  onDropLayoutPage(small, to);
}

// Each fixed desk object reappears under its own entity name, so renaming one in the scene needs
// the matching string here.
void ReturnToOriginDrop::onDropHandbook(const EntityPtr&, const EntityPtr&) {
  reappear("handbook");
}
void ReturnToOriginDrop::onDropReport(const EntityPtr&, const EntityPtr&) {
  reappear("report");
}
void ReturnToOriginDrop::onDropCheckbook(const EntityPtr&, const EntityPtr&) {
  reappear("checkbook");
}
void ReturnToOriginDrop::onDropEmployees(const EntityPtr&, const EntityPtr&) {
  reappear("employees");
}
void ReturnToOriginDrop::onDropLayoutPaper(const EntityPtr&, const EntityPtr&) {
  reappear("layout_paper");
}

const rt::TypeInfo& ReturnToOriginDrop::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<ReturnToOriginDrop>("components.ReturnToOriginDrop",
                                          &vesk::Component::type_table())
          .factory([](const rt::Args&) { return std::make_shared<ReturnToOriginDrop>(); })
          .method("onDrop",
                  [](ReturnToOriginDrop& c, const rt::Args& a) { c.onDrop(rt::arg(a, 0)); })
          .build();
  return info;
}

const rt::TypeInfo& ReturnToOriginDrop::type_info() const {
  return classInfo();
}

}  // namespace components
