/*
 * Runs the coffee-break screen between weeks. On entry it builds the staff room from a fixed
 * sprite table, leaving out the sprites of journalists not at work, and adds a dialog text and a
 * speaker text. The first update picks a dialog whose lines can all be spoken. Each accepted
 * click, or the per-line timer, shows the next line that passes its checks, and the profile
 * records the ids of shown and skipped lines. When no line is left, the calendar advances, each
 * journalist at work recomputes stats, and control passes to the desk with the data the screen was
 * entered with. F12 leaves for the menu.
 */
#include "game/screens/CoffeeState.h"

#include <stdexcept>

#include "engine/components/SpriteAnimation.h"
#include "engine/resources/TexturePackerData.h"
#include "engine/visuals/Sprite.h"
#include "engine/visuals/SpriteAnimationData.h"
#include "engine/visuals/Text.h"
#include "game/model/DialogManager.h"
#include "game/model/Journalist.h"
#include "game/model/JournalistManager.h"
#include "game/model/ModelRandom.h"
#include "game/model/Profile.h"
#include "game/model/WeekManager.h"
#include "game/screens/HandOver.h"
#include "game/screens/ScreenOptions.h"
#include "game/screens/ScreenSprites.h"
#include "game/utility/BoundsReport.h"
#include "game/utility/DocumentUtils.h"
#include "game/utility/GameLog.h"
#include "game/utility/MouseEventHandler.h"
#include "game/utility/Resolution.h"
#include "platform/timer/Timer.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "runtime/Random.h"

namespace screenstates {

namespace {

// Actor letters used in dialog lines, in journalist index order; a letter's position is the index
// passed to available.
const struct {
  const char* letter;
  const char* name;
} ACTORS[] = {{"A", "Anne"}, {"F", "Frank"}, {"P", "Phil"}, {"J", "Julie"}};

// The staff room; journalist sprites name their journalist, cups hang from their owner.
struct Piece {
  const char* name;
  const char* frame;
  const char* parent;  // null: the root
  double ox, oy;       // origin; NaN: centred on the frame
  double depth;
  int journalist;  // -1: always shown
};

// Each cup follows its owner in this table and shares the owner's journalist index, so both are
// skipped together and the parent lookup in buildScene finds a sprite already made.
const Piece SCENE[] = {
    {"background", "background", nullptr, NAN, NAN, 0, -1},
    {"frame", "frame", nullptr, NAN, NAN, 30, -1},
    {"chairs_table_front", "chairs_table_front", nullptr, 100, 27, 10, -1},
    {"anne", "anne/anne_0", nullptr, 39, 50, 9, 0},
    {"anne_cup", "anne_cup/anne_cup_0", "anne", -27, -28, 10, 0},
    {"frank", "frank/frank_0", nullptr, 95, 49, 9, 1},
    {"frank_cup", "frank_cup/frank_cup_0", "frank", -39, -27, 10, 1},
    {"phil", "phil/phil_0", nullptr, -10, 49, 9, 2},
    {"phil_cup", "phil_cup/phil_cup_0", "phil", 0, -27, 10, 2},
    {"julie", "julie/julie_0", nullptr, -46, 50, 9, 3},
    {"julie_cup", "julie_cup/julie_cup_0", "julie", -6, -28, 10, 3},
    {"chairs_back", "chairs_back", nullptr, 42, 27, 8, -1},
    {"sun_light", "sun_light", nullptr, NAN, NAN, 11, -1},
};

// Characters, not bytes, of a UTF-8 text.
int characters(const std::string& text) {
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so a two-byte "é" counts
  // once.
  int n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

CoffeeState::CoffeeState(const rt::RecordPtr& options) : ScreenState(named(options, "CoffeeState")) {}

bool CoffeeState::available(int index) {
  auto journalist = JournalistManager::Get(index);
  return journalist && !journalist->get_resigned();
}

void CoffeeState::onenter(const rt::Value& payload) {
  m_started = false;
  m_stateTransitionData = payload;
  // DialogManager::Reset runs only at week 0. If it throws, the error is logged and the screen
  // still loads.
  if (WeekManager::getWeek() == 0) {
    try {
      DialogManager::Reset();
    } catch (const std::exception& e) {
      // Without dialogs the break ends at its first frame; the week still moves on.
      GameLog::warn(std::string("coffee break: ") + e.what());
    }
  }
  // The scene is built right away, inside onenter.
  onCompleteLoad(payload);
}

void CoffeeState::onCompleteLoad(const rt::Value& payload) {
  auto atlas = screenAtlas("coffee_break");
  auto ratio = utility::Resolution::get_ratio();
  // The root sits at the screen centre and is scaled by the resolution ratio, so every child
  // position is in that scaled space.
  m_root = vesk::Entity::create(rt::Record::make({
      {"name", "root"},
      {"pos", rt::Value(utility::Resolution::PercentageToPos(50, 50))},
      {"scale", rt::Value(calvane::Vector::create(ratio->x, ratio->y))},
  }));
  buildScene(atlas);
  auto font = ParcelManager::findFont("pagenumber");
  auto text = [&](const char* name, double x, double y, calvane::ColorPtr color, double depth,
                  const char* initial) {
    auto options = rt::Record::make({
        {"name", name},
        {"pos", rt::Value(calvane::Vector::create(x, y))},
        {"color", rt::Value(color)},
        {"depth", depth},
        {"text", initial},
        {"point_size", 8},
        {"parent", rt::Value(m_root)},
    });
    // The font option is passed only when the font is found.
    if (font) options->set("font", rt::Value(font));
    return options;
  };
  // Both texts are overwritten when the first line is shown. Depths 31 and 32 place them above the
  // frame, which sits at 30.
  auto dialog = text("dialog_text", 0, 100, calvane::Color::create(203 / 255.0, 200 / 255.0, 188 / 255.0, 1), 31, "Frank: You suck ballz!");
  dialog->set("align", 2);
  m_dialogText = vesk::Entity::create<vesk::Text>(dialog);
  auto name = text("name_text", -143, 90, calvane::Color::create(94 / 255.0, 88 / 255.0, 69 / 255.0, 1), 32, "Anna:");
  name->set("align", 0);
  name->set("align_vertical", 3);
  m_nameText = vesk::Entity::create<vesk::Text>(name);
}

void CoffeeState::buildScene(const AtlasBundlePtr& atlas) {
  std::map<std::string, std::shared_ptr<vesk::Entity>> made;
  for (const auto& piece : SCENE) {
    // Pieces of an absent journalist are skipped, and the cup goes with them.
    if (piece.journalist >= 0 && !available(piece.journalist)) continue;
    auto options = rt::Record::make({
        {"name", piece.name},
        {"pos", rt::Value(calvane::Vector::create(0, 0))},
        {"depth", piece.depth},
        {"parent", rt::Value(piece.parent ? made[piece.parent] : m_root)},
    });
    // The frame is needed only to centre sun_light; it is null when there is no atlas or no pack
    // data.
    auto frame = atlas && atlas->packData ? atlas->packData->frame(piece.frame) : nullptr;
    // A given origin is used as is. For sun_light, whose origin is NaN, the origin is its frame's
    // centre shifted by (52, 31). Other NaN pieces get no origin option.
    if (!std::isnan(piece.ox)) {
      options->set("origin", rt::Value(calvane::Vector::create(piece.ox, piece.oy)));
    } else if (std::string(piece.name) == "sun_light" && frame && frame->size) {
      options->set("origin", rt::Value(calvane::Vector::create(frame->size->x / 2 + 52,
                                                               frame->size->y / 2 + 31)));
    }
    auto sprite = frameSprite(atlas, piece.frame, options);
    made[piece.name] = sprite;
    // Only journalist pieces are animated, and only when an atlas exists.
    if (piece.journalist < 0 || !atlas) continue;
    auto found = atlas->anims.find(piece.name);
    if (found == atlas->anims.end()) {
      GameLog::warn(std::string("coffee break: no animation \"") + piece.name + "\"");
      continue;
    }
    auto anim = std::make_shared<vesk::components::sprite::SpriteAnimation>(
        rt::Record::make({{"name", "anim"}}));
    sprite->add(anim);
    // A bad animation is logged and the sprite stays on its still frame; the remaining pieces are
    // still built.
    try {
      anim->add_from_json_object(found->second);
      anim->set_animation(piece.name);
    } catch (const std::exception& e) {
      GameLog::warn(std::string("coffee break: animation \"") + piece.name + "\": " + e.what());
      continue;
    }
    anim->set_speed(2);
    anim->loop = true;
    // The figures must not move in step: Frank starts on a random frame, the others later.
    if (std::string(piece.name) == "frank") {
      const int count = anim->current ? anim->current->frame_count : 0;
      if (count > 0) anim->set_frame(1 + rt::Random::instance().next_int(count));
      anim->play();
    } else {
      // A weak pointer, so a delayed start does nothing if the animation is already gone.
      std::weak_ptr<vesk::components::sprite::SpriteAnimation> weak = anim;
      schedule(rt::Random::instance().next_double() * 2, [weak] {
        if (auto a = weak.lock()) a->play();
      });
    }
  }
  utility::BoundsReport::reportAs("coffee_room", made["frame"]);
}

// Splits on commas without trimming, so "A, F" gives "A" and " F", and " F" matches no letter.
// Example: "J,A" with Julie resigned returns "Anne". Because the loop runs while start <= size, an
// empty string is tried once as an empty part and matches nothing.
std::string CoffeeState::getActorFromString(const std::string& actors) {
  size_t start = 0;
  while (start <= actors.size()) {
    size_t end = actors.find(',', start);
    if (end == std::string::npos) end = actors.size();
    const std::string part = actors.substr(start, end - start);
    for (int i = 0; i < 4; ++i)
      if (part == ACTORS[i].letter && available(i)) return ACTORS[i].name;
    start = end + 1;
  }
  return NOBODY;
}

// A line first needs a speaker at work. It then passes if any set check holds: the current week
// equals week_check, the rebel score reaches rebel_check, or id_check has been recorded. A line
// with no check set always passes. Example: week_check 3 at week 2 with no other check set fails.
bool CoffeeState::checkDialogLineRequirements(const DialogLineData& line) {
  if (getActorFromString(line.actors) == NOBODY) return false;
  if (line.week_check != -1 && line.week_check == WeekManager::getWeek()) return true;
  if (line.rebel_check != -1 && line.rebel_check <= Profile::GetRebelScore()) return true;
  if (!line.id_check.empty() && Profile::FindID(line.id_check)) return true;
  return line.week_check == -1 && line.rebel_check == -1 && line.id_check.empty();
}

// Each dialog drawn that cannot be spoken is dropped and the next is drawn. The loop ends on a
// speakable dialog, a null, or a runtime_error from the store.
void CoffeeState::constructDialog() {
  m_dialogs = nullptr;
  for (;;) {
    DialogPtr dialog;
    try {
      dialog = DialogManager::GetDialogByPriority();
    } catch (const std::runtime_error& e) {
      // The store ran dry: the break simply ends.
      GameLog::warn(std::string("coffee break: ") + e.what() + "; the break ends");
    }
    if (!dialog) break;
    bool speakable = true;
    for (const auto& line : dialog->lines)
      if (!line || !checkDialogLineRequirements(*line)) speakable = false;
    if (speakable) {
      m_dialogs = dialog;
      break;
    }
  }
  if (!m_dialogs) return dialogDone();
  // The chosen dialog's id is recorded before its first line is shown.
  Profile::PushID(m_dialogs->id);
  nextDialog();
}

void CoffeeState::stopTimer() {
  if (timer) timer->stop();
  timer = nullptr;
}

void CoffeeState::nextDialog() {
  // The pending timer is stopped first, so a click and the timer cannot both advance the same
  // line.
  stopTimer();
  if (!m_dialogs) return dialogDone();
  auto& lines = m_dialogs->lines;
  std::shared_ptr<DialogLineData> line;
  // Lines are taken from the front. A line that fails its checks is recorded with a "!" prefix and
  // skipped.
  while (!lines.empty()) {
    line = lines.front();
    lines.erase(lines.begin());
    if (line && checkDialogLineRequirements(*line)) break;
    if (line) Profile::PushID("!" + line->id);
    line = nullptr;
  }
  if (!line) return dialogDone();
  // The text is rewrapped in place to LINE_WIDTH at point size 8, so the character count below is
  // taken from the wrapped text.
  line->text = utility::DocumentUtils::wrapTextToBounds(
      line->text, *calvane::Rectangle::create(0, 0, LINE_WIDTH, 0), 8,
      ParcelManager::findFont("pagenumber"));
  Profile::PushID(line->id);
  // Seconds per character, so a click nearly always comes first.
  timer = schedule(characters(line->text) * m_dialogTimeScalar, [this] { nextDialog(); });
  if (m_nameText) m_nameText->set_text(getActorFromString(line->actors) + ":");
  if (m_dialogText) m_dialogText->set_text(line->text);
}

void CoffeeState::dialogDone() {
  stopTimer();
  // The calendar moves on before stats are computed and before the hand-over.
  WeekManager::endWeek();
  MouseEventHandler::Reset();
  for (int i = 0; i < 4; ++i)
    if (available(i)) JournalistManager::Get(i)->calculateStats();
  endWeek();
}

void CoffeeState::endWeek() {
  // Forwards the entered data when the payload was an EnterWith; otherwise an empty value is
  // passed.
  auto entered = m_stateTransitionData.object_as<EnterWith>();
  handOver(HandOver::make("DeskState", ParcelManager::DESK_BUNDLE, std::nullopt,
                          EnterWith::make(entered ? entered->data : rt::Value(), false)));
}

void CoffeeState::update(double dt) {
  // The dialog is chosen on the first update, not in onenter.
  if (!m_started) {
    m_started = true;
    constructDialog();
  }
  // The cooldown counts down to 0; an accepted release sets it back to m_mouseCooldown.
  m_currentMouseTime = std::max(0.0, m_currentMouseTime - dt);
}

void CoffeeState::onmousedown(const std::shared_ptr<vesk::MouseEvent>& event) {
  acceptPress(event, m_currentMouseTime, m_mouseDown);
}

void CoffeeState::onmouseup(const std::shared_ptr<vesk::MouseEvent>& event) {
  if (!acceptRelease(event, m_mouseDown)) return;
  // An accepted release restarts the cooldown and shows the next line at once.
  m_currentMouseTime = m_mouseCooldown;
  nextDialog();
}

void CoffeeState::onkeyup(const std::shared_ptr<vesk::KeyEvent>& event) {
  if (!isF12(event)) return;
  handOverToMenu();
  // The timer is stopped as well, so no later line fires after leaving for the menu.
  stopTimer();
}

}  // namespace screenstates
