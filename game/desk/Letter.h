#pragma once
// One letter of the week, shown twice: a small sheet in the bundle at the top of the desk and
// a large open sheet that slides up from the bottom edge to be read. The sender code (the
// sender text before a ":") picks the kind: the pictures of both sheets, the envelope around
// the open sheet, the font of the text, where the open sheet rests, and the identifier drag
// and drop reads. A letter from a journalist sets that journalist's weeks of absence.
//
// Added to the open sheet's sprite (made by the letter bundle). The desk screen provides: the
// "desk" pack with the frames "letters/letter_open", "letter_unread", "letters/front",
// "letters/back" and the frames of each kind present ("letters/loyalist_letter_open",
// "letters/front_loyalist", "letters/loyalist_letter", "letters/rebel_letter_open",
// "letters/rebel_letter", "letters/romival_letter_open", "letters/industry_letter",
// "letters/propaganda/<text>", "letters/propaganda", "letters/note_open", "letters/note"); the
// fonts "pagenumber" and "handwritten_2". A missing frame is an error naming it when the
// component is added, a missing font one naming it when the entity is initialised.
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "game/model/LetterData.h"
#include "renderer/math/Forward.h"

namespace vesk {
class Sprite;
class Text;
}  // namespace vesk
struct AtlasBundle;

namespace components::desk {

class Letter : public vesk::Component {
 public:
  static constexpr const char* NAME = "Letter";
  using SpritePtr = std::shared_ptr<vesk::Sprite>;
  // Depths of the open sheet's parts; the small sheet's is given.
  static constexpr double OPEN_DEPTH = 11;
  static constexpr double SLIDE_SECONDS = 0.2;

  // A letter from a journalist ("A", "F", "P", "J", the whole sender text) sets that
  // journalist's weeks of absence to the letter's, unless the letter gives none.
  Letter(LetterPtr letter, double smallDepth);

  SpritePtr m_smallLetter;
  SpritePtr m_letterBack;
  SpritePtr m_letterFront;
  LetterPtr m_letterData;
  std::shared_ptr<vesk::Text> m_text;
  std::shared_ptr<AtlasBundle> m_bundle;
  double m_depth = 0;
  calvane::VectorPtr m_openPosition;

  void onadded() override;
  void init() override;
  void onremoved() override {}
  void ondestroy() override {}

  virtual SpritePtr get_smallLetter() const;
  virtual SpritePtr set_smallLetter(const SpritePtr& sprite);
  // The journalist index of a sender code ("A" 0, "F" 1, "P" 2, "J" 3), -1 for anyone else.
  static int senderToIndex(const std::string& code);
  // The sender text before its first ":" (a ":" at the very start is kept).
  static std::string senderCode(const std::string& sender);
  // The identifier drag and drop reads for a sender's letter ("letter_rebel" ...).
  static std::string identifierOf(const std::string& sender);
  virtual void switchLetterSprites(const std::string& sender);
  // Listeners of the open sheet ("show", "hide", "mouse.on_drag"); payloads are not read.
  virtual void showLarge(const rt::Value& event);
  virtual void hideLarge(const rt::Value& event);
  virtual void onDragLetter(const rt::Value& event);
  // Slides of the small sheet; payloads are not read.
  virtual void showSmall(const rt::Value& event);
  virtual void hideSmall(const rt::Value& event);
  virtual void onDragSmallLetter(const rt::Value& event);
  virtual void onDrop(const rt::Value&) {}
  virtual void onEnterSmallLetter(const rt::Value&) {}
  virtual void onExitSmallLetter(const rt::Value&) {}

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  SpritePtr openSheet() const;
  double hiddenOpenY() const;
  double hiddenSmallY() const;
};

}  // namespace components::desk
