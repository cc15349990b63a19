/*
 * Builds the folder of the week's articles and runs its opening and closing. The entity itself
 * shows the front cover. A back cover is made as its child, while the tab and two invisible hover
 * areas stand on their own, and one paper per active article is parented to the folder. Each
 * frame, update compares the pointer with the hover areas to open or close the folder. m_open and
 * m_isInTween together let only one open or close start at a time, and opening lays the papers out
 * only once the folder's slide ends. Drops on the folder, its tab or a held paper go through
 * dispatchDrop to the onDrop handlers, which take papers back or send other items on.
 */
#include "game/desk/ArticleDeskFolder.h"

#include <stdexcept>

#include "engine/core/Core.h"
#include "engine/core/Cursor.h"
#include "engine/core/Screen.h"
#include "engine/core/Vesk.h"
#include "engine/resources/TexturePackerData.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Actuate.h"
#include "engine/tween/easing/Easing.h"
#include "engine/visuals/Sprite.h"
#include "engine/visuals/Text.h"
#include "game/components/Listen.h"
#include "game/components/Lookup.h"
#include "game/components/MouseEvents.h"
#include "game/components/ObjectIdentifier.h"
#include "game/components/ReturnToOriginDrop.h"
#include "game/desk/DeskSupport.h"
#include "game/model/ArticleManager.h"
#include "game/utility/BoundsReport.h"
#include "game/utility/DocumentUtils.h"
#include "game/utility/EntityEvents.h"
#include "game/utility/GameEvents.h"
#include "game/utility/MouseEventHandler.h"
#include "game/utility/Resolution.h"
#include "game/utility/Sounds.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

namespace components::desk {

namespace {

using vesk::tween::Actuate;
using EntityPtr = ArticleDeskFolder::EntityPtr;

// Tweens only the y of the shared position vector, so x is kept. Callers may drop the returned
// actuator when they need no completion.
vesk::tween::IGenericActuatorPtr slideY(const calvane::VectorPtr& pos, double duration,
                                        double y) {
  return Actuate::tween(rt::Value(pos), duration, rt::Value(rt::Record::make({{"y", y}})), true);
}

// A null tween runs the continuation at once, so a step chained on a tween that was never made
// still happens.
void whenDone(const vesk::tween::IGenericActuatorPtr& tween, std::function<void()> then) {
  if (!tween) {
    then();
    return;
  }
  tween->onComplete(rt::Value(rt::Function([then = std::move(then)](const rt::Args&) {
    then();
    return rt::Value();
  })));
}

// The screen's bottom edge, as the y of 100% height.
double bottom() { return utility::Resolution::PercentageToPos(0, 100)->y; }

AtlasBundlePtr deskPack() { return requirePack("desk", ArticleDeskFolder::NAME); }

}  // namespace

ArticleDeskFolder::ArticleDeskFolder() : vesk::Component(rt::Record::make({{"name", NAME}})) {}

std::shared_ptr<vesk::Sprite> ArticleDeskFolder::self() const {
  return std::dynamic_pointer_cast<vesk::Sprite>(get_entity());
}

// The folder's top edge sits below the screen's bottom by the back cover's scaled height. The back
// cover hangs upward from about that edge, so when closed it lies just off-screen. With ratio y 2
// and a back height of 100, the folder sits at bottom + 200.
double ArticleDeskFolder::closedY() const {
  return bottom() + utility::Resolution::get_ratio()->y * m_backFolder->size->y;
}

// Throws when the entity is not a sprite, since every later step moves and textures the folder as
// one. Nearest filtering is set on the shared desk texture, so it applies to every sprite drawn
// from the pack.
void ArticleDeskFolder::onadded() {
  auto folder = self();
  if (!folder)
    throw std::runtime_error(std::string(NAME) + ": the entity \"" + get_entity()->name +
                             "\" is not a sprite");
  auto pack = deskPack();
  pack->texture->set_filter_min(calvane::FilterType::nearest);
  pack->texture->set_filter_mag(calvane::FilterType::nearest);
  auto r = utility::Resolution::get_ratio();
  const double depth = folder->depth;

  // The component's own entity becomes the front cover, with a top-left origin, so its pos is its
  // top edge.
  auto front = requireFrame(pack, "folder_front", NAME);
  folder->set_texture(pack->texture);
  folder->set_uv(calvane::Rectangle::create(front->uv->x, front->uv->y, front->uv->w, front->uv->h));
  folder->set_size(calvane::Vector::create(front->size->x, front->size->y));
  folder->set_origin(calvane::Vector::create(0, 0));

  auto back = requireFrame(pack, "folder_back", NAME);
  // The back cover's origin is its bottom edge, placed 2 units down in the folder's space, so it
  // rises from the folder's top. Depth - 2 puts it behind the front. Parenting makes it follow
  // every slide of the folder.
  auto backOptions = rt::Record::make({{"name", "folder_back"},
                                       {"name_unique", true},
                                       {"texture", rt::Value(pack->texture)},
                                       {"centered", false},
                                       {"origin", calvane::Vector::create(0, back->size->y)},
                                       {"pos", calvane::Vector::create(0, 2)},
                                       {"scale", calvane::Vector::create(1, 1)},
                                       {"depth", depth - 2}});
  putFrame(backOptions, back);
  m_backFolder = vesk::Entity::create<vesk::Sprite>(backOptions);
  m_backFolder->add(std::make_shared<components::MouseEvents>());
  m_backFolder->add(std::make_shared<components::ReturnToOriginDrop>());
  m_backFolder->transform->set_parent(folder->transform);
  folder->add(std::make_shared<components::ReturnToOriginDrop>());

  // The tab is not parented. It stands on its own at 40 scaled units above the screen bottom and
  // slides separately, at depth - 3, behind both covers.
  auto tab = requireFrame(pack, "article_folder", NAME);
  auto tabOptions = rt::Record::make({{"name", "folder_small"},
                                      {"name_unique", true},
                                      {"texture", rt::Value(pack->texture)},
                                      {"centered", false},
                                      {"origin", calvane::Vector::create(0, 0)},
                                      {"pos", calvane::Vector::create(0, bottom() - 40 * r->y)},
                                      {"scale", calvane::Vector::create(r->x, r->y)},
                                      {"depth", depth - 3}});
  putFrame(tabOptions, tab);
  m_smallFolder = vesk::Entity::create<vesk::Sprite>(tabOptions);
  m_smallFolder->add(std::make_shared<components::MouseEvents>());
  // Drops on the tab or the back cover are handled as drops on the folder.
  listenOn(m_smallFolder, *this, GameEvents::MOUSE_DROP, &ArticleDeskFolder::onDropArticle);
  listenOn(m_backFolder, *this, GameEvents::MOUSE_DROP, &ArticleDeskFolder::onDropArticle);

  // A transparent 150 x 140 area with its bottom-left corner at the screen's bottom-left corner.
  // When the pointer enters it, a closed folder opens. Its active flag is what INACTIVATE and
  // ACTIVATE switch, and update does nothing while it is off.
  m_folderArea = vesk::Entity::create<vesk::Sprite>(
      rt::Record::make({{"name", "folder_area"},
                        {"centered", false},
                        {"color", calvane::Color::create(1, 1, 1, 0)},
                        {"origin", calvane::Vector::create(0, 140 * r->y)},
                        {"pos", calvane::Vector::create(0, bottom())},
                        {"size", calvane::Vector::create(150 * r->x, 140 * r->y)},
                        {"depth", depth - 2.1}}));
  // The larger area that marks where the open folder still counts as hovered. Leaving it closes
  // the folder. It is hidden until the folder opens, and its height is set again by sizeOpenArea.
  m_folderOpenArea = vesk::Entity::create<vesk::Sprite>(
      rt::Record::make({{"name", "folder_open_area"},
                        {"centered", false},
                        {"color", calvane::Color::create(1, 0, 0, 0)},
                        {"origin", calvane::Vector::create(0, 245 * r->y)},
                        {"pos", calvane::Vector::create(0, bottom())},
                        {"size", calvane::Vector::create(260 * r->x, 245 * r->y)},
                        {"depth", depth - 2}}));
  setShown(m_folderOpenArea, false, false);

  // Papers are made before the folder moves to its closed place, so they are already its children
  // and go down with it.
  createArticles();
  folder->set_pos(calvane::Vector::create(0, closedY()));
  utility::BoundsReport::reportAs("article_folder_area", m_folderArea);
  listen(*this, GameEvents::INACTIVATE, &ArticleDeskFolder::inactivate);
  listen(*this, GameEvents::ACTIVATE, &ArticleDeskFolder::activate);
}

// Setting the origin to the new height keeps the area's bottom pinned to the screen's bottom edge,
// so it grows upward only.
void ArticleDeskFolder::sizeOpenArea(double height) {
  m_folderOpenArea->set_size(calvane::Vector::create(m_folderOpenArea->size->x, height));
  m_folderOpenArea->set_origin(calvane::Vector::create(0, height));
  m_folderOpenArea->set_pos(calvane::Vector::create(0, bottom()));
}

// Throws when the "pagenumber" font is missing. Paper i sits 0.1 deeper than paper i-1, all behind
// the covers.
void ArticleDeskFolder::createArticles() {
  auto pack = deskPack();
  auto frame = requireFrame(pack, "article", NAME);
  auto font = ParcelManager::findFont("pagenumber");
  if (!font) throw std::runtime_error(std::string(NAME) + ": the font \"pagenumber\" is not loaded");
  auto folder = self();
  const auto& week = ArticleManager::getActiveArticleArray();
  for (size_t i = 0; i < week.size(); ++i) {
    auto options = rt::Record::make({{"name", "paper_" + std::to_string(i)},
                                     {"texture", rt::Value(pack->texture)},
                                     {"centered", false},
                                     {"origin", calvane::Vector::create(0, 0)},
                                     {"pos", calvane::Vector::create(ARTICLE_INDENTATION, 0)},
                                     {"scale", calvane::Vector::create(1, 1)},
                                     {"depth", folder->depth - 1 - 0.1 * static_cast<double>(i)}});
    putFrame(options, frame);
    auto paper = vesk::Entity::create<vesk::Sprite>(options);
    const double w = paper->size->x;
    // A missing article, an empty content list or a null first line gives an empty caption rather
    // than a crash.
    const std::string first =
        week[i] && !week[i]->content.empty() && week[i]->content[0] ? week[i]->content[0]->text
                                                                    : std::string();
    vesk::Entity::create<vesk::Text>(rt::Record::make(
        {{"name", "text"},
         {"name_unique", true},
         {"parent", rt::Value(std::static_pointer_cast<vesk::Entity>(paper))},
         {"font", rt::Value(font)},
         {"point_size", 8},
         {"text", utility::DocumentUtils::wrapTextToBounds(
                      first, *calvane::Rectangle::create(0, 0, w - 8, paper->size->y), 8, font)},
         {"align", calvane::TextAlign::center},
         {"align_vertical", calvane::TextAlign::top},
         {"color", calvane::Color::create(0, 0, 0, 1)},
         {"pos", calvane::Vector::create(w * 0.5, 6)},
         {"depth", paper->depth + 0.01}}));
    // Papers start at (6, 0) inside the folder and ride its slides. They are only spread out later
    // by layoutOpenArticles.
    paper->transform->set_parent(folder->transform);
    paper->add(std::make_shared<components::MouseEvents>());
    paper->add(std::make_shared<components::ObjectIdentifier>("paper"));
    listenOn(paper, *this, GameEvents::MOUSE_ENTER, &ArticleDeskFolder::onEnterArticle);
    listenOn(paper, *this, GameEvents::MOUSE_EXIT, &ArticleDeskFolder::onExitArticle);
    listenOn(paper, *this, GameEvents::MOUSE_DRAG, &ArticleDeskFolder::onDragArticle);
    listenOn(paper, *this, GameEvents::MOUSE_DROP, &ArticleDeskFolder::onDropArticle);
    m_articles.push_back(paper);
  }
  // The open area is 30 scaled units per paper plus 40. For example, 3 papers at ratio 1 give 130.
  sizeOpenArea((30.0 * static_cast<double>(m_articles.size()) + 40) *
               utility::Resolution::get_ratio()->y);
}

// Pointer hover is polled each frame rather than taken from mouse events. A closed folder ignores
// a drag of anything other than an article, and it opens when the pointer is inside the small
// area. In every other case, a pointer outside the open area leads to onLeaveArea, and closeFolder
// does nothing there unless the folder is open.
void ArticleDeskFolder::update(double) {
  if (!m_folderArea || !m_folderArea->get_active()) return;
  auto at = pointerPosition();
  if (!at) return;
  if (!m_open) {
    if (draggingOtherThanArticle()) return;
    if (m_folderArea->point_inside(*at)) {
      onEnterArea({});
      return;
    }
  }
  if (!m_folderOpenArea->point_inside(*at)) onLeaveArea({});
}

void ArticleDeskFolder::onEnterArea(const rt::Value&) {
  openFolder();
  setShown(m_folderOpenArea, true, true);
  Sounds::Play(Sounds::HOVER_OVER_ARTICLES_FOLDER);
}

void ArticleDeskFolder::onLeaveArea(const rt::Value&) {
  closeFolder();
  setShown(m_folderOpenArea, false, false);
}

void ArticleDeskFolder::inactivate(const rt::Value&) { m_folderArea->set_active(false); }
void ArticleDeskFolder::activate(const rt::Value&) { m_folderArea->set_active(true); }

// Returns while open or mid-tween, so a repeated enter does not restart the slide. Letters are
// inactivated while the folder is open.
void ArticleDeskFolder::openFolder() {
  if (m_open || m_isInTween) return;
  fireOn("LetterDeskBundle", GameEvents::INACTIVATE);
  m_open = true;
  m_isInTween = true;
  auto r = utility::Resolution::get_ratio();
  auto folder = self();
  // The tab slides down by its own scaled height, out of sight.
  slideY(m_smallFolder->get_pos(), TWEEN_TIME, bottom() + r->y * m_smallFolder->size->y);
  const bool hadPapers = !m_articles.empty();
  std::weak_ptr<ArticleDeskFolder> weak =
      std::dynamic_pointer_cast<ArticleDeskFolder>(shared_from_this());
  // The folder rises so that its top lies half its scaled height, less 32, above the bottom edge.
  // For a height of 200 at ratio 1, that is bottom - 68. The weak pointer makes the continuation
  // do nothing if the component is gone. m_isInTween is cleared only here, once the rise ends.
  whenDone(slideY(folder->get_pos(), 2 * TWEEN_TIME,
                  bottom() - 0.5 * folder->size->y * r->y + 32 * r->y),
           [weak, hadPapers] {
             auto me = weak.lock();
             if (!me) return;
             if (hadPapers) {
               me->layoutOpenArticles();
               for (const auto& paper : me->m_articles)
                 utility::fire(paper, GameEvents::ACTIVATE);
             }
             me->m_isInTween = false;
           });
}

// Re-parents each paper and gives paper k (counted from 1) a depth of 0.1·k below the folder. It
// then slides the paper to -0.5·height·k, so each paper rises half a height above the previous
// one. With a height of 60, that is -30, -60, -90. It also runs after a paper is dragged out or
// returned, closing or filling the gap.
void ArticleDeskFolder::layoutOpenArticles() {
  auto folder = self();
  int k = 1;
  for (const auto& paper : m_articles) {
    paper->transform->set_parent(folder->transform);
    paper->set_depth(folder->depth - 1 - 0.1 * k);
    for (const auto& child : paper->children)
      if (auto v = std::dynamic_pointer_cast<vesk::Visual>(child)) v->set_depth(paper->depth + 0.01);
    if (auto tween = slideY(paper->get_pos(), 2 * TWEEN_TIME, -0.5 * paper->size->y * k))
      tween->ease(vesk::tween::easing::Linear::get_easeNone());
    activateArticle(paper);
    ++k;
  }
  // Where the papers lie once laid out; timed rather than tied to a paper's slide, which the
  // pointer's hover may take over.
  if (utility::BoundsReport::enabled()) {
    std::weak_ptr<ArticleDeskFolder> weak =
        std::dynamic_pointer_cast<ArticleDeskFolder>(shared_from_this());
    whenDone(Actuate::timer(2 * TWEEN_TIME), [weak] {
      auto me = weak.lock();
      if (me && me->m_open) utility::BoundsReport::report({me->m_articles.begin(), me->m_articles.end()});
    });
  }
  // The open area never becomes shorter than the closed hover area, so the pointer cannot be
  // outside it while still inside the small one.
  const double height = std::max((30.0 * static_cast<double>(m_articles.size()) + 40) *
                                     utility::Resolution::get_ratio()->y,
                                 m_folderArea->size->y.get());
  sizeOpenArea(height);
}

// Returns while closed or mid-tween, and gives letters back their input. Papers are inactivated
// and slid back to 0 first. The folder and tab sink only after the last paper's slide ends. Every
// paper's slide has the same length, so the last one ends with the rest.
void ArticleDeskFolder::closeFolder() {
  if (!m_open || m_isInTween) return;
  fireOn("LetterDeskBundle", GameEvents::ACTIVATE);
  m_open = false;
  m_isInTween = true;
  auto r = utility::Resolution::get_ratio();
  std::weak_ptr<ArticleDeskFolder> weak =
      std::dynamic_pointer_cast<ArticleDeskFolder>(shared_from_this());
  // m_isInTween is cleared as the sink starts, not when the covers finish moving.
  auto sink = [weak, r] {
    auto me = weak.lock();
    if (!me) return;
    slideY(me->self()->get_pos(), 2 * TWEEN_TIME, me->closedY());
    slideY(me->m_smallFolder->get_pos(), TWEEN_TIME, bottom() - 40 * r->y);
    me->m_isInTween = false;
  };
  // With no papers there is no slide to wait for, so the folder sinks at once.
  if (m_articles.empty()) {
    sink();
    return;
  }
  vesk::tween::IGenericActuatorPtr last;
  for (const auto& paper : m_articles) {
    utility::fire(paper, GameEvents::INACTIVATE);
    last = slideY(paper->get_pos(), 2 * TWEEN_TIME, 0);
  }
  whenDone(last, sink);
}

// Returns a 1-based position, with 0 for a paper not held. The result is both the found check and
// the fan step k.
int ArticleDeskFolder::rankOf(const EntityPtr& paper) const {
  for (size_t i = 0; i < m_articles.size(); ++i)
    if (m_articles[i] == paper) return static_cast<int>(i) + 1;
  return 0;
}

// A closing folder ignores the pointer passing over its papers: a hover tween started on a
// paper would replace that paper's slide back into the folder, whose end is what ends the
// closing, and the folder would never open again.
void ArticleDeskFolder::onEnterArticle(const rt::Value& data) {
  // A hovered paper lifts 2 scaled units above its fan place. With a height of 60, k = 2 and ratio
  // 1, that is -62.
  if (!m_open) return;
  auto to = MouseEventHandler::PackageTo(data);
  const int k = rankOf(to);
  if (!k) return;
  m_currentArticle = m_articles[k - 1];
  slideY(to->get_pos(), TWEEN_TIME,
         -0.5 * m_currentArticle->size->y * k - 2 * utility::Resolution::get_ratio()->y);
}

void ArticleDeskFolder::onExitArticle(const rt::Value& data) {
  // On exit the paper settles 3 scaled units below its fan place, -57 in the same example.
  if (!m_open) return;
  auto to = MouseEventHandler::PackageTo(data);
  const int k = rankOf(to);
  if (!k) return;
  m_currentArticle = nullptr;
  slideY(to->get_pos(), TWEEN_TIME,
         -0.5 * m_articles[k - 1]->size->y * k + 3 * utility::Resolution::get_ratio()->y);
}

// The payload here is the entity itself, not packaged like the hover events. A paper not held is
// ignored. Removing it before the re-layout lets the remaining papers close the gap.
void ArticleDeskFolder::onDragArticle(const rt::Value& data) {
  auto paper = data.object_as<vesk::Entity>();
  const int k = rankOf(paper);
  if (!k) return;
  auto sprite = m_articles[k - 1];
  m_articles.erase(m_articles.begin() + (k - 1));
  // The tint marks a paper that has been read for the rest of the week.
  sprite->set_color(calvane::Color::create(0.75, 0.7, 0.6, 1));
  setShown(sprite, false, false);
  for (const auto& child : sprite->children) setShown(child, false, false);
  layoutOpenArticles();
  Sounds::Play(Sounds::PICK_UP_ARTICLE_FROM_ARTICLES_FOLDER);
}

// Drops on a paper dragged out earlier are ignored, since it is no longer in m_articles.
void ArticleDeskFolder::onDropArticle(const rt::Value& data) {
  // A paper handed to a journalist lies in their folder now, and drops on it are theirs.
  const EntityPtr to = MouseEventHandler::PackageTo(data);
  if (to != m_smallFolder && to != m_backFolder && !rankOf(to)) return;
  dispatchDrop(data);
}

// Only the paper and its direct children are shown.
void ArticleDeskFolder::activateArticle(const EntityPtr& paper) {
  setShown(paper, true, true);
  for (const auto& child : paper->children) setShown(child, true, true);
}

// Null when the entity is not among the held papers.
ArticleDeskFolder::SpritePtr ArticleDeskFolder::findArticle(const EntityPtr& paper) const {
  const int k = rankOf(paper);
  return k ? m_articles[k - 1] : nullptr;
}

// Any earlier entry for the paper is removed before it is appended, so it is never listed twice
// and it takes the highest fan place. When the folder is closed it waits at (6, 0) and is shown
// again only when the next open lays the papers out. Its tint is left as it is.
void ArticleDeskFolder::returnArticle(const EntityPtr& paper) {
  auto sprite = std::dynamic_pointer_cast<vesk::Sprite>(paper);
  if (!sprite) return;
  sprite->set_pos(calvane::Vector::create(ARTICLE_INDENTATION, 0));
  if (const int k = rankOf(sprite)) m_articles.erase(m_articles.begin() + (k - 1));
  m_articles.push_back(sprite);
  if (m_open) layoutOpenArticles();
  Sounds::Play(Sounds::PUT_ARTICLE_IN_ARTICLE_FOLDER);
}

void ArticleDeskFolder::onDropPaper(const EntityPtr& from, const EntityPtr&) {
  if (auto paper = paperOfDropped(from)) returnArticle(paper);
}

// A layout page returns the article it holds, then the drop is handled like a paper.
void ArticleDeskFolder::onDropLayoutPage(const EntityPtr&, const EntityPtr& to) {
  if (auto paper = takeCurrentLayoutPageArticle()) onDropPaper(paper, to);
}

void ArticleDeskFolder::onDropLetter(const EntityPtr& from, const EntityPtr&) {
  // A letter's small sheet is named after its open sheet with ":small".
  auto small = from->name.find(":small") != std::string::npos ? from
                                                              : sceneEntity(from->name + ":small");
  // Nothing happens when no small sheet with that name exists. Otherwise the small sheet is shown,
  // with itself as the payload.
  if (small) utility::fire(small, GameEvents::SHOW, rt::Value(small));
}

// These items are not kept by the folder and go to showAgain with the dropped entity.
void ArticleDeskFolder::onDropHandbook(const EntityPtr& from, const EntityPtr&) { showAgain(from); }
void ArticleDeskFolder::onDropReport(const EntityPtr& from, const EntityPtr&) { showAgain(from); }
void ArticleDeskFolder::onDropCheckbook(const EntityPtr& from, const EntityPtr&) {
  showAgain(from);
}
void ArticleDeskFolder::onDropLayoutPaper(const EntityPtr& from, const EntityPtr&) {
  showAgain(from);
}
void ArticleDeskFolder::onDropEmployees(const EntityPtr& from, const EntityPtr&) {
  showAgain(from);
}

// Destroys the tab, the back cover and only the papers still held. Papers dragged out are no
// longer in the list.
void ArticleDeskFolder::ondestroy() {
  if (m_smallFolder) m_smallFolder->destroy();
  if (m_backFolder) m_backFolder->destroy();
  for (const auto& paper : m_articles) paper->destroy();
  m_articles.clear();
}

const rt::TypeInfo& ArticleDeskFolder::type_info() const { return classInfo(); }

// Built once. It lets script code create the component and call openFolder, closeFolder and
// articlesLeft by name.
const rt::TypeInfo& ArticleDeskFolder::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<ArticleDeskFolder>("components.desk.ArticleDeskFolder",
                                         &vesk::Component::type_table())
          .factory([](const rt::Args&) { return std::make_shared<ArticleDeskFolder>(); })
          .method("openFolder",
                  [](ArticleDeskFolder& c, const rt::Args&) {
                    c.openFolder();
                    return rt::Value();
                  })
          .method("closeFolder",
                  [](ArticleDeskFolder& c, const rt::Args&) {
                    c.closeFolder();
                    return rt::Value();
                  })
          .method("articlesLeft",
                  [](ArticleDeskFolder& c, const rt::Args&) {
                    return rt::Value(c.articlesLeft());
                  })
          .build();
  return info;
}

}  // namespace components::desk
