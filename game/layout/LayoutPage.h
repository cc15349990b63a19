#pragma once
// The miniature of one of the week's articles on the print screen: the article's first kept
// line in small type at the top and rows of grey bars, grouped into short paragraphs, for the
// rest. The player drags it onto the layout paper; its parts hide while it is carried and show
// or hide when its entity hears "show" or "hide".
//
// What the screen provides: a `vesk::Sprite` named "article_small_" + the article's index with
// a MouseEvents (no geometry), an ObjectIdentifier "layout_page" and a ReturnToOriginDrop; the
// record { articleIndex, fake_text (atlas frame value { uv, size }), tag (optional sprite) };
// the font "dunmarraarticle" and the texture "assets/textures/packs/desk.png" loaded before the
// component is added (a missing one is an error naming it).
#include <memory>
#include <vector>

#include "engine/scene/Component.h"

namespace calvane {
class BitmapFont;
class Texture;
}  // namespace calvane
namespace vesk {
class Sprite;
class Text;
}  // namespace vesk

namespace components {

class LayoutPage : public vesk::Component {
 public:
  static constexpr const char* NAME = "LayoutPage";
  static constexpr int SIZE_HEADLINE = 4;

  explicit LayoutPage(rt::RecordPtr data);

  std::shared_ptr<vesk::Text> m_headline;
  // Not owning: the entity owns this component.
  std::weak_ptr<vesk::Sprite> m_sprite;
  std::vector<std::shared_ptr<vesk::Sprite>> m_fakeTexts;
  rt::RecordPtr m_data;
  // Null when the record has none.
  std::shared_ptr<vesk::Sprite> m_tag;

  void init() override;
  void onadded() override;
  void onremoved() override {}
  void ondestroy() override {}

  // The payloads are not read.
  virtual void onDrag(const rt::Value& event);
  virtual void show(const rt::Value& event);
  virtual void hide(const rt::Value& event);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  void setShown(bool shown);

  std::shared_ptr<calvane::BitmapFont> m_font;
  std::shared_ptr<calvane::Texture> m_barTexture;
};

}  // namespace components
