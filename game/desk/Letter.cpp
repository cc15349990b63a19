/*
 * Drives a desk letter as a component on its open-sheet sprite. onadded gives the sheet the plain
 * letter's frames and builds a small sprite plus an envelope front and back parented to the sheet.
 * It then calls switchLetterSprites, which picks frames, origin, rest position and identifier from
 * the sender's code. init adds the wrapped text and reads the sheet size that those frames set.
 * SHOW, HIDE and MOUSE_DRAG slide the sheet between its rest position and just below the screen by
 * tween. The constructor also copies the letter's week absence onto its journalist.
 */
#include "game/desk/Letter.h"

#include <stdexcept>

#include "engine/core/Screen.h"
#include "engine/core/Vesk.h"
#include "engine/scene/Entity.h"
#include "engine/tween/Actuate.h"
#include "engine/visuals/Sprite.h"
#include "engine/visuals/Text.h"
#include "game/components/Listen.h"
#include "game/components/MouseEvents.h"
#include "game/components/ObjectIdentifier.h"
#include "game/components/ReturnToOriginDrop.h"
#include "game/desk/DeskPack.h"
#include "game/desk/SceneBroadcast.h"
#include "game/model/JournalistManager.h"
#include "game/model/ParcelManager.h"
#include "game/utility/BoundsReport.h"
#include "game/utility/DocumentUtils.h"
#include "game/utility/GameEvents.h"
#include "game/utility/Resolution.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

namespace components::desk {

namespace {

using vesk::tween::Actuate;

// What a sender code makes of a letter. Frames of the open sheet marked `openSize` give their
// size too; the others keep the plain letter's size. No envelope front: the envelope is hidden.
struct LetterKind {
  // Compared with senderCode(sender), the part of the sender before its colon.
  const char* code;
  const char* openFrame;  // null: "letters/propaganda/" + the letter's text
  bool openSize;
  const char* envelopeFront;
  const char* smallFrame;
  // Set as the ID of both the open sheet's and the small sprite's ObjectIdentifier.
  const char* id;
  // Puts the rest position's y at half the screen height instead of the bottom edge.
  bool restsMidScreen;
};

// Codes match by whole-string equality, so "RI:x" gives code "RI" and reaches the third entry,
// never the "R" one.
const LetterKind KINDS[] = {
    {"L", "letters/loyalist_letter_open", false, "letters/front_loyalist",
     "letters/loyalist_letter", "letter_loyalist", false},
    {"R", "letters/rebel_letter_open", false, nullptr, "letters/rebel_letter", "letter_rebel",
     false},
    {"RI", "letters/romival_letter_open", false, nullptr, "letters/industry_letter",
     "letter_industry", false},
    {"PROP", nullptr, true, nullptr, "letters/propaganda", "letter_propaganda", true},
    {"N", "letters/note_open", true, nullptr, "letters/note", "letter_note", true},
};
// Used for any code not in KINDS, including an empty sender. onadded also takes its frames before
// the kind is applied.
const LetterKind PLAIN = {"", "letters/letter_open", true, "letters/front", "letter_unread",
                          "letter", false};

const LetterKind& kindOf(const std::string& sender) {
  const std::string code = Letter::senderCode(sender);
  for (const LetterKind& kind : KINDS)
    if (code == kind.code) return kind;
  return PLAIN;
}

// Makes a new vector with the same x and y, so the sprite never holds the frame's own size object.
calvane::VectorPtr copy(const calvane::VectorPtr& v) {
  return calvane::Vector::create(v->x, v->y);
}

void applyFrame(const Letter::SpritePtr& sprite,
                const vesk::importers::texturepacker::TexturePackerFramePtr& frame,
                bool withSize) {
  // Without `withSize`, the sprite keeps its current size and only its uv changes.
  sprite->set_uv(frame->uv->clone());
  if (withSize) sprite->set_size(copy(frame->size));
}

// Does nothing for a null sprite or one without an ObjectIdentifier.
void setIdentifier(const Letter::SpritePtr& sprite, const std::string& id) {
  if (!sprite) return;
  if (auto identifier =
          std::dynamic_pointer_cast<ObjectIdentifier>(sprite->get(ObjectIdentifier::NAME)))
    identifier->set_ID(id);
}

// The pieces that make a sheet draggable, droppable back where it came from, and named.
void makeDraggable(const Letter::SpritePtr& sheet) {
  sheet->add(std::make_shared<MouseEvents>());
  // The "letter" ID is a default that switchLetterSprites replaces with the kind's id.
  sheet->add(std::make_shared<ObjectIdentifier>("letter"));
  sheet->add(std::make_shared<ReturnToOriginDrop>());
}

std::shared_ptr<calvane::BitmapFont> font(const std::string& name) {
  auto found = utility::DocumentUtils::stringToFont(name);
  // Throws naming the font's file path when stringToFont finds nothing.
  if (!found) throw std::runtime_error("assets/fonts/" + name + ".fnt: the font is not loaded");
  return found;
}

// Returns null when there is no sheet or it has no position, so callers must check before
// attaching onComplete. Only the coordinates named in `target` are tweened, so a record with only
// "y" leaves x alone.
vesk::tween::IGenericActuatorPtr slideTo(const Letter::SpritePtr& sheet, rt::RecordPtr target) {
  if (auto pos = sheet ? sheet->get_pos() : nullptr)
    return Actuate::tween(rt::Value(pos), Letter::SLIDE_SECONDS, rt::Value(target));
  return nullptr;
}

}  // namespace

Letter::Letter(LetterPtr letter, double smallDepth)
    : vesk::Component(rt::Record::make({{"name", NAME}})),
      m_letterData(std::move(letter)),
      m_depth(smallDepth) {
  // A null letter is allowed, and onadded then treats the sender as "".
  if (!m_letterData) return;
  // Uses the whole sender string, so only the exact codes "A", "F", "P" and "J" reach a
  // journalist.
  const int journalist = senderToIndex(m_letterData->sender);
  // A letter that gives no absence (an empty cell) leaves the journalist's as it is.
  if (journalist < 0 || m_letterData->week_absence < 0) return;
  // An index with no journalist behind it is skipped without error.
  if (auto found = JournalistManager::Get(journalist))
    found->set_weekAbsence(m_letterData->week_absence);
}

// "A"→0, "F"→1, "P"→2, "J"→3, and any other string gives -1.
int Letter::senderToIndex(const std::string& code) {
  static const char* const JOURNALISTS[] = {"A", "F", "P", "J"};
  for (int i = 0; i < 4; ++i)
    if (code == JOURNALISTS[i]) return i;
  return -1;
}

// "RI:x" gives "RI". ":x" has its colon at position 0 and so stays whole, as does any sender
// without a colon.
std::string Letter::senderCode(const std::string& sender) {
  const auto colon = sender.find(':');
  return colon != std::string::npos && colon >= 1 ? sender.substr(0, colon) : sender;
}

std::string Letter::identifierOf(const std::string& sender) {
  return kindOf(sender).id;
}

Letter::SpritePtr Letter::openSheet() const {
  // Null when the component's entity is not a sprite.
  return std::dynamic_pointer_cast<vesk::Sprite>(get_entity());
}

Letter::SpritePtr Letter::get_smallLetter() const {
  return m_smallLetter;
}

Letter::SpritePtr Letter::set_smallLetter(const SpritePtr& sprite) {
  // Returns the stored pointer so the reflected "smallLetter" property can use it as its setter.
  return m_smallLetter = sprite;
}

void Letter::onadded() {
  auto open = openSheet();
  // Fails fast, because everything below positions and parents pieces to this sprite.
  if (!open) throw std::runtime_error("Letter: the open sheet must be a sprite");
  m_bundle = ParcelManager::findTexturePackerBundle(DESK_PACK);
  const auto ratio = utility::Resolution::get_ratio();

  // Starts from the plain letter's frame and size. switchLetterSprites at the end applies the
  // sender's kind.
  auto openFrame = deskFrame(m_bundle, PLAIN.openFrame);
  open->set_texture(m_bundle->texture);
  applyFrame(open, openFrame, true);
  // Held by its bottom centre; a kind with a sheet of its own size is held by its own
  // (switchLetterSprites).
  open->set_centered(false);
  open->set_origin(calvane::Vector::create(open->size->x * 0.5, open->size->y));
  open->set_depth(OPEN_DEPTH);

  auto unread = deskFrame(m_bundle, PLAIN.smallFrame);
  // The small letter's origin is its top centre at first, and switchLetterSprites later moves the
  // origin's x to 0. It is scaled by the resolution ratio.
  m_smallLetter = vesk::Entity::create<vesk::Sprite>(rt::Record::make(
      {{"name", open->name + ":small"},
       {"uv", rt::Value(unread->uv->clone())},
       {"size", rt::Value(copy(unread->size))},
       {"origin", rt::Value(calvane::Vector::create(unread->size->x * 0.5, 0))},
       {"centered", false},
       {"texture", rt::Value(m_bundle->texture)},
       {"depth", m_depth},
       {"scale", rt::Value(copy(ratio))}}));
  // Both the small letter and the open sheet can be dragged, identified and dropped back to where
  // they came from.
  makeDraggable(m_smallLetter);
  makeDraggable(open);

  listen(*this, GameEvents::MOUSE_DRAG, &Letter::onDragLetter);
  listen(*this, GameEvents::SHOW, &Letter::showLarge);
  listen(*this, GameEvents::HIDE, &Letter::hideLarge);

  // Each part sits at the sheet's bottom centre in the sheet's space, with its own bottom-centre
  // origin, so the bottom edges line up. The front draws one above the sheet and the back 0.2
  // below it.
  auto envelope = [&](const std::string& frameName, double depth) {
    auto frame = deskFrame(m_bundle, frameName);
    auto part = vesk::Entity::create<vesk::Sprite>(rt::Record::make(
        {{"name", open->name + ":" + frameName},
         {"name_unique", true},
         {"pos", rt::Value(calvane::Vector::create(open->size->x * 0.5, open->size->y))},
         {"uv", rt::Value(frame->uv->clone())},
         {"size", rt::Value(copy(frame->size))},
         {"origin", rt::Value(calvane::Vector::create(frame->size->x * 0.5, frame->size->y))},
         {"centered", false},
         {"texture", rt::Value(m_bundle->texture)},
         {"depth", depth}}));
    part->transform->set_parent(open->transform);
    return part;
  };
  // The front uses the plain envelope. switchLetterSprites swaps it for the kind's front or hides
  // both parts.
  m_letterFront = envelope(PLAIN.envelopeFront, OPEN_DEPTH + 1);
  m_letterBack = envelope("letters/back", OPEN_DEPTH - 0.2);

  // Starts hidden just below the bottom edge.
  open->set_pos(calvane::Vector::create(open->get_pos()->x, hiddenOpenY()));
  switchLetterSprites(m_letterData ? m_letterData->sender : "");
}

// Adds one scaled sheet height to the screen's bottom y. For example, a bottom of 720, a ratio of
// 2 and a height of 100 give 920.
double Letter::hiddenOpenY() const {
  auto open = openSheet();
  return utility::Resolution::PercentageToPos(0, 100)->y +
         utility::Resolution::get_ratio()->y * (open ? open->size->y : 0);
}

// Lies one scaled small-letter height above 0. For example, a ratio of 2 and a height of 30 give
// -60.
double Letter::hiddenSmallY() const {
  return -(utility::Resolution::get_ratio()->y * (m_smallLetter ? m_smallLetter->size->y : 0));
}

void Letter::switchLetterSprites(const std::string& sender) {
  auto open = openSheet();
  if (!open || !m_bundle) return;
  // The rest position is the screen's bottom edge at the sheet's current x. A poster or note later
  // moves it to mid-screen.
  m_openPosition = utility::Resolution::PercentageToPos(0, 100);
  m_openPosition->x = open->get_pos()->x;

  const LetterKind& kind = kindOf(sender);
  // A poster's frame is named after the letter's text, so text "x" gives "letters/propaganda/x".
  const std::string openName =
      kind.openFrame ? kind.openFrame
                     : "letters/propaganda/" + (m_letterData ? m_letterData->text : "");
  // Kinds without `openSize` keep the plain letter's size and the origin onadded set.
  applyFrame(open, deskFrame(m_bundle, openName), kind.openSize);
  if (!kind.openFrame) {  // a poster is held by its centre
    open->set_origin(calvane::Vector::create(open->size->x * 0.5, open->size->y * 0.5));
  } else if (kind.openSize) {
    // A sheet of its own size is held by its own bottom centre: kept at the plain letter's, a
    // note shorter than it would open with its bottom edge that much above where it rests, most
    // of it above the window.
    open->set_origin(calvane::Vector::create(open->size->x * 0.5, open->size->y));
  }
  // Only kinds with an envelope front, the loyalist and plain ones, keep the envelope. Its back uv
  // is set again alongside the front.
  if (kind.envelopeFront) {
    m_letterBack->set_uv(deskFrame(m_bundle, "letters/back")->uv->clone());
    m_letterFront->set_uv(deskFrame(m_bundle, kind.envelopeFront)->uv->clone());
  } else {
    m_letterBack->set_visible(false);
    m_letterFront->set_visible(false);
  }
  applyFrame(m_smallLetter, deskFrame(m_bundle, kind.smallFrame), true);
  // The y is cut to an int, so a screen height of 721 gives 360. Without a screen it is 0.
  if (kind.restsMidScreen) {
    auto screen = vesk::Vesk::get_screen();
    m_openPosition->y = screen ? static_cast<int>(screen->get_h() * 0.5) : 0;
  }
  setIdentifier(open, kind.id);
  setIdentifier(m_smallLetter, kind.id);
  // Keeps the origin's y and moves x to 0, so the small letter's left edge sits at its position.
  auto origin = m_smallLetter->get_origin();
  m_smallLetter->set_origin(calvane::Vector::create(0, origin ? origin->y : 0));
}

// Does nothing without a sheet or letter data. The text's width depends on the sheet size that
// switchLetterSprites applied.
void Letter::init() {
  auto open = openSheet();
  if (!open || !m_letterData) return;
  const std::string code = senderCode(m_letterData->sender);
  if (code == "PROP") return;  // a poster has no text
  // Loyalist and industry letters are printed in 8-point "pagenumber". All other kinds are
  // handwritten in 16-point "handwritten_2".
  const bool printed = code == "RI" || code == "L";
  auto chosen = font(printed ? "pagenumber" : "handwritten_2");
  const int size = printed ? 8 : 16;
  // The handwriting is laid out at half its size in half the width, then drawn at full size.
  const double width = printed ? open->size->x - 30 : (open->size->x - 30) * 0.5;
  const std::string wrapped = utility::DocumentUtils::wrapTextToBounds(
      m_letterData->text, calvane::Rectangle(10, 0, width, open->size->y), 8, chosen);
  m_text = vesk::Entity::create<vesk::Text>(rt::Record::make(
      {{"name", "letter_text"},
       {"name_unique", true},
       {"color", rt::Value(calvane::Color::create(66 / 255.0, 63 / 255.0, 51 / 255.0, 1))},
       {"text", wrapped},
       {"align", 0},
       {"align_vertical", 3},
       {"point_size", size},
       {"depth", open->depth + 1},
       {"pos", rt::Value(calvane::Vector::create(20, 10))},
       {"font", rt::Value(chosen)}}));
  m_text->transform->set_parent(open->transform);
  // Rebel letters get extra line spacing and their own offset, and notes get a different one.
  // Every other kind keeps (20, 10).
  if (code == "R") {
    m_text->set_line_spacing(4);
    m_text->set_pos(calvane::Vector::create(26, 20));
  } else if (code == "N") {
    m_text->set_pos(calvane::Vector::create(16, 19));
  }
}

void Letter::showLarge(const rt::Value&) {
  // Does nothing until switchLetterSprites has set a rest position.
  if (!m_openPosition) return;
  auto tween =
      slideTo(openSheet(), rt::Record::make({{"x", m_openPosition->x.get()}, {"y", m_openPosition->y.get()}}));
  // Bounds are reported only when reporting is on, and only once the slide ends. The weak pointer
  // keeps the callback from holding the sheet alive.
  if (tween && utility::BoundsReport::enabled()) {
    std::weak_ptr<vesk::Sprite> sheet = openSheet();
    tween->onComplete(rt::Value(rt::Function([sheet](const rt::Args&) {
      utility::BoundsReport::report({sheet.lock()});
      return rt::Value();
    })));
  }
}

void Letter::hideLarge(const rt::Value& event) {
  // Slides the sheet down exactly as a drag does.
  onDragLetter(event);
  // Put away, the letter hands input back to the whole desk.
  fireOnEveryEntity(GameEvents::ACTIVATE);
}

void Letter::onDragLetter(const rt::Value&) {
  // Slides only y, so the sheet leaves the screen straight down from where it is.
  slideTo(openSheet(), rt::Record::make({{"y", hiddenOpenY()}}));
}

void Letter::showSmall(const rt::Value&) {
  // The small letter is active at once, while its slide down to y 0 is still running.
  slideTo(m_smallLetter, rt::Record::make({{"y", 0.0}}));
  if (m_smallLetter) m_smallLetter->set_active(true);
}

void Letter::hideSmall(const rt::Value& event) {
  onDragSmallLetter(event);
  // Goes inactive right away while the tween up is still running.
  if (m_smallLetter) m_smallLetter->set_active(false);
}

void Letter::onDragSmallLetter(const rt::Value&) {
  slideTo(m_smallLetter, rt::Record::make({{"y", hiddenSmallY()}}));
}

// Builds the reflection info once. The factory takes the letter data object and the small letter's
// depth, in that order.
const rt::TypeInfo& Letter::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Letter>("components.desk.Letter", &vesk::Component::type_table())
          .factory([](const rt::Args& a) {
            return std::make_shared<Letter>(rt::arg(a, 0).object_as<LetterData>(),
                                            rt::arg(a, 1).to_number());
          })
          .property("smallLetter", &Letter::get_smallLetter, &Letter::set_smallLetter)
          .field("m_depth", &Letter::m_depth, false)
          .field("m_openPosition", &Letter::m_openPosition, false)
          .static_fn("senderToIndex",
                     [](const rt::Args& a) { return senderToIndex(rt::arg(a, 0).as_string()); })
          .method("showLarge", [](Letter& c, const rt::Args& a) { c.showLarge(rt::arg(a, 0)); })
          .method("hideLarge", [](Letter& c, const rt::Args& a) { c.hideLarge(rt::arg(a, 0)); })
          .build();
  return info;
}

const rt::TypeInfo& Letter::type_info() const {
  // Every instance reports the one shared static description.
  return classInfo();
}

}  // namespace components::desk
