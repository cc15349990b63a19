#pragma once
// A help picture from an atlas, centred on the screen (shifted by an offset in layout units),
// shown while Tab is held. "hide" switches the overlay off (Tab then shows nothing) and "show"
// on again; releasing Tab always hides a picture already up.
#include <string>

#include "engine/resources/TexturePackerData.h"
#include "engine/scene/Component.h"
#include "engine/visuals/Sprite.h"
#include "renderer/core/Texture.h"

namespace components {

class TutorialOverlay : public vesk::Component {
 public:
  static constexpr const char* NAME = "TutorialOverlay";

  TutorialOverlay(vesk::importers::texturepacker::TexturePackerDataPtr data,
                  calvane::TexturePtr texture, std::string name,
                  calvane::VectorPtr offset = nullptr);

  vesk::importers::texturepacker::TexturePackerDataPtr m_data;
  calvane::TexturePtr m_texture;
  std::string m_name;
  calvane::VectorPtr m_offset;
  vesk::SpritePtr m_sprite;
  bool m_active = false;

  void onadded() override;
  // Builds the hidden picture and starts hearing keys. A frame missing from the atlas is an
  // error naming it.
  void init() override;
  void onremoved() override;
  void ondestroy() override;
  void onkeydown(const std::shared_ptr<vesk::KeyEvent>& e) override;
  void onkeyup(const std::shared_ptr<vesk::KeyEvent>& e) override;

  virtual void show(const rt::Value& event);
  virtual void hide(const rt::Value& event);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  void disconnect();
};

}  // namespace components
