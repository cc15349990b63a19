#pragma once
// The open article sheet on the desk, on which the player strikes lines out.
//
// The desk screen must provide: a sprite entity named "article" made from the "desk" pack's
// frame "article_picked_up" (depth 20, inactive and invisible at start) carrying this
// component, a MouseEvents, an ObjectIdentifier "paper" and a ReturnToOriginDrop; the "desk"
// pack must hold "headline_container", "headline_container_hover" and "red_line"; the font
// "dunmarra_2" must be loaded. The desk mat opens it with "show" then "fill_article" (the
// article record as payload). Closing folds the staff book through the component
// "JournalistFolders" of "employee_folders" when there is one.
//
// Every strike is written into the shared line records (`scratched`) and the article's point
// sums are summed again from what stands after every click, so the journalists, the layout and
// the week's sums read them straight from the article. A body line is kept under two keys
// ("content_<n>" and "headline_<i>"), so it counts twice in the sums; that weighting is the
// game's scoring and differs on purpose from the store's count.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/model/ArticleData.h"
#include "game/model/ParcelManager.h"
#include "engine/tween/Actuate.h"
#include "renderer/math/Forward.h"

namespace calvane {
class BitmapFont;
namespace geometry {
class Geometry;
}
}  // namespace calvane
namespace vesk {
class Text;
class Sprite;
}  // namespace vesk

namespace components::desk {

class Article : public vesk::Component {
 public:
  static constexpr const char* NAME = "Article";
  static calvane::ColorPtr HOVERED_COLOR();
  static calvane::ColorPtr NORMAL_COLOR();
  static constexpr int SCRATCHED_OFFSET = -6;
  static constexpr double SLIDE_TIME = 0.2;
  static constexpr int POINT_SIZE = 16;

  using TextPtr = std::shared_ptr<vesk::Text>;
  using SpritePtr = std::shared_ptr<vesk::Sprite>;
  using GeometryPtr = std::shared_ptr<calvane::geometry::Geometry>;
  using LinePtr = std::shared_ptr<ArticleLineData>;

  // `pack` is the desk atlas.
  explicit Article(AtlasBundlePtr pack);

  void init() override;
  void onremoved() override;
  void ondestroy() override;
  void onmousedown(const std::shared_ptr<vesk::MouseEvent>& e) override;
  void onmouseup(const std::shared_ptr<vesk::MouseEvent>& e) override;
  void onmousemove(const std::shared_ptr<vesk::MouseEvent>& e) override;

  virtual ArticlePtr get_articleData() const { return m_article; }
  virtual void fillArticle(const ArticlePtr& article);
  virtual void show(const rt::Value& data);
  virtual void hide(const rt::Value& data);
  virtual void clear();
  virtual void calculatePoints();
  virtual void tracePoints() {}

  // What the sheet shows, for the desk and its tests.
  const std::map<std::string, TextPtr>& fields() const { return m_fields; }
  const std::map<std::string, std::vector<SpritePtr>>& redLines() const { return m_lines; }
  const std::map<std::string, LinePtr>& data() const { return m_data; }
  const std::map<std::string, GeometryPtr>& outlines() const { return m_geoms; }
  SpritePtr headlineSprite() const { return m_headlineSprite; }
  int singleLineHeight() const { return m_singleLineHeight; }

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  void onFillArticle(const rt::Value& data) { fillArticle(data.object_as<ArticleData>()); }
  std::shared_ptr<vesk::Sprite> sheet() const;
  // The height of a wrapped text at the sheet's point size.
  int measure(const std::string& wrapped) const;
  std::vector<SpritePtr> drawRedLines(const TextPtr& text, double depth);
  void addOutline(const std::string& key, const TextPtr& text, double w, double h,
                  bool atTextPosition);
  bool contains(const std::string& key, const calvane::Vector& pos) const;
  void subscribeMouse(bool on);
  // Where the sheet and each line's hit outline lie, the lines as "article_<text name>"
  // (end-to-end tests strike lines).
  void reportLines() const;

  std::map<std::string, TextPtr> m_fields;
  std::map<std::string, GeometryPtr> m_geoms;
  std::map<std::string, LinePtr> m_data;
  std::map<std::string, bool> m_inside;
  std::map<std::string, std::vector<SpritePtr>> m_lines;
  ArticlePtr m_article;
  SpritePtr m_headlineSprite;
  bool m_insideHeadline = false;
  AtlasBundlePtr m_packdata;
  std::shared_ptr<calvane::BitmapFont> m_font;
  int m_singleLineHeight = 0;
  vesk::tween::IGenericActuatorPtr m_showTween;
  bool m_subscribed = false;
};

}  // namespace components::desk
