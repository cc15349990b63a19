#pragma once
// Turns the scene's "cursor" sprite into the drag cursor: a picture of the dragged object that
// follows the pointer. The cursor events fired on its entity ("cursor.paper", "cursor.rebel"
// ...) show the matching atlas frame; "cursor.hide" hides it. It starts hidden.
#include <memory>
#include <string>

#include "engine/scene/Component.h"

namespace vesk {
class Sprite;
namespace importers::texturepacker {
class TexturePackerData;
}
}  // namespace vesk

namespace components {

class SpriteCursor : public vesk::Component {
 public:
  static constexpr const char* NAME = "SpriteCursor";
  using PackPtr = std::shared_ptr<vesk::importers::texturepacker::TexturePackerData>;

  explicit SpriteCursor(PackPtr texturePack);

  PackPtr m_texturePack;

  void init() override;
  // Keeps the sprite on the pointer, shown or hidden.
  void update(double dt) override;
  void onremoved() override {}
  void ondestroy() override {}

  virtual void activateLetterCursor(const rt::Value& event);
  virtual void activateLoyalistLetterCursor(const rt::Value& event);
  virtual void activateRebelLetterCursor(const rt::Value& event);
  virtual void activatePropagandaLetterCursor(const rt::Value& event);
  virtual void activateIndustryLetterCursor(const rt::Value& event);
  virtual void activateNoteLetterCursor(const rt::Value& event);
  virtual void activatePaperCursor(const rt::Value& event);
  virtual void activateHandbookCursor(const rt::Value& event);
  virtual void activateCheckbookCursor(const rt::Value& event);
  virtual void activateReportCursor(const rt::Value& event);
  virtual void activateEmployeesCursor(const rt::Value& event);
  virtual void deactivateCursor(const rt::Value& event);
  // Shows the named atlas frame on the sprite, centred on its position. A frame the atlas
  // lacks is logged once and changes nothing.
  virtual void setSprite(vesk::Sprite& sprite, const std::string& frameName);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  void show(const char* frameName);
};

}  // namespace components
