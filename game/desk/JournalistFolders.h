#pragma once
// The staff book in the bottom-right corner of the desk and the folders of the journalists who
// work this week: it opens when the pointer comes near (empty-handed or carrying an article),
// turns to the page of the folder under the pointer, and hands an article dropped on a folder
// to that journalist, who may refuse it.
//
// The desk screen must provide: a plain entity "employee_folders" carrying this component; the
// "desk" pack with "employees_folders/employees_closed", "employees_folders/employee_book",
// "employees_folders/employee_folder_front", "employees_folders/employee_folder_back" and the
// four "employees/<name>_portrait" frames; the pack "bar_small_normal" with "start", "mid" and
// "end"; the fonts "dunmarra_2" and "handwritten_2"; and, for the hand-over, the entities
// "article_folder" (ArticleDeskFolder), "refuse_prompt" (RefusePrompt), "no_content_prompt",
// "deskmat" (DeskMat), "cursor" and "LetterDeskBundle".
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/components/DeskDrop.h"
#include "game/desk/StaffBook.h"
#include "renderer/math/Forward.h"

namespace vesk {
class Sprite;
class Text;
}  // namespace vesk
namespace ui {
class FillBar;
}
namespace calvane {
class BitmapFont;
}

namespace components::desk {

class JournalistFolders : public vesk::Component,
                          public components::DeskDropTarget,
                          public StaffBook {
 public:
  static constexpr const char* NAME = "JournalistFolders";
  static calvane::ColorPtr NAME_LABEL_COLOR();
  static calvane::ColorPtr PERK_TEXT_COLOR();
  static constexpr int NOTES_INDENTATION = 92;
  static constexpr int NOTES_HEIGHT = 30;
  static constexpr int NOTES_WIDTH = 115;
  static constexpr int NOTES_OFFEST = 11;
  static constexpr int FILLBAR_INDENTATION = 60;
  static constexpr int FILLBAR_WIDTH = 92;
  static constexpr int ROW_HEIGHT = 8;
  static constexpr double TWEEN_TIME = 0.4;
  static constexpr int OPINION_THRESHOLD = 25;
  static constexpr int JOURNALISTS = 4;

  using SpritePtr = std::shared_ptr<vesk::Sprite>;

  JournalistFolders();

  void onadded() override;
  void update(double dt) override;
  void onremoved() override {}
  void ondestroy() override {}

  virtual void onEnterArea();
  virtual void onLeaveArea();
  virtual void setEmployeePage(int index);
  virtual void inactivate(const rt::Value& data);
  virtual void activate(const rt::Value& data);
  virtual void onFolderEnter(const rt::Value& data);
  virtual void onFolderExit(const rt::Value&) {}
  virtual void onDragArticle(const rt::Value& paper);
  virtual void onEnterArticle(const rt::Value& data);
  virtual void onExitArticle(const rt::Value& data);
  virtual void openFolders();
  void closeFolders() override;
  virtual void onDropArticle(const rt::Value& data);
  // A drop on a paper this book holds: a drop on the folder holding it.
  virtual void onHeldPaperDrop(const rt::Value& data);

  void onDropPaper(const EntityPtr& from, const EntityPtr& to) override;
  void onDropLetter(const EntityPtr& from, const EntityPtr& to) override;
  void onDropLayoutPage(const EntityPtr& from, const EntityPtr& to) override;
  void onDropHandbook(const EntityPtr& from, const EntityPtr& to) override;
  void onDropReport(const EntityPtr& from, const EntityPtr& to) override;
  void onDropCheckbook(const EntityPtr& from, const EntityPtr& to) override;
  void onDropLayoutPaper(const EntityPtr& from, const EntityPtr& to) override;
  void onDropEmployees(const EntityPtr& from, const EntityPtr& to) override;

  // For the desk and its tests.
  const std::vector<SpritePtr>& folders() const { return m_folders; }
  const std::vector<EntityPtr>& articles() const { return m_articles; }
  bool get_isOpen() const { return isOpen; }
  std::shared_ptr<ui::FillBar> alignmentBar() const { return m_alignmentBar; }
  std::shared_ptr<vesk::Text> nameText() const { return m_name; }
  const std::vector<std::shared_ptr<vesk::Text>>& perks() const { return m_perks; }

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  // The journalist whose folder `to` is, or holds `to` as the paper handed to them.
  std::optional<int> folderOf(const EntityPtr& to) const;
  // Puts the paper into journalist j's folder and gives them article a.
  void place(const EntityPtr& paper, int j, int a);
  void returnToArticleFolder(const EntityPtr& paper);
  void listenFolder(const SpritePtr& sprite);

  SpritePtr m_employeeBook;
  SpritePtr m_smallFolders;
  std::vector<SpritePtr> m_folders;
  std::vector<EntityPtr> m_articles;
  SpritePtr m_folderArea;
  SpritePtr m_folderOpenArea;
  SpritePtr m_portrait;
  std::vector<std::shared_ptr<vesk::Text>> m_perks;
  std::shared_ptr<vesk::Text> m_name;
  std::shared_ptr<ui::FillBar> m_comfortBar;
  std::shared_ptr<ui::FillBar> m_alignmentBar;
  std::shared_ptr<ui::FillBar> m_suspicionBar;
  bool isOpen = true;
  bool m_isActive = true;
  std::shared_ptr<calvane::BitmapFont> m_notesFont;
  std::vector<std::weak_ptr<vesk::Entity>> m_listenedPapers;
};

}  // namespace components::desk
