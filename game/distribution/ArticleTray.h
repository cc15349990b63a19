#pragma once
// The drawer of article miniatures on the layout view: one miniature per journalist who was
// given an article this week, dragged from here onto the layout paper. Only a strip shows while
// it is closed; it opens while the pointer is over that strip and closes when the pointer
// leaves the open drawer; it slides out of sight for the distribution view and back after it.
// In the first week a hint with a bobbing pointer sits on it until it is first opened.
//
// Made with `ArticleTray::make(depth)`; needs the "desk" pack (frames "articles_container",
// "article_small", "fake_text", "name_tags/tag_<name>", and in the first week
// "tutorials/tutorial_articles" and "tutorials/tutorial_pointer").
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/actuators/IGenericActuator.h"
#include "engine/visuals/Sprite.h"
#include "game/model/ParcelManager.h"

namespace components::distribution {

class ArticleTray : public vesk::Sprite {
 public:
  using DragHandler = std::function<void(const rt::Value&)>;
  static constexpr const char* NAME = "ArticleTray";
  static constexpr double OPEN_SECONDS = 0.4;
  static constexpr double OUT_SECONDS = 0.2;
  static constexpr double MINIATURE_SPACING = 75;

  static std::shared_ptr<ArticleTray> make(double depth);

  calvane::VectorPtr m_trayClosedPosition;
  calvane::VectorPtr m_trayOpenPosition;
  calvane::VectorPtr m_trayOutPosition;
  vesk::SpritePtr m_trayArea;
  vesk::SpritePtr m_trayOpenArea;
  bool m_isOpen = false;
  std::vector<vesk::SpritePtr> m_layoutPages;
  double m_depth = 0;
  vesk::SpritePtr m_tutorialArticles;
  vesk::SpritePtr m_tutorialPointer;
  bool m_isActive = true;

  // Options: `depth`.
  void construct(const rt::RecordPtr& options) override;
  void update(double dt) override;

  virtual void onDrag(const rt::Value&) {}
  // One miniature per journalist holding an article, right to left; `onDrag` hears each
  // miniature's "mouse.on_drag". Miniatures of an earlier call are destroyed first.
  virtual void createArticles(const DragHandler& onDrag);
  virtual vesk::SpritePtr createLayoutPage(const AtlasBundlePtr& bundle,
                                           const calvane::TransformPtr& parent,
                                           const std::string& name, const calvane::VectorPtr& pos,
                                           int articleIndex, const std::string& tag);
  virtual void show();
  virtual void hide();
  virtual void open();
  virtual void close();
  virtual void tweenIn();
  virtual void tweenOut();

  // "tag_" + the journalist's name in lower case for the four staff journalists, else "tag_".
  static std::string nameTag(const std::string& journalistName);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  vesk::tween::actuators::IGenericActuatorPtr slideTo(double x, double seconds);
  void setZones(bool on);
  // Shows or hides the first week's hint while it has not been retired by an opening.
  void showHint(bool on);
  void onActivate(const rt::Value&) { m_isActive = true; }
  void onInactivate(const rt::Value&) { m_isActive = false; }
  void clearArticles();
};

}  // namespace components::distribution
