#pragma once
// A drop target that accepts nothing: whatever desk object is dropped on its entity goes back
// where it came from. Articles (also one taken from the letter tray or a journalist's folder)
// return to the article folder, letters show their small form again, the handbook, report,
// checkbook and staff book reappear where they were, and a page dragged off the picked-up
// layout paper is cleared and its article's miniature shows again on the tray.
#include <memory>
#include <string>

#include "engine/scene/Component.h"

namespace components {

class ArticleFolder;

class ReturnToOriginDrop : public vesk::Component {
 public:
  static constexpr const char* NAME = "ReturnToOriginDrop";
  using EntityPtr = std::shared_ptr<vesk::Entity>;

  ReturnToOriginDrop();

  void init() override;
  void onremoved() override {}
  void ondestroy() override {}

  // "mouse.on_drop" of the entity: `data` is the dispatcher's {from, to} record.
  virtual void onDrop(const rt::Value& data);
  // `to` is the entity dropped on; none of them reads it.
  virtual void onDropLayoutPage(const EntityPtr& from, const EntityPtr& to);
  // Raises std::runtime_error "Could not find article_small_<n>" when the page's miniature is
  // missing, before the page is cleared.
  virtual void onDropPaperPage(const EntityPtr& from, const EntityPtr& to);
  virtual void onDropPaper(const EntityPtr& from, const EntityPtr& to);
  virtual void onDropLetter(const EntityPtr& from, const EntityPtr& to);
  virtual void onDropHandbook(const EntityPtr& from, const EntityPtr& to);
  virtual void onDropReport(const EntityPtr& from, const EntityPtr& to);
  virtual void onDropCheckbook(const EntityPtr& from, const EntityPtr& to);
  virtual void onDropLayoutPaper(const EntityPtr& from, const EntityPtr& to);
  virtual void onDropEmployees(const EntityPtr& from, const EntityPtr& to);

  // The desk's article folder: the "ArticleDeskFolder" of the scene entity "article_folder";
  // null on a screen without one.
  static std::shared_ptr<ArticleFolder> findArticleFolder();

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();
};

}  // namespace components
