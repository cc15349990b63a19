#pragma once
// The newspaper the player lays out on the print screen: a list of pages, one article per page.
// Dropping an article's miniature ("article_small_" + index, identifier "layout_page") on the
// paper sets the article's kept lines in type on the current page, headline first, and fills
// the rest of the page with grey bars. Only the current page has visuals; turning the page
// destroys them and rebuilds the new page from its stored description.
//
// What the owning screen provides:
// - the paper: a `vesk::Sprite` (the entity "layout_paper_picked_up") that already carries a
//   MouseEvents with the paper's hit outline and an ObjectIdentifier "layout_paper", in the
//   default scene, before this component is added to it;
// - the frames record given to the constructor: `p1`, `p2` (the paper on its first and on an
//   inner page), `fake_text` (one bar), each an atlas frame value { uv, size };
// - the fonts "dunmarraheadline", "dunmarraarticle" and "pagenumber", and the texture
//   "assets/textures/packs/desk.png" (the bars), loaded before the component is added; a
//   missing one, or a frames record without p1, p2 or fake_text, is an error naming it;
// - after adding: `initPages(n)` and `onLayoutChanged`;
// - the events "show" and "hide" on the paper when the layout view opens and closes.
// It fires "next_page" / "previous_page" on the paper after a turn.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/components/DropParties.h"
#include "renderer/math/Forward.h"

namespace calvane {
class BitmapFont;
class Texture;
}  // namespace calvane
namespace vesk {
class MouseEvent;
class Sprite;
class Text;
}  // namespace vesk
namespace ui {
class SpriteButton;
}

namespace components {

class MouseEvents;

// One laid line (or wrapped block) of an article.
struct LayoutTextRecord {
  std::string text;
  // x: width of the widest wrapped line; y: height of the block.
  double dimenX = 0, dimenY = 0;
  std::shared_ptr<calvane::BitmapFont> font;
  // Where the block is set, in the paper sprite's local coordinates.
  double x = 0, y = 0, w = 0, h = 0;
};

struct LayoutPageRecord {
  std::vector<LayoutTextRecord> texts;
  bool filled = false;
  // Index in the week's active article list; -1 when the page is empty.
  int index = -1;
  // Bars under each text record after the first; negative when the article overflows.
  int fakesPerText = 0;
};

struct LayoutPaperRecord {
  std::vector<LayoutPageRecord> pages;
};

class LayoutPaper : public vesk::Component, public LayoutPages {
 public:
  static constexpr const char* NAME = "LayoutPaper";
  using EntityPtr = std::shared_ptr<vesk::Entity>;

  static constexpr double H_PADDING = 10;
  static const calvane::Color COLOR_HEADLINE;
  static const calvane::Color COLOR_TEXT;
  static const calvane::Color COLOR_FAKE_TEXT;
  static constexpr int SIZE_HEADLINE = 16;
  static constexpr int SIZE_TEXT = 4;

  // `frames`: { p1, p2, fake_text, ... } (see the top of this file).
  explicit LayoutPaper(rt::RecordPtr frames);

  std::shared_ptr<ui::SpriteButton> m_nextPageButton;
  std::shared_ptr<ui::SpriteButton> m_previousPageButton;
  std::shared_ptr<vesk::Sprite> m_pageOneSprite;
  std::shared_ptr<vesk::Sprite> m_pageTwoSprite;
  std::shared_ptr<MouseEvents> m_mouseEvents;
  bool m_insideContent = false;
  int m_currentPage = 0;
  int m_numberPages = 0;
  rt::RecordPtr m_pageData;
  std::shared_ptr<LayoutPaperRecord> m_paper;
  std::vector<std::shared_ptr<vesk::Text>> m_texts;
  std::vector<std::shared_ptr<vesk::Sprite>> m_fakeTexts;
  std::shared_ptr<vesk::Text> m_pageText;
  // Called after the layout changed; set by the owner; skipped while unset.
  std::function<void()> onLayoutChanged;

  void init() override;
  void update(double) override {}
  void onadded() override;
  void onremoved() override;
  void ondestroy() override;
  void onmouseup(const std::shared_ptr<vesk::MouseEvent>& event) override;

  int get_currentPage() override { return m_currentPage; }
  virtual std::shared_ptr<LayoutPaperRecord> get_paper() const { return m_paper; }
  virtual int get_filledPages() const;
  int pageArticleIndex(int entry) override;

  // "mouse.on_drop" of the paper and of both page areas.
  virtual void onDrop(const rt::Value& event);
  // Lays the article of a dropped miniature on the current page; `to` is not read.
  virtual void onDropPaper(const EntityPtr& from, const EntityPtr& to);
  virtual bool containsArticleIndex(int articleIndex) const;
  virtual void setFirstPage();
  virtual void setSecondPage();
  // The current page's area takes the pointer exactly when the page is filled.
  virtual void handleCurrentPageGeometry();
  // "mouse.on_drag" of a page area: the page's visuals go while it is carried.
  virtual void onDrag(const rt::Value& event);
  virtual void initPages(int n);
  // False (and nothing changes) when the current page is already filled.
  virtual bool fillCurrentPage(int articleIndex);
  virtual void show(const rt::Value& event);
  virtual void hide(const rt::Value& event);
  virtual void constructCurrentPage();
  // Destroys the current page's visuals; the page records stay.
  virtual void clear();
  void clearCurrentPageData() override;

  // The page-turning hot spots' release steps.
  virtual void nextPage();
  virtual void previousPage();

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  std::shared_ptr<vesk::Sprite> paperSprite() const;
  LayoutPageRecord* currentPageRecord() const;
  std::shared_ptr<vesk::Sprite> currentArea() const;
  void setPageFrame(const char* frameKey);
  void updateLabel();
  // Adds the page areas to the default batcher and scene, or takes them off.
  void setAreasOnStage(bool onStage);
  // The visuals of one text record and, for records after the first, its bars, named
  // `barPrefix` + the record's place + "_" + the bar's.
  void buildRecordVisuals(const LayoutTextRecord& record, size_t position, int bars,
                          const std::string& barPrefix);
  std::shared_ptr<vesk::Sprite> makeArea(const std::string& name, double x, double y, double w,
                                         double h, double depth);

  std::shared_ptr<calvane::BitmapFont> m_headlineFont;
  std::shared_ptr<calvane::BitmapFont> m_articleFont;
  std::shared_ptr<calvane::Texture> m_barTexture;
};

}  // namespace components
