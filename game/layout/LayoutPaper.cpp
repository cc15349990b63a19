/*
 * Runs the layout paper, a sprite with two page faces (atlas frames p1 and p2) onto which article
 * miniatures are dropped. onadded builds the page-number label, invisible next and previous hot
 * spots and two hidden drop areas, and initPages makes one LayoutPageRecord per page. A drop of a
 * "layout_page" fills the current page's record through fillCurrentPage, which lays out wrapped
 * text blocks and fake-text bars and stores their places. Page turns and shows rebuild the visuals
 * from that record with constructCurrentPage. clear destroys the built texts and bars, and
 * handleCurrentPageGeometry keeps only the filled current page's area active.
 */
#include "game/layout/LayoutPaper.h"

#include <stdexcept>

#include "engine/core/Vesk.h"
#include "engine/scene/Scene.h"
#include "engine/visuals/Sprite.h"
#include "engine/visuals/Text.h"
#include "game/components/Listen.h"
#include "game/components/Lookup.h"
#include "game/components/MouseEvents.h"
#include "game/components/ObjectIdentifier.h"
#include "game/layout/LayoutSupport.h"
#include "game/model/ArticleManager.h"
#include "game/model/ModelRandom.h"
#include "game/ui/ControlSupport.h"
#include "game/ui/SpriteButton.h"
#include "game/utility/DocumentUtils.h"
#include "game/utility/EntityEvents.h"
#include "game/utility/GameEvents.h"
#include "game/utility/MouseEventHandler.h"
#include "game/utility/Sounds.h"
#include "renderer/core/Batcher.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/core/Renderer.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"

namespace components {

namespace {

// Values passed as "align" and "align_vertical" to the texts built here.
constexpr int ALIGN_LEFT = 0;
constexpr int ALIGN_CENTER = 2;
constexpr int ALIGN_TOP = 3;

// A null frames record reads as a null value, so readFrame gets the empty case.
ui::AtlasFrame frameOf(const rt::RecordPtr& frames, const char* key) {
  return ui::readFrame(frames ? frames->get(key) : rt::Value());
}

// Wraps a constant's four channels in a Color pointer for a text's "color" field.
calvane::ColorPtr colorOf(const calvane::Color& c) {
  return calvane::Color::create(c.r, c.g, c.b, c.a);
}

}  // namespace

const calvane::Color LayoutPaper::COLOR_HEADLINE(0, 0, 0, 1);
// Channels are written out of 255 and divided down to the 0–1 range that Color takes elsewhere in
// this file.
const calvane::Color LayoutPaper::COLOR_TEXT(81.0 / 255, 77.0 / 255, 63.0 / 255, 1);
const calvane::Color LayoutPaper::COLOR_FAKE_TEXT(163.0 / 255, 157.0 / 255, 136.0 / 255, 1);

LayoutPaper::LayoutPaper(rt::RecordPtr frames)
    : vesk::Component(rt::Record::make({{"name", NAME}})), m_pageData(std::move(frames)) {
  // All three keys are checked up front; a null record is reported for each of them.
  for (const char* key : {"p1", "p2", "fake_text"})
    if (!m_pageData || m_pageData->get(key).is_null())
      ui::controlError(NAME, std::string("the frames record has no \"") + key + "\"");
}

void LayoutPaper::init() {}

std::shared_ptr<vesk::Sprite> LayoutPaper::paperSprite() const {
  return std::dynamic_pointer_cast<vesk::Sprite>(get_entity());
}

// Builds a hidden, inactive area as a child of the paper, with its own MouseEvents and the
// identifier "paper_page". Drops on it reach onDrop the same way drops on the paper do. The red
// tint at alpha 0.2 shows only if the area is made visible.
std::shared_ptr<vesk::Sprite> LayoutPaper::makeArea(const std::string& name, double x, double y,
                                                    double w, double h, double depth) {
  auto area = vesk::Entity::create<vesk::Sprite>(rt::Record::make({
      {"name", name},
      {"pos", calvane::Vector::create(x, y)},
      {"size", calvane::Vector::create(w, h)},
      {"origin", calvane::Vector::create(0, 0)},
      {"centered", false},
      {"depth", depth},
      {"color", calvane::Color::create(1, 0, 0, 0.2)},
  }));
  area->transform->set_parent(paperSprite()->transform);
  area->set_active(false);
  area->set_visible(false);
  area->add(std::make_shared<MouseEvents>());
  area->add(std::make_shared<ObjectIdentifier>("paper_page"));
  listenOn(area, *this, GameEvents::MOUSE_DROP, &LayoutPaper::onDrop);
  return area;
}

void LayoutPaper::onadded() {
  auto paper = paperSprite();
  if (!paper) ui::controlError(NAME, "its entity is not a sprite");
  // Everything it needs later is looked up now, so a missing asset shows when the paper is
  // built, not in the middle of a drop.
  m_headlineFont = layout::requireFont(NAME, "dunmarraheadline");
  m_articleFont = layout::requireFont(NAME, "dunmarraarticle");
  auto pageNumberFont = layout::requireFont(NAME, "pagenumber");
  m_barTexture = layout::requireTexture(NAME, layout::FAKE_TEXT_TEXTURE);

  listen(*this, GameEvents::SHOW, &LayoutPaper::show);
  listen(*this, GameEvents::HIDE, &LayoutPaper::hide);
  // Numbering starts at page 1 of 1 until initPages sets the count.
  m_currentPage = 1;
  m_numberPages = 1;
  listen(*this, GameEvents::MOUSE_DROP, &LayoutPaper::onDrop);
  m_mouseEvents = std::dynamic_pointer_cast<MouseEvents>(paper->get(MouseEvents::NAME));

  const ui::AtlasFrame p1 = frameOf(m_pageData, "p1");
  const ui::AtlasFrame p2 = frameOf(m_pageData, "p2");
  const double depth = paper->depth;

  // The label starts as "1/3" and is corrected by the next updateLabel, which runs from initPages
  // or a change of page face.
  m_pageText = vesk::Entity::create<vesk::Text>(rt::Record::make({
      {"color", colorOf(COLOR_TEXT)},
      {"text", "1/3"},
      {"align", ALIGN_CENTER},
      {"align_vertical", 2},
      {"point_size", 8},
      {"depth", depth + 10},
      {"pos", calvane::Vector::create(0, 0)},
      {"font", pageNumberFont},
      {"visible", true},
  }));

  // The buttons hold the paper weakly, so a release after the paper is gone does nothing.
  std::weak_ptr<LayoutPaper> self = std::static_pointer_cast<LayoutPaper>(shared_from_this());
  // Captures by reference, which is sound only because it is called within onadded while self,
  // paper and depth are alive.
  auto hotSpot = [&](const char* name, double x, double y, double w, double h,
                     void (LayoutPaper::*step)()) {
    auto button = vesk::Entity::create<ui::SpriteButton>(rt::Record::make({
        {"name", name},
        {"pos", calvane::Vector::create(x, y)},
        {"size", calvane::Vector::create(w, h)},
        {"origin", calvane::Vector::create(0, 0)},
        {"centered", false},
        {"depth", depth + 1},
        {"color", calvane::Color::create(1, 1, 1, 0)},
    }));
    button->transform->set_parent(paper->transform);
    button->set_onUp([self, step](const std::shared_ptr<ui::SpriteButton>&) {
      if (auto paper = self.lock()) ((*paper).*step)();
    });
    return button;
  };
  // The next hot spot is 25 by 25 and starts 15 in from page one's right edge, so it overhangs by
  // 10. The previous hot spot is a 15-wide strip down the whole left edge.
  m_nextPageButton =
      hotSpot("next_page_button", p1.width - 15, 0, 25, 25, &LayoutPaper::nextPage);
  m_previousPageButton =
      hotSpot("previous_page_button", 0, 0, 15, p1.height, &LayoutPaper::previousPage);

  // Each area ends 6 short of its face's right edge and 23 short of its bottom edge. Page one's
  // area starts at 11,67 and page two's at 19,22.
  m_pageOneSprite =
      makeArea("layoutpaper_page_one", 11, 67, p1.width - 17, p1.height - 90, depth + 9);
  m_pageTwoSprite =
      makeArea("layoutpaper_page_two", 19, 22, p2.width - 25, p2.height - 45, depth + 10);

  // Centred 8 above the bottom of page one; setPageFrame later moves it to 9 above the bottom of
  // the face shown.
  m_pageText->set_pos(calvane::Vector::create(p1.width * 0.5, p1.height - 8));
  m_pageText->set_depth(depth + 1);
  m_pageText->transform->set_parent(paper->transform);

  // Dragging a filled page's area clears its visuals, but the record stays, so dropping the area
  // back rebuilds the page.
  listenOn(m_pageOneSprite, *this, GameEvents::MOUSE_DRAG, &LayoutPaper::onDrag);
  listenOn(m_pageTwoSprite, *this, GameEvents::MOUSE_DRAG, &LayoutPaper::onDrag);
}

void LayoutPaper::onremoved() {}

void LayoutPaper::ondestroy() {
  // The texts and bars built for the current page are destroyed along with the paper.
  clear();
}

void LayoutPaper::onmouseup(const std::shared_ptr<vesk::MouseEvent>&) {
  // Resets the flag that the runtime sees as m_insideContent.
  m_insideContent = false;
}

void LayoutPaper::updateLabel() {
  if (m_pageText)
    m_pageText->set_text(std::to_string(m_currentPage) + "/" + std::to_string(m_numberPages));
}

void LayoutPaper::initPages(int n) {
  // Starts a fresh paper record and drops every page filled before; m_currentPage is left as it
  // was. A negative n gives an empty page list.
  m_numberPages = n;
  updateLabel();
  m_paper = std::make_shared<LayoutPaperRecord>();
  m_paper->pages.resize(n > 0 ? static_cast<size_t>(n) : 0);
}

// Pages are numbered from 1, so page 2 is pages[1]. Gives null before initPages or when the
// current page is outside the list.
LayoutPageRecord* LayoutPaper::currentPageRecord() const {
  if (!m_paper || m_currentPage < 1 || m_currentPage > static_cast<int>(m_paper->pages.size()))
    return nullptr;
  return &m_paper->pages[static_cast<size_t>(m_currentPage - 1)];
}

std::shared_ptr<vesk::Sprite> LayoutPaper::currentArea() const {
  // Page one uses its own area; every later page shares page two's area.
  return m_currentPage == 1 ? m_pageOneSprite : m_pageTwoSprite;
}

// Makes the Text for one stored block and, for blocks after the first, the given number of bars
// under it. Position 0 is always drawn as the headline, centred in black at SIZE_HEADLINE.
void LayoutPaper::buildRecordVisuals(const LayoutTextRecord& record, size_t position, int bars,
                                     const std::string& barPrefix) {
  auto paper = paperSprite();
  const double depth = paper->depth + 1;
  const bool headline = position == 0;
  auto text = vesk::Entity::create<vesk::Text>(rt::Record::make({
      {"color", colorOf(headline ? COLOR_HEADLINE : COLOR_TEXT)},
      {"text", record.text},
      {"bounds", calvane::Rectangle::create(record.x, record.y, record.w, record.h)},
      {"align", headline ? ALIGN_CENTER : ALIGN_LEFT},
      {"align_vertical", ALIGN_TOP},
      {"point_size", headline ? SIZE_HEADLINE : SIZE_TEXT},
      {"depth", depth},
      {"font", record.font},
  }));
  text->transform->set_parent(paper->transform);
  m_texts.push_back(text);
  if (headline) return;

  auto area = currentArea();
  const double areaW = area && area->size ? area->size->x : 0;
  // For an area 100 wide, full bars are 80 plus index(17) and the last bar is 40 plus index(57).
  for (int j = 0; j < bars; ++j) {
    // The last bar of a block is short, like the end of a paragraph.
    const double scale = j == bars - 1 ? 40 + ModelRandom::index(static_cast<int>(areaW - 43))
                                       : (areaW - 20) + ModelRandom::index(17);
    const std::string name = barPrefix + std::to_string(position) + "_" + std::to_string(j);
    // Bar j sits j steps below the block's bottom edge, so the first bar lies right at record.y +
    // record.h.
    m_fakeTexts.push_back(layout::makeFakeBar(
        name, m_barTexture, m_pageData->get("fake_text"), record.x,
        record.y + record.h + layout::FAKE_TEXT_STEP * j, scale, depth, paper->transform));
  }
}

// Returns false without changing anything when there is no current page record, the page is
// already filled or the article is unknown. Otherwise it lays out, draws and stores the article.
bool LayoutPaper::fillCurrentPage(int articleIndex) {
  LayoutPageRecord* page = currentPageRecord();
  if (!page || page->filled) return false;
  auto article = ArticleManager::getActiveArticleDataByIndex(articleIndex);
  if (!article) {
    utility::reportOnce("LayoutPaper: there is no active article " +
                        std::to_string(articleIndex));
    return false;
  }
  // Whatever the page showed goes first, so nothing is left behind unowned.
  clear();

  auto area = currentArea();
  // Block positions are in the paper's coordinates, taken from the current area's position and
  // size.
  const double ax = area->get_pos()->x, ay = area->get_pos()->y;
  const double aw = area->size->x, ah = area->size->y;

  std::vector<LayoutTextRecord> records;
  double used = 0;
  for (size_t i = 0; i < article->content.size(); ++i) {
    const auto& line = article->content[i];
    if (!line || line->scratched) continue;
    const bool headline = i < 2;
    auto font = headline ? m_headlineFont : m_articleFont;
    const int size = headline ? SIZE_HEADLINE : SIZE_TEXT;
    LayoutTextRecord record;
    record.text = utility::DocumentUtils::wrapTextToBounds(
        layout::cleanLine(line->text, headline), calvane::Rectangle(ax, ay, aw, ah), size, font);
    const layout::BlockSize block = layout::measureBlock(record.text, *font, size);
    record.font = font;
    record.dimenX = block.width;
    record.dimenY = block.height;
    record.x = ax;
    // Here the blocks are stacked directly under each other; room for the bars is added below.
    record.y = ay + used;
    record.w = aw;
    record.h = block.height;
    used += block.height;
    records.push_back(std::move(record));
  }

  // The free part of the page is shared evenly by the blocks after the headline; a page of a
  // single block (or none) has nothing to share it between.
  const int fakeLines = static_cast<int>((ah - used) / layout::FAKE_TEXT_STEP);
  // Five steps of free height over three blocks gives two blocks after the headline, so
  // fakesPerText is 5 / 2 = 2.
  const int fakesPerText =
      records.size() > 1 ? fakeLines / static_cast<int>(records.size() - 1) : 0;
  page->fakesPerText = fakesPerText;

  // After block d gets its bars, every later block moves down by their height, so the bars sit
  // between d and the next block. The headline (d 0) gets no bars and moves nothing. The stored
  // records keep these shifted y values.
  for (size_t d = 0; d < records.size(); ++d) {
    buildRecordVisuals(records[d], d, d >= 1 ? fakesPerText : 0, "layout_paper_fake_text_");
    if (d >= 1)
      for (size_t later = d + 1; later < records.size(); ++later)
        records[later].y += fakesPerText * layout::FAKE_TEXT_STEP;
  }

  page->filled = true;
  page->index = articleIndex;
  page->texts = std::move(records);
  // Activates the area of the page just filled, the area whose drag clears it.
  handleCurrentPageGeometry();
  return true;
}

void LayoutPaper::constructCurrentPage() {
  // Rebuilds from the stored blocks at their stored places; only the bar widths are drawn anew.
  clear();
  LayoutPageRecord* page = currentPageRecord();
  if (!page || !page->filled) return;
  for (size_t d = 0; d < page->texts.size(); ++d)
    buildRecordVisuals(page->texts[d], d, d >= 1 ? page->fakesPerText : 0, "fake_text_");
  handleCurrentPageGeometry();
}

void LayoutPaper::clear() {
  // The lists are moved out first, so the members are already empty while the destroys run.
  auto texts = std::move(m_texts);
  auto bars = std::move(m_fakeTexts);
  m_texts.clear();
  m_fakeTexts.clear();
  for (auto& text : texts)
    if (text && !text->destroyed) text->destroy();
  for (auto& bar : bars)
    if (bar && !bar->destroyed) bar->destroy();
}

void LayoutPaper::clearCurrentPageData() {
  clear();
  // The record is emptied, but the page count and current page stay the same.
  if (LayoutPageRecord* page = currentPageRecord()) {
    page->filled = false;
    page->index = -1;
    page->texts.clear();
  }
  handleCurrentPageGeometry();
  if (onLayoutChanged) onLayoutChanged();
}

void LayoutPaper::handleCurrentPageGeometry() {
  // Both areas go inactive first, so at most one is active: the current page's, and only when that
  // page is filled.
  if (m_pageOneSprite) m_pageOneSprite->set_active(false);
  if (m_pageTwoSprite) m_pageTwoSprite->set_active(false);
  LayoutPageRecord* page = currentPageRecord();
  if (!page || !page->filled) return;
  if (auto area = currentArea()) area->set_active(true);
}

bool LayoutPaper::containsArticleIndex(int articleIndex) const {
  if (!m_paper) return false;
  // Matches on the index alone, whether or not the page is filled.
  for (const auto& page : m_paper->pages)
    if (page.index == articleIndex) return true;
  return false;
}

int LayoutPaper::get_filledPages() const {
  int filled = 0;
  if (m_paper)
    for (const auto& page : m_paper->pages)
      if (page.filled) ++filled;
  return filled;
}

int LayoutPaper::pageArticleIndex(int entry) {
  // entry counts from 0, unlike m_currentPage; an entry out of range gives -1.
  if (!m_paper || entry < 0 || entry >= static_cast<int>(m_paper->pages.size())) return -1;
  return m_paper->pages[static_cast<size_t>(entry)].index;
}

void LayoutPaper::setPageFrame(const char* frameKey) {
  auto paper = paperSprite();
  const ui::AtlasFrame frame = frameOf(m_pageData, frameKey);
  // Pinned by its bottom-right corner: the paper's position is that corner's.
  paper->set_uv(calvane::Rectangle::create(frame.x, frame.y, frame.w, frame.h));
  paper->set_size(calvane::Vector::create(frame.width, frame.height));
  paper->set_origin(calvane::Vector::create(frame.width, frame.height));
  // Then the label, the texts and bars, and the active area are redone for the face now shown.
  updateLabel();
  if (m_pageText) m_pageText->set_pos(calvane::Vector::create(frame.width * 0.5, frame.height - 9));
  clear();
  constructCurrentPage();
  handleCurrentPageGeometry();
}

void LayoutPaper::setFirstPage() {
  setPageFrame("p1");
}

void LayoutPaper::setSecondPage() {
  setPageFrame("p2");
}

void LayoutPaper::nextPage() {
  // At the last page nothing happens: no sound, no turn, no event.
  if (m_currentPage >= m_numberPages) return;
  Sounds::Play(Sounds::TURN_PAGE);
  m_currentPage += 1;
  // Every page after the first shows face p2.
  setSecondPage();
  utility::fire(get_entity(), GameEvents::NEXT_PAGE);
}

void LayoutPaper::previousPage() {
  if (m_currentPage <= 1) return;
  Sounds::Play(Sounds::TURN_PAGE);
  m_currentPage -= 1;
  // Only page 1 goes back to face p1.
  if (m_currentPage == 1)
    setFirstPage();
  else
    setSecondPage();
  utility::fire(get_entity(), GameEvents::PREVIOUS_PAGE);
}

void LayoutPaper::onDrop(const rt::Value& event) {
  // from is the dragged entity; to is passed on to onDropPaper, which does not read it.
  EntityPtr from = MouseEventHandler::PackageFrom(event);
  EntityPtr to = MouseEventHandler::PackageTo(event);
  if (!from) return;
  // Anything with an ObjectIdentifier ends here. A miniature fills the current page and a dragged
  // page area is rebuilt in place; every such drop, including other ids, notifies onLayoutChanged.
  if (auto identifier = std::dynamic_pointer_cast<ObjectIdentifier>(from->get(ObjectIdentifier::NAME))) {
    const std::string id = identifier->get_ID();
    if (id == "layout_page")
      onDropPaper(from, to);
    else if (id == "paper_page")
      constructCurrentPage();
    if (onLayoutChanged) onLayoutChanged();
    return;
  }
  // Otherwise a letter tray's drop pops its next item and handles it as a dropped miniature, then
  // fires CURSOR_HIDE on the cursor entity. An empty tray does nothing.
  if (auto tray = std::dynamic_pointer_cast<LetterTrayQueue>(from->get("LetterTray"))) {
    if (tray->isEmpty()) return;
    onDropPaper(tray->pop(), to);
    fireOn(GameEvents::CURSOR_ENTITY, GameEvents::CURSOR_HIDE);
  }
}

void LayoutPaper::onDropPaper(const EntityPtr& from, const EntityPtr&) {
  if (!from) return;
  // The article tray names its miniatures "article_small_" + the article's index.
  int index = 0;
  const std::string& name = from->name;
  size_t first = name.find('_');
  size_t second = first == std::string::npos ? first : name.find('_', first + 1);
  if (second != std::string::npos) {
    const size_t third = name.find('_', second + 1);
    const std::string part = name.substr(second + 1, third == std::string::npos
                                                         ? std::string::npos
                                                         : third - second - 1);
    if (auto parsed = rt::parse_leading_int(part)) index = *parsed;
  }
  auto visual = std::dynamic_pointer_cast<vesk::Visual>(from);
  // On success the miniature is hidden, deactivated and sent HIDE. On failure (no page, page
  // already filled or unknown article) it is made visible and active again and sent SHOW.
  if (fillCurrentPage(index)) {
    if (visual) visual->set_visible(false);
    from->set_active(false);
    utility::fire(from, GameEvents::HIDE);
    layout::playSound("paper-sound");
  } else {
    if (visual) visual->set_visible(true);
    from->set_active(true);
    utility::fire(from, GameEvents::SHOW);
  }
}

void LayoutPaper::onDrag(const rt::Value&) {
  // Only the visuals go; the record stays filled.
  clear();
  layout::playSound("paper-sound");
}

void LayoutPaper::setAreasOnStage(bool onStage) {
  // The scene and the batcher add nothing twice, so a second show adds nothing again.
  auto renderer = vesk::Vesk::renderer;
  auto scene = vesk::Vesk::scene;
  // Each area's geometry goes into or out of the batcher, and the area itself into or out of the
  // scene; an area without geometry still joins or leaves the scene.
  for (const auto& area : {m_pageOneSprite, m_pageTwoSprite}) {
    if (!area) continue;
    if (renderer && renderer->batcher && area->geometry) {
      if (onStage)
        renderer->batcher->add(area->geometry, true);
      else
        renderer->batcher->remove(area->geometry, false);
    }
    if (scene) onStage ? scene->add(area) : static_cast<void>(scene->remove(area));
  }
}

void LayoutPaper::show(const rt::Value&) {
  // Show and hide play the same sound.
  layout::playSound("paper_in_envelope");
  if (m_pageText) m_pageText->set_visible(true);
  setAreasOnStage(true);
  // Rebuilt from the page record; whatever an earlier show built is destroyed first.
  constructCurrentPage();
}

void LayoutPaper::hide(const rt::Value&) {
  layout::playSound("paper_in_envelope");
  clear();
  // Hide leaves the records and the areas' active state as they are; only the visuals, the label
  // and stage membership change.
  if (m_pageText) m_pageText->set_visible(false);
  setAreasOnStage(false);
}

const rt::TypeInfo& LayoutPaper::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<LayoutPaper>("components.LayoutPaper", &vesk::Component::type_table())
          .factory([](const rt::Args& a) {
            // A null argument gives a null record, which the constructor reports for each missing
            // key.
            return std::make_shared<LayoutPaper>(rt::arg(a, 0).is_null()
                                                     ? nullptr
                                                     : rt::arg(a, 0).as_record());
          })
          .field("m_currentPage", &LayoutPaper::m_currentPage)
          .field("m_numberPages", &LayoutPaper::m_numberPages)
          .field("m_insideContent", &LayoutPaper::m_insideContent)
          .property("currentPage", &LayoutPaper::get_currentPage, nullptr)
          .property("filledPages", &LayoutPaper::get_filledPages, nullptr)
          .method("initPages",
                  [](LayoutPaper& c, const rt::Args& a) {
                    // Runtime numbers are converted to int before they reach the page methods.
                    c.initPages(rt::Convert<int>::from(rt::arg(a, 0)));
                  })
          .method("fillCurrentPage",
                  [](LayoutPaper& c, const rt::Args& a) {
                    return rt::Value(c.fillCurrentPage(rt::Convert<int>::from(rt::arg(a, 0))));
                  })
          .method("containsArticleIndex",
                  [](LayoutPaper& c, const rt::Args& a) {
                    return rt::Value(
                        c.containsArticleIndex(rt::Convert<int>::from(rt::arg(a, 0))));
                  })
          .method("clearCurrentPageData", [](LayoutPaper& c, const rt::Args&) {
            c.clearCurrentPageData();
          })
          .build();
  return info;
}

const rt::TypeInfo& LayoutPaper::type_info() const {
  return classInfo();
}

}  // namespace components
