#pragma once
// The folder of the week's articles in the bottom-left corner of the desk. Closed, only its
// tab shows; when the pointer comes over the corner (empty-handed or carrying an article) it
// rises and fans its papers out, a paper under the pointer lifting a little. A paper dragged
// out leaves the fan, one dropped back joins its top.
//
// The desk screen must provide: an entity "article_folder" (a sprite at the bottom-left
// corner, depth 9, scaled by the screen ratio) carrying this component; the "desk" pack with
// "folder_front", "folder_back", "article_folder" and "article"; the font "pagenumber"; and
// for drops, "deskmat" (DeskMat), "cursor", "LetterDeskBundle" and "layout_paper_picked_up".
// Each paper is the sprite "paper_" + its index among the week's active articles.
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "game/components/DeskDrop.h"
#include "game/components/DropParties.h"

namespace vesk {
class Sprite;
}

namespace components::desk {

class ArticleDeskFolder : public vesk::Component,
                          public components::DeskDropTarget,
                          public components::ArticleFolder {
 public:
  static constexpr const char* NAME = "ArticleDeskFolder";
  static constexpr double TWEEN_TIME = 0.1;
  static constexpr int ARTICLE_INDENTATION = 6;

  using SpritePtr = std::shared_ptr<vesk::Sprite>;

  ArticleDeskFolder();

  void init() override { closeFolder(); }
  void update(double dt) override;
  void onadded() override;
  void onremoved() override {}
  void ondestroy() override;

  virtual void inactivate(const rt::Value& data);
  virtual void activate(const rt::Value& data);
  virtual void createArticles();
  virtual void openFolder();
  void closeFolder() override;
  bool isOpen() override { return m_open; }
  virtual void onEnterArea(const rt::Value& data);
  virtual void onLeaveArea(const rt::Value& data);
  virtual void onEnterArticle(const rt::Value& data);
  virtual void onExitArticle(const rt::Value& data);
  virtual void onDragArticle(const rt::Value& paper);
  virtual void onDropArticle(const rt::Value& data);
  virtual void activateArticle(const EntityPtr& paper);
  void returnArticle(const EntityPtr& paper) override;
  virtual int articlesLeft() const { return static_cast<int>(m_articles.size()); }
  virtual SpritePtr findArticle(const EntityPtr& paper) const;
  virtual void layoutOpenArticles();

  void onDropPaper(const EntityPtr& from, const EntityPtr& to) override;
  void onDropLetter(const EntityPtr& from, const EntityPtr& to) override;
  void onDropLayoutPage(const EntityPtr& from, const EntityPtr& to) override;
  void onDropHandbook(const EntityPtr& from, const EntityPtr& to) override;
  void onDropReport(const EntityPtr& from, const EntityPtr& to) override;
  void onDropCheckbook(const EntityPtr& from, const EntityPtr& to) override;
  void onDropLayoutPaper(const EntityPtr& from, const EntityPtr& to) override;
  void onDropEmployees(const EntityPtr& from, const EntityPtr& to) override;

  const std::vector<SpritePtr>& papers() const { return m_articles; }
  SpritePtr openArea() const { return m_folderOpenArea; }
  SpritePtr smallTab() const { return m_smallFolder; }
  bool inTween() const { return m_isInTween; }

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  void sizeOpenArea(double height);
  std::shared_ptr<vesk::Sprite> self() const;
  double closedY() const;
  int rankOf(const EntityPtr& paper) const;

  SpritePtr m_smallFolder;
  SpritePtr m_backFolder;
  SpritePtr m_folderArea;
  SpritePtr m_folderOpenArea;
  std::vector<SpritePtr> m_articles;
  bool m_open = false;
  bool m_isInTween = false;
  SpritePtr m_currentArticle;
};

}  // namespace components::desk
