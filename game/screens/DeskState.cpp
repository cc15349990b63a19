/*
 * Builds the weekly desk screen and runs one visit on it. `onenter` clears the per-visit state,
 * then either resets the model for a new game or applies last week's score changes.
 * `onCompleteLoad` then rolls the week's articles, and `buildDesk` checks every asset through
 * `missingAssets` before creating the desk entities. On a new game a logo fades in and out, then
 * the week captions (`tweenWeek`), then `startPlay` drops the handbook onto the mat. On a
 * continued game the captions lead to last week's sales and the opinion window. The opinion window
 * queues a step on `m_weekStartActionList`, and the next left click runs it: either the hand-over
 * to the end screen or the return to play. `alphaTo` and `moveXTo` wrap every tween, and call
 * their continuation at once when there is nothing to animate, so these chains never stall on a
 * missing entity.
 */
#include "game/screens/DeskState.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Audio.h"
#include "engine/core/Cursor.h"
#include "engine/core/Screen.h"
#include "engine/core/States.h"
#include "engine/core/Vesk.h"
#include "engine/resources/TexturePackerData.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/core/RenderConstants.h"
#include "renderer/core/Texture.h"
#include "renderer/spatial/Transform.h"
#include "engine/scene/Entity.h"
#include "engine/visuals/Sprite.h"
#include "engine/visuals/Text.h"
#include "game/components/Lookup.h"
#include "game/components/MessagePrompt.h"
#include "game/components/MouseEvents.h"
#include "game/components/ObjectIdentifier.h"
#include "game/components/OpinionSmall.h"
#include "game/components/OpinionWindow.h"
#include "game/components/ReturnToOriginDrop.h"
#include "game/components/SpriteCursor.h"
#include "game/desk/Article.h"
#include "game/desk/ArticleDeskFolder.h"
#include "game/desk/DeskMat.h"
#include "game/desk/SceneBroadcast.h"
#include "game/desk/JournalistFolders.h"
#include "game/desk/LetterDeskBundle.h"
#include "game/desk/LetterTray.h"
#include "game/desk/NoContentPrompt.h"
#include "game/desk/RefusePrompt.h"
#include "game/distribution/DistributionOverlay.h"
#include "game/distribution/Sales.h"
#include "game/layout/Handbook.h"
#include "game/layout/HandbookDesk.h"
#include "game/layout/NotEveryEmployeePrompt.h"
#include "game/model/ArticleManager.h"
#include "game/model/GlobalVars.h"
#include "game/model/Journalist.h"
#include "game/model/JournalistManager.h"
#include "game/model/LetterManager.h"
#include "game/model/PolygonImporter.h"
#include "game/model/Profile.h"
#include "game/model/WeekManager.h"
#include "game/screens/HandOver.h"
#include "game/screens/ScreenOptions.h"
#include "game/screens/ScreenSprites.h"
#include "game/ui/SpriteButton.h"
#include "game/utility/ActionList.h"
#include "game/utility/BoundsReport.h"
#include "game/utility/EntityEvents.h"
#include "game/utility/GlobalPool.h"
#include "game/utility/Jukebox.h"
#include "game/utility/MouseEventHandler.h"
#include "game/utility/Resolution.h"
#include "renderer/geometry/Geometry.h"
#include "renderer/math/Color.h"
#include "renderer/math/Vector.h"

namespace screenstates {

namespace {

// Name of the texture-packer bundle that every desk frame is cut from.
constexpr const char* PACK = "desk";
// Number of journalist slots, read as indices 0 to 3 and handed to `JournalistManager::Reset` on a
// new game.
constexpr int JOURNALISTS = 4;

// Every frame of the desk pack that the screen itself cuts a sprite from.
const std::vector<std::string>& deskFrames() {
  // `missingAssets` looks up each of these in the desk pack before anything is built.
  static const std::vector<std::string> frames = {
      "desk",   "refuse_prompt",     "ashtray",          "desk_mat",
      "lamp",   "letter_tray_empty", "handbook/handbook", "no_articles_in_paper",
      "article_cursor", "send_to_print", "article_picked_up", "handbook_picked_up",
      "opinion_corner", "logo"};
  return frames;
}
// Checked with `ParcelManager::findFont`; the week captions use three of them.
const std::vector<std::string>& deskFonts() {
  static const std::vector<std::string> fonts = {"Qordo26week", "qd08weeksleft",
                                                 "dunmarraarticle", "pagenumber"};
  return fonts;
}
// A file counts as present when it is found either as text or as JSON.
const std::vector<std::string>& deskOutlines() {
  static const std::vector<std::string> outlines = {
      "assets/polygons/mailbox.txt", "assets/polygons/handbook.txt",
      "assets/polygons/article_picked_up.txt", "assets/polygons/handbook_picked_up.txt"};
  return outlines;
}

// Wraps a new vector as an option value for the record-based constructors.
rt::Value vec(double x, double y) { return rt::Value(calvane::Vector::create(x, y)); }
// The resolution ratio as an option value; used as the `scale` of every desk sprite.
rt::Value ratioScale() {
  auto r = utility::Resolution::get_ratio();
  return vec(r->x, r->y);
}

// A line-loop hit outline at `depth`.
calvane::geometry::GeometryPtr outline(double depth) {
  // The shape starts empty; callers fill it through `PolygonImporter`.
  return calvane::geometry::Geometry::create(
      rt::Record::make({{"primitive_type", calvane::PrimitiveType::line_loop}, {"depth", depth}}));
}

// The outline file `id` laid on `sprite`, following it.
calvane::geometry::GeometryPtr attachedOutline(const std::shared_ptr<vesk::Sprite>& sprite,
                                               const std::string& id, double depth) {
  auto shape = outline(depth);
  // Loaded at unit scale, because parenting to the sprite's transform makes the outline follow the
  // sprite's position and scale.
  utility::PolygonImporter::loadToGeometry(*shape, id, calvane::Vector(1, 1));
  shape->transform->set_parent(sprite->transform);
  return shape;
}

// Options of a desk sprite cut from `frame`, scaled by the ratio unless told otherwise.
rt::RecordPtr spriteOptions(const AtlasBundlePtr& atlas, const std::string& name,
                            const std::string& frame, const calvane::VectorPtr& pos,
                            double depth) {
  // `frameOptions` then completes this record for `frame` in `atlas`.
  auto options = rt::Record::make({{"name", name},
                                   {"pos", rt::Value(pos)},
                                   {"depth", depth},
                                   {"scale", ratioScale()}});
  return frameOptions(atlas, frame, options);
}

// A sprite hanging from the top edge at `xPercent` across, centred on that point, taking the
// pointer inside the outline file `outlineFile`.
std::shared_ptr<vesk::Sprite> topEdgeSprite(const AtlasBundlePtr& atlas, const std::string& name,
                                            const std::string& frame, double xPercent,
                                            double depth, const std::string& outlineFile,
                                            double shapeDepth) {
  auto options = spriteOptions(atlas, name, frame,
                               utility::Resolution::PercentageToPos(xPercent, 0), depth);
  // Origin at the frame's top centre: for a frame 200 wide this is (100, 0), so the sprite hangs
  // centred below its point on the top edge.
  options->set("origin", vec(atlas->packData->frame(frame)->size->x / 2, 0));
  auto sprite = frameSprite(atlas, frame, options);
  sprite->add(std::make_shared<components::MouseEvents>(
      attachedOutline(sprite, outlineFile, shapeDepth)));
  return sprite;
}

calvane::VectorPtr moved(const calvane::VectorPtr& p, double dx, double dy) {
  // Returns a new vector and leaves `p` as it is.
  return calvane::Vector::create(p->x + dx, p->y + dy);
}

std::vector<std::shared_ptr<personality::Journalist>> journalists() {
  std::vector<std::shared_ptr<personality::Journalist>> all;
  for (int i = 0; i < JOURNALISTS; ++i)
    if (auto j = JournalistManager::Get(i)) all.push_back(j);
  return all;
}

bool anyJournalistHoldsArticle() {
  // An article index of -1 means the journalist holds no article.
  for (const auto& j : journalists())
    if (j->get_articleIndex() != -1) return true;
  return false;
}

}  // namespace

DeskState::DeskState(const rt::RecordPtr& options) : ScreenState(named(options, "DeskState")) {}

void DeskState::init() {
  // The action list exists from here on, so `onmouseup` never meets a null list before the first
  // entry.
  GlobalPool::Available();
  m_weekStartActionList = std::make_shared<action::ActionList>();
  components::desk::fireOnEveryEntity("inactivate", nullptr);
}

void DeskState::resetModelForNewGame() {
  // Every manager is reset before the week limit is set and before `JournalistManager` is sized to
  // four.
  Profile::Reset();
  ArticleManager::Reset();
  LetterManager::Reset();
  WeekManager::Reset();
  WeekManager::MAX_NUM_WEEKS = NEW_GAME_WEEKS;
  JournalistManager::Reset(JOURNALISTS);
  auto& p = Profile::Instance()->profileData;
  p.currency = NEW_GAME_CURRENCY;
  double opinions = 0;
  // Sums four district opinions; times 0.25 gives their mean. For example, opinions 0.5 each give
  // a sum of 2, so the rebel score is 2 × 0.25 × 200 = 100, which the bars show as
  // `barFraction(100)` = 0.5.
  for (int d = 0; d < 4; ++d) opinions += Profile::GetDistrictOpinion(d);
  p.rebelScore = opinions * 0.25 * 200;
  p.loyalistScore = GlobalVars::LOYALIST_SUSPICION;
  p.sensationScore = 1.0;
}

void DeskState::onenter(const rt::Value& payload) {
  // A payload that is not an `EnterWith` counts as a continued game with empty data.
  auto enter = payload.object_as<EnterWith>();
  const bool newGame = enter && enter->new_game;
  const rt::Value data = enter ? enter->data : rt::Value();
  // A visit starts clean: last week's queued steps, overlay and flags never reach this one.
  m_weekStartActionList = std::make_shared<action::ActionList>();
  m_distributionOverlay = nullptr;
  m_lastWeekSales = nullptr;
  m_letterDeskBundle = nullptr;
  m_logo = nullptr;
  m_atlas = nullptr;
  m_sendPressed = false;
  // The model is reset or scored before `onCompleteLoad`, because that step reads the journalists
  // and the week number.
  if (newGame)
    resetModelForNewGame();
  else
    calculateScore(data);
  m_newGame = newGame;
  // The flags are cleared after scoring and before the build; only the new-game branch sets
  // `musicStarted`.
  m_options = Flags{};
  onCompleteLoad();
  if (newGame) {
    WeekManager::instance()->resetWeeks();
    Jukebox::StopPlaylist();
    // The playlist is registered once and reused on later visits.
    if (!Jukebox::Exists("desk"))
      Jukebox::AddPlaylist("desk", {"ink_and_cigarettes", "dunmarra_3",
                                    "cheap_bourbun_and_a_broken_glass"});
    Jukebox::PlayPlaylist("desk");
    m_options.musicStarted = true;
    this->newGame();
  } else {
    notNewGame(payload);
  }
  // Saves the profile as it stands after this entry's reset or scoring.
  Profile::SaveToFile();
}

void DeskState::onleave(const rt::Value& payload) {
  // The base leave runs first; the two pointers are then dropped so this screen keeps none of
  // their entities.
  ScreenState::onleave(payload);
  // The overlay and the sales board hold entities of the scene the next screen empties.
  m_distributionOverlay = nullptr;
  m_lastWeekSales = nullptr;
}

void DeskState::calculateScore(const rt::Value&) {
  auto& p = Profile::Instance()->profileData;
  auto w = Profile::GetWeeklyData();
  // Without weekly data only the clamping and the sensation growth apply.
  if (w) {
    p.rebelScore += w->rebelDelta;
    p.loyalistScore += w->loyalistDelta;
  }
  // Scores are clamped at zero and truncated: rebel 150 with delta -200 gives -50, so 0.
  p.rebelScore = std::trunc(std::max(0.0, p.rebelScore));
  p.loyalistScore = std::trunc(std::max(0.0, p.loyalistScore));
  // Sensation grows first and is capped at 1, and only then loses the week's delta. For example,
  // 0.9 becomes min(1, 1.1) = 1, minus 0.3 = 0.7, floored at 0.
  p.sensationScore = std::min(1.0, p.sensationScore + SENSATION_GROWTH);
  if (w) p.sensationScore -= w->sensationDelta;
  p.sensationScore = std::max(0.0, p.sensationScore);
}

void DeskState::playInkAndCigarettes() {
  // Plays only when an audio device exists.
  if (vesk::Vesk::audio) vesk::Vesk::audio->play("ink_and_cigarettes");
}
void DeskState::playCheapBourbon() {
  if (vesk::Vesk::audio) vesk::Vesk::audio->play("cheap_bourbun_and_a_broken_glass");
}
void DeskState::playDunmarra_3() {
  if (vesk::Vesk::audio) vesk::Vesk::audio->play("dunmarra_3");
}

void DeskState::onCompleteLoad() {
  // Absences are settled before the articles are rolled and the desk is built.
  for (const auto& j : journalists()) j->checkWeekAbsence();
  // Week 0 offers 4 active articles; every later week offers 7.
  ArticleManager::randomizeActiveArticles(WeekManager::getWeek() == 0 ? 4 : 7);
  buildDesk();
}

std::vector<std::string> DeskState::missingAssets() {
  // Order of the report: other packs, the desk pack, its frames, fonts, outlines. Each entry reads
  // like "frame lamp".
  std::vector<std::string> missing;
  AtlasBundlePtr atlas;
  try {
    // A lookup that throws is treated as a pack that is not found.
    atlas = ParcelManager::findTexturePackerBundle(PACK);
  } catch (const std::exception&) {
  }
  // The opinion corner and the opinion window cut their pictures from these.
  for (const char* other : {"print", "bar_small_normal", "bar_large_normal", "bar_large_gained",
                            "bar_large_lost", "bar_large_bracket"}) {
    try {
      if (ParcelManager::findTexturePackerBundle(other)) continue;
    } catch (const std::exception&) {
    }
    missing.push_back(std::string("pack assets/textures/packs/") + other);
  }
  // Frames are checked only when the desk pack itself was found.
  if (!atlas || !atlas->packData) {
    missing.push_back(std::string("pack assets/textures/packs/") + PACK);
  } else {
    for (const auto& frame : deskFrames())
      if (!atlas->packData->frame(frame)) missing.push_back("frame " + frame);
  }
  for (const auto& font : deskFonts())
    if (!ParcelManager::findFont(font)) missing.push_back("font " + font);
  for (const auto& id : deskOutlines())
    if (!ParcelManager::findText(id) && !ParcelManager::findJson(id))
      missing.push_back("outline " + id);
  return missing;
}

void DeskState::buildDesk() {
  // Every missing asset is named in one error, raised before any entity exists.
  auto missing = missingAssets();
  if (!missing.empty()) {
    std::string message = "DeskState: the desk cannot be built, missing:";
    for (const auto& m : missing) message += " " + m + ";";
    throw std::runtime_error(message);
  }
  auto atlas = m_atlas = ParcelManager::findTexturePackerBundle(PACK);
  // Nearest filtering on the shared desk texture, for scaling and shrinking alike.
  atlas->texture->set_filter_min(calvane::FilterType::nearest);
  atlas->texture->set_filter_mag(calvane::FilterType::nearest);
  auto [W, H] = screenSize();
  auto pos = [](double x, double y) { return utility::Resolution::PercentageToPos(x, y); };

  // 1: the desk itself takes whatever is dropped where nothing else does.
  auto desk = frameSprite(atlas, "desk", spriteOptions(atlas, "desk", "desk", pos(50, 50), -10));
  auto deskShape = outline(0);
  // A hit shape over the whole screen in screen coordinates, so the desk catches drops that land
  // anywhere else.
  utility::PolygonImporter::polygonsToGeometry(
      *deskShape,
      {calvane::Vector::create(0, 0), calvane::Vector::create(W, 0),
       calvane::Vector::create(W, H), calvane::Vector::create(0, H)},
      calvane::Vector(1, 1));
  desk->add(std::make_shared<components::MouseEvents>(deskShape));
  desk->add(std::make_shared<components::ObjectIdentifier>("desk"));
  // Items dropped on the desk go back to where they came from.
  desk->add(std::make_shared<components::ReturnToOriginDrop>());

  // 2: the letters.
  m_letterDeskBundle = components::desk::LetterDeskBundle::create();

  // 3-5: the prompts, hidden until needed.
  auto refuse = frameSprite(atlas, "refuse_prompt",
                            spriteOptions(atlas, "refuse_prompt", "refuse_prompt", pos(50, 50), 30));
  auto refusePrompt = std::make_shared<components::desk::RefusePrompt>();
  refuse->add(refusePrompt);
  // All three prompts are made now but stay hidden until shown.
  refusePrompt->hide();
  components::desk::NoContentPrompt::create()->hide();
  vesk::Entity::create<components::desk::NotEveryEmployeePrompt>()->hide();

  // 6: the article folder in the bottom-left corner.
  auto folder = vesk::Entity::create<vesk::Sprite>(rt::Record::make(
      {{"name", "article_folder"}, {"pos", vec(0, pos(0, 100)->y)}, {"depth", 9},
       {"scale", ratioScale()}}));
  folder->add(std::make_shared<components::desk::ArticleDeskFolder>());

  // 7: the ash tray.
  auto ashOptions = spriteOptions(atlas, "ash_tray", "ashtray", pos(0, 0), 0);
  // The ashtray uses the frame's own origin when the pack gives one.
  if (auto frame = atlas->packData->frame("ashtray"); frame && frame->origin)
    ashOptions->set("origin", rt::Value(calvane::Vector::create(frame->origin->x, frame->origin->y)));
  frameSprite(atlas, "ashtray", ashOptions);

  // 8: the mat, with its drop area in the sprite's own coordinates.
  auto matOptions = spriteOptions(atlas, "deskmat", "desk_mat", pos(50, 100), -1);
  auto matFrame = atlas->packData->frame("desk_mat");
  const double mw = matFrame->size->x, mh = matFrame->size->y;
  // Origin at the bottom centre, so the mat sits centred on the bottom edge.
  matOptions->set("origin", vec(mw / 2, mh));
  auto mat = frameSprite(atlas, "desk_mat", matOptions);
  auto matShape = outline(0.1);
  // The drop area is in mat-frame pixels, because it is parented below. For a frame 800 wide the
  // corners are (60,0), (760,0), (760,130), (50,130).
  utility::PolygonImporter::polygonsToGeometry(
      *matShape,
      {calvane::Vector::create(60, 0), calvane::Vector::create(mw - 40, 0),
       calvane::Vector::create(mw - 40, 130), calvane::Vector::create(50, 130)},
      calvane::Vector(1, 1));
  matShape->transform->set_parent(mat->transform);
  mat->add(std::make_shared<components::MouseEvents>(matShape));
  mat->add(std::make_shared<components::desk::DeskMat>());

  // 9: the lamp.
  auto lampOptions = spriteOptions(atlas, "lamp", "lamp", pos(0, 0), 2);
  lampOptions->set("origin", vec(0, 0));
  frameSprite(atlas, "lamp", lampOptions);

  // 10: the letter tray.
  auto tray = topEdgeSprite(atlas, "letter_tray", "letter_tray_empty", 25, 1,
                           "assets/polygons/mailbox.txt", 0.2);
  tray->add(std::make_shared<components::desk::LetterTray>());

  // 11: the closed handbook.
  auto book = topEdgeSprite(atlas, "handbook", "handbook/handbook", 66, 3,
                           "assets/polygons/handbook.txt", 101);
  book->add(std::make_shared<components::ObjectIdentifier>("handbook"));
  book->add(std::make_shared<components::ReturnToOriginDrop>());
  book->add(std::make_shared<components::desk::HandbookDesk>());

  // 12: the note that an empty paper cannot go to print.
  auto empty = frameSprite(atlas, "no_articles_in_paper",
                           spriteOptions(atlas, "no_articles_in_paper", "no_articles_in_paper",
                                         pos(50, 50), 80));
  empty->add(std::make_shared<components::MessagePrompt>());
  // Hidden until the empty-paper note is needed.
  empty->set_visible(false);

  // 13: the staff book.
  vesk::Entity::create(rt::Record::make({{"name", "employee_folders"}}))
      ->add(std::make_shared<components::desk::JournalistFolders>());

  // 14: the drag cursor, hidden until something is dragged.
  calvane::VectorPtr pointer = calvane::Vector::create(0, 0);
  // The drag cursor starts at the current pointer when a screen cursor exists, otherwise at (0,
  // 0); a copy of that position is taken.
  if (auto screen = vesk::Vesk::get_screen(); screen && screen->cursor && screen->cursor->get_pos())
    pointer = screen->cursor->get_pos();
  auto cursorOptions = spriteOptions(atlas, "cursor", "article_cursor",
                                     calvane::Vector::create(pointer->x, pointer->y), 500);
  if (auto frame = atlas->packData->frame("article_cursor"); frame && frame->origin)
    cursorOptions->set("origin", vec(frame->origin->x, frame->origin->y));
  auto cursor = frameSprite(atlas, "article_cursor", cursorOptions);
  cursor->add(std::make_shared<components::SpriteCursor>(atlas->packData));
  // Hidden through its own event, so `SpriteCursor` decides how hiding works.
  utility::fire(cursor, "cursor.hide");

  // 15: send to print.
  makeSendToPrint(atlas);

  initReadables(atlas);
  initReputationBar(atlas);
  makeWeekCaptions();

  // The fade sprite is made after every other entity; `tweenWeek` fades it out before play starts.
  m_fadeSprite = makeFadeSprite();
  reportBounds();
}

void DeskState::makeSendToPrint(const AtlasBundlePtr& atlas) {
  auto r = utility::Resolution::get_ratio();
  // The rest position is 30 scaled pixels past the right edge and 51 down. With ratio 1 on a
  // 1920-wide screen, x = 1950.
  auto rest = moved(utility::Resolution::PercentageToPos(100, 0), 30 * r->x, 51 * r->y);
  m_sendRestX = rest->x;
  auto frame = atlas->packData->frame("send_to_print");
  auto options = spriteOptions(atlas, "send_to_print", "send_to_print", rest, 9);
  // Origin at the top-right corner, so the button extends to the left of its position.
  options->set("origin", vec(frame->size->x, 0));
  m_sendButton = frameSprite<ui::SpriteButton>(atlas, "send_to_print", options);
  // Starts one scaled width past the right edge, which leaves its left edge at the screen edge,
  // out of view until `slideInCornerAndButton` moves it to `m_sendRestX`.
  m_sendButton->get_pos()->set_x(utility::Resolution::PercentageToPos(100, 0)->x +
                                 r->x * m_sendButton->size->x);
  m_sendButton->set_onEnter([this](const auto&) {
    // Hovering slides it 20 scaled pixels left of its rest (1930 in the example above); leaving
    // the button slides it back.
    moveXTo(m_sendButton, m_sendRestX - 20 * utility::Resolution::get_ratio()->x, 0.2);
    playSound("hover_send_to_print");
  });
  m_sendButton->set_onExit([this](const auto&) { moveXTo(m_sendButton, m_sendRestX, 0.2); });
  m_sendButton->set_onUp([this](const auto&) { onSendToPrint(); });
  // Also cleared here, so a new button always accepts one press.
  m_sendPressed = false;
}

void DeskState::initReadables(const AtlasBundlePtr& atlas) {
  struct Readable {
    const char* name;
    const char* frame;
    const char* outlineFile;
    const char* identifier;
  };
  const Readable readables[] = {
      {"article", "article_picked_up", "assets/polygons/article_picked_up.txt", "paper"},
      {"handbook_picked_up", "handbook_picked_up", "assets/polygons/handbook_picked_up.txt",
       "handbook"},
  };
  auto r = utility::Resolution::get_ratio();
  for (const auto& readable : readables) {
    auto frame = atlas->packData->frame(readable.frame);
    const double w = frame->size->x, h = frame->size->y;
    // Centred horizontally and half its scaled height below the bottom edge, so the sprite's top
    // edge starts at the screen's bottom.
    auto options = spriteOptions(atlas, readable.name, readable.frame,
                                 moved(utility::Resolution::PercentageToPos(50, 100), 0,
                                       0.5 * h * r->y),
                                 20);
    options->set("origin", vec(w / 2, h / 2));
    options->set("visible", true);
    options->set("color", rt::Value(calvane::Color::create(1, 1, 1, 1)));
    auto sprite = frameSprite(atlas, readable.frame, options);
    sprite->add(std::make_shared<components::MouseEvents>(
        attachedOutline(sprite, readable.outlineFile, 110)));
    sprite->add(std::make_shared<components::ObjectIdentifier>(readable.identifier));
    if (std::string(readable.name) == "article")
      sprite->add(std::make_shared<components::desk::Article>(atlas));
    else
      sprite->add(std::make_shared<components::Handbook>(rt::Value(atlas->packData)));
    sprite->add(std::make_shared<components::ReturnToOriginDrop>());
    // Both start inactive and invisible until their components bring them up.
    sprite->set_active(false);
    sprite->set_visible(false);
  }
}

void DeskState::initReputationBar(const AtlasBundlePtr& atlas) {
  auto r = utility::Resolution::get_ratio();
  auto frame = atlas->packData->frame("opinion_corner");
  auto options = spriteOptions(atlas, "opinion_small", "opinion_corner",
                               moved(utility::Resolution::PercentageToPos(100, 0), 30 * r->x, 0),
                               8);
  // Origin at the top-right corner, like the send button.
  options->set("origin", vec(frame->size->x, 0));
  auto corner = frameSprite(atlas, "opinion_corner", options);
  corner->add(std::make_shared<components::desk::OpinionSmall>());
  // Moved to 2% down and one scaled width past the right edge, out of view;
  // `slideInCornerAndButton` later brings it to 30 scaled pixels past the edge.
  corner->set_pos(moved(utility::Resolution::PercentageToPos(100, 2), r->x * corner->size->x, 0));
}

void DeskState::makeWeekCaptions() {
  auto [W, H] = screenSize();
  auto r = utility::Resolution::get_ratio();
  auto caption = [&](const char* name, const char* font, const std::string& text, double y,
                     double pointSize, int alignVertical) {
    auto options = rt::Record::make({
        {"name", name},
        {"font", rt::Value(ParcelManager::findFont(font))},
        {"text", text},
        {"pos", vec(W / 2, y)},
        {"point_size", pointSize},
        {"align", 2},
        {"align_vertical", alignVertical},
        {"depth", 501},
        {"scale", ratioScale()},
        {"color", rt::Value(calvane::Color::create(203 / 255.0, 200 / 255.0, 188 / 255.0, 0))},
    });
    return options;
  };
  // No space between word and number, e.g. "WEEK3"; `onNewWeek` rewrites it in the same form.
  auto week = caption("week_text", "Qordo26week", "WEEK" + std::to_string(WeekManager::getWeek()),
                      H / 2, 64, 2);
  week->set("immediate", false);
  m_weekText = vesk::Entity::create<vesk::Text>(week);
  auto sub = caption("week_sub_text", "qd08weeksleft",
                     "- " + std::to_string(WeekManager::getWeeksLeft()) + " WEEKS LEFT -",
                     H / 2 + 25 * r->y, 16, 2);
  sub->set("immediate", false);
  m_weekSubText = vesk::Entity::create<vesk::Text>(sub);
  m_weekSubText->set_visible(true);
  m_weekSubSubText = vesk::Entity::create<vesk::Text>(
      caption("week_sub_sub_text", "dunmarraarticle",
              "until the public culture bill\ncomes into force", H / 2 + 32 * r->y, 4, 3));
}

void DeskState::reportBounds() {
  // Does nothing unless the bounds report is enabled; names with no entity are left out.
  if (!utility::BoundsReport::enabled()) return;
  std::vector<std::shared_ptr<vesk::Entity>> entities;
  for (const char* name : {"desk", "article_folder", "deskmat", "letter_tray", "handbook", "send_to_print",
                           "employee_folders", "article"})
    if (auto e = components::sceneEntity(name)) entities.push_back(e);
  utility::BoundsReport::report(entities);
}

void DeskState::newGame() {
  auto options = spriteOptions(m_atlas, "logo", "logo", utility::Resolution::PercentageToPos(50, 50),
                               501);
  // The logo starts fully transparent at depth 501, the same depth as the captions.
  options->set("color", rt::Value(calvane::Color::create(1, 1, 1, 0)));
  m_logo = frameSprite(m_atlas, "logo", options);
  // The bars and week text are set before the intro starts.
  onNewWeek();
  animateIntro(m_logo);
}

void DeskState::notNewGame(const rt::Value&) {
  // Journalists start the week holding no article.
  JournalistManager::ResetJournalistArticles();
  // Play is allowed at once on a continued game, before the captions.
  m_options.allowPlay = true;
  m_options.logoDone = false;
  initWeekData();
  onNewWeek();
  tweenWeek();
}

void DeskState::animateIntro(const std::shared_ptr<vesk::Sprite>& logo) {
  // Fade in over 3 × scale, hold at 1 over 6 × scale (a tween to the current alpha acts as a
  // wait), then fade out over 3 × scale. With scale 0.3 this takes 0.9 + 1.8 + 0.9 = 3.6 s.
  alphaTo(logo, 1, 3 * m_tweenScale, [this, logo] {
    alphaTo(logo, 1, 6 * m_tweenScale, [this, logo] {
      alphaTo(logo, 0, 3 * m_tweenScale, [this, logo] {
        tweenWeek();
        if (logo) logo->destroy();
        // Cleared only when the member still holds this logo, so a logo made later is not dropped.
        if (m_logo == logo) m_logo = nullptr;
      });
    });
  });
}

void DeskState::initWeekData() {
  // Uses the list made in `onenter`, so sales steps queue on this visit's list.
  m_lastWeekSales =
      std::make_shared<components::distribution::Sales>(100, m_weekStartActionList);
  vesk::Entity::create(rt::Record::make({{"name", "opinion_window"}}))
      ->add(std::make_shared<components::opinion::OpinionWindow>([this] { tryTriggerNewWeek(); }));
}

void DeskState::onNewWeek() {
  // Everything stays inactive until `startPlay` or the opinion window's leave step sends
  // "activate".
  components::desk::fireOnEveryEntity("inactivate", nullptr);
  if (auto corner = components::sceneComponent<components::desk::OpinionSmall>(
          "opinion_small", components::desk::OpinionSmall::NAME)) {
    corner->setPopBarFill(barFraction(Profile::GetRebelScore()));
    corner->setOpBarFill(barFraction(Profile::GetLoyalistScore()));
  }
  if (m_weekText) m_weekText->set_text("WEEK" + std::to_string(WeekManager::getWeek()));
}

void DeskState::tweenWeek() {
  const double ts = GlobalVars::TWEEN_SCALE;
  auto week = m_weekText, sub = m_weekSubText, subSub = m_weekSubSubText;
  // Timeline in units of ts. The week caption fades in over 1.5. The sub-caption first tweens to
  // its current 0 over 0.5 as a delay, then rises over 1, holds 2.5 and fades over 1. The sub-sub
  // caption starts at that same moment: in 1, hold 2.5, out 1. The week caption holds 4 and fades
  // over 1, then the fade sprite clears over 1, so `startPlay` comes at 7.5 ts.
  alphaTo(week, 1, 1.5 * ts, [=, this] {
    alphaTo(sub, 0, 0.5 * ts, [=, this] {
      alphaTo(sub, 1, ts, [=, this] {
        alphaTo(sub, 1, 2.5 * ts, [=, this] { alphaTo(sub, 0, ts); });
      });
      alphaTo(subSub, 1, ts, [=, this] {
        alphaTo(subSub, 1, 2.5 * ts, [=, this] { alphaTo(subSub, 0, ts); });
      });
    });
    alphaTo(week, 1, 4 * ts, [=, this] {
      alphaTo(week, 0, ts, [this, ts] { alphaTo(m_fadeSprite, 0, ts, [this] { startPlay(); }); });
    });
  });
}

void DeskState::startPlay() {
  m_options.allowPlay = true;
  if (!m_newGame) {
    // A continued game goes through last week's sales and the opinion window instead of the
    // handbook.
    tweenInDistributionAndMap();
    return;
  }
  auto book = components::sceneEntity("handbook");
  if (book) {
    book->set_active(false);
    // The handbook on the desk is hidden and deactivated before everything is activated, and is
    // then dropped onto the mat.
    if (auto visual = std::dynamic_pointer_cast<vesk::Visual>(book)) visual->set_visible(false);
  }
  components::desk::fireOnEveryEntity("activate", nullptr);
  // The drop happens only when both the handbook and the mat exist.
  if (auto mat = components::sceneEntity("deskmat"); book && mat)
    MouseEventHandler::DropFromTo(book, mat);
  m_options.logoDone = true;
  m_options.allowPlay = true;
  slideInCornerAndButton();
}

void DeskState::slideInCornerAndButton() {
  // The bars are refreshed before the corner slides into view.
  if (auto corner = components::sceneComponent<components::desk::OpinionSmall>(
          "opinion_small", components::desk::OpinionSmall::NAME)) {
    corner->setPopBarFill(barFraction(Profile::GetRebelScore()));
    corner->setOpBarFill(barFraction(Profile::GetLoyalistScore()));
  }
  const double ts = GlobalVars::TWEEN_SCALE;
  auto r = utility::Resolution::get_ratio();
  moveXTo(components::sceneEntity("opinion_small"),
          utility::Resolution::PercentageToPos(100, 2)->x + 30 * r->x, ts);
  // Where send to print rests once it has slid in, for the end-to-end tests.
  moveXTo(m_sendButton, m_sendRestX, ts, [this] { reportBounds(); });
}

void DeskState::tweenInDistributionAndMap() {
  // When no sales board was made, the opinion window follows at once.
  if (m_lastWeekSales)
    m_lastWeekSales->tween([this] { tweenOpinionWindow(); });
  else
    tweenOpinionWindow();
}

void DeskState::tweenOpinionWindow() {
  auto w = Profile::GetWeeklyData();
  const double rebelDelta = w ? w->rebelDelta : 0, loyalistDelta = w ? w->loyalistDelta : 0;
  const double rebelNow = Profile::GetRebelScore(), loyalistNow = Profile::GetLoyalistScore();
  // The previous score is the current one minus the week's delta, truncated. For example, now 120
  // and delta 30 give 90, so the bars move from 0.45 to 0.6.
  const double rebelBefore = std::trunc(rebelNow - rebelDelta);
  const double loyalistBefore = std::trunc(loyalistNow - loyalistDelta);
  auto window = components::sceneComponent<components::opinion::OpinionWindow>(
      "opinion_window", components::opinion::OpinionWindow::NAME);
  auto picture = components::sceneEntity("opinion");
  const double ts = GlobalVars::TWEEN_SCALE;

  // The step that runs on the player's click after the window finishes: it slides the picture out,
  // then either ends the game or returns to play.
  auto leave = [this, picture, ts] {
    playSound("sales_leave");
    moveXTo(picture, utility::Resolution::PercentageToPos(100, 50)->x, ts, [this] {
      if (checkWinConditions()) {
        fade(m_fadeSprite, 1, [this] {
          // Only this path reaches the end screen; it returns before play is re-enabled.
          handOver(HandOver::make("EndState", ParcelManager::END_BUNDLE, false,
                                  EnterWith::make(rt::Value(), false)));
        });
        return;
      }
      slideInCornerAndButton();
      m_options.logoDone = true;
      m_options.allowPlay = true;
      components::desk::fireOnEveryEntity("activate", nullptr);
    });
  };
  if (window) {
    // The window starts from last week's values so it can animate the change.
    window->setPopFillbar(barFraction(rebelBefore));
    window->setOpFillbar(barFraction(loyalistBefore));
  }
  playSound("sales_enter");
  double centre = utility::Resolution::PercentageToPos(50, 50)->x;
  if (auto visual = std::dynamic_pointer_cast<vesk::Visual>(picture); visual && visual->size)
    centre = std::trunc(centre - visual->size->x * 0.5 * utility::Resolution::get_ratio()->x);
  moveXTo(picture, centre, ts, [=, this] {
    // The leave step is queued rather than run, so it waits for the next left click in
    // `onmouseup`.
    auto queueLeave = [this, leave] { m_weekStartActionList->pushAction(leave); };
    if (window)
      window->TweenInOut(barFraction(rebelBefore), barFraction(rebelNow),
                         barFraction(loyalistBefore), barFraction(loyalistNow), queueLeave);
    else
      queueLeave();
  });
}

bool DeskState::checkWinConditions() {
  const auto& p = Profile::Instance()->profileData;
  // A currency that is a number at or below 0 means no win; NaN passes this test.
  if (!std::isnan(p.currency) && !(p.currency > 0)) return false;
  // While weeks remain, only a loyalist score of at least 199 wins. For example, currency 500 with
  // 0 weeks left gives true; currency 500, 2 weeks left and loyalist 150 gives false.
  if (WeekManager::getWeeksLeft() > 0 &&
      !(!std::isnan(p.loyalistScore) && p.loyalistScore >= LOYALIST_ENDING))
    return false;
  return true;
}

void DeskState::tryTriggerNewWeek() {
  // Only moves on when at least one journalist holds an article.
  if (anyJournalistHoldsArticle()) triggerNewWeek();
}

void DeskState::triggerNewWeek() {
  // The mouse handler is reset before the hand-over to the distribution screen.
  MouseEventHandler::Reset();
  handOver(HandOver::make("DistributionState", ParcelManager::PRINT_BUNDLE));
}

void DeskState::onSendToPrint() {
  int present = 0, holding = 0;
  for (const auto& j : journalists()) {
    // Present means not resigned and not absent this week; holders are counted regardless of
    // presence.
    if (!j->get_resigned() && j->get_weekAbsence() == 0) ++present;
    if (j->get_articleIndex() != -1) ++holding;
  }
  // For example, 3 present and 2 holding: the prompt asks, "yes" prints and "no" only plays the
  // sound. With nobody holding an article nothing happens.
  if (holding < present) {
    auto prompt = std::dynamic_pointer_cast<components::desk::NotEveryEmployeePrompt>(
        components::sceneEntity("not_every_employee_prompt"));
    if (!prompt) return;
    prompt->onNo = [] { playSound("press_send_to_print"); };
    prompt->onYes = [this] { sendToPrint(); };
    prompt->show();
  } else if (holding > 0) {
    sendToPrint();
  }
}

void DeskState::sendToPrint() {
  // One overlay per visit; the flag is cleared in `onenter` and `makeSendToPrint`.
  if (m_sendPressed) return;
  m_sendPressed = true;
  m_distributionOverlay = makeDistributionOverlay();
  playSound("press_send_to_print");
}

std::shared_ptr<components::distribution::DistributionOverlay>
DeskState::makeDistributionOverlay() {
  // The machine is held weakly; `lock` gives null once it is gone.
  return std::make_shared<components::distribution::DistributionOverlay>(200, m_machine.lock());
}

void DeskState::onkeyup(const std::shared_ptr<vesk::KeyEvent>& event) {
  if (isF12(event)) handOverToMenu();
}

void DeskState::onmouseup(const std::shared_ptr<vesk::MouseEvent>& event) {
  if (!event || event->button != vesk::MouseButton::left) return;
  // One left click first runs a single queued week-start step, then the same click goes to the
  // overlay.
  if (m_weekStartActionList && m_weekStartActionList->get_size() > 0)
    m_weekStartActionList->triggerNextAction();
  if (m_distributionOverlay) m_distributionOverlay->onLeftMousePressed();
}

void DeskState::onmousemove(const std::shared_ptr<vesk::MouseEvent>& event) {
  // Movement reaches the overlay only once play is allowed.
  if (m_options.allowPlay && m_distributionOverlay)
    m_distributionOverlay->onmousemove(rt::Value(event));
}

void DeskState::alphaTo(const std::shared_ptr<vesk::Visual>& visual, double alpha,
                        double duration, std::function<void()> done) {
  // With nothing to tween, `done` runs at once so callers' chains go on.
  if (!visual || !visual->color) {
    if (done) done();
    return;
  }
  auto actuator =
      tween(rt::Value(visual->color), duration, rt::Value(rt::Record::make({{"a", alpha}})));
  if (actuator && done)
    actuator->onComplete(rt::Value(rt::Function([done = std::move(done)](const rt::Args&) {
      done();
      return rt::Value();
    })));
}

void DeskState::moveXTo(const std::shared_ptr<vesk::Entity>& entity, double x, double duration,
                        std::function<void()> done) {
  auto visual = std::dynamic_pointer_cast<vesk::Visual>(entity);
  // Same rule as `alphaTo`: without a visual position, `done` runs immediately.
  if (!visual || !visual->get_pos()) {
    if (done) done();
    return;
  }
  auto actuator =
      tween(rt::Value(visual->get_pos()), duration, rt::Value(rt::Record::make({{"x", x}})));
  if (actuator && done)
    actuator->onComplete(rt::Value(rt::Function([done = std::move(done)](const rt::Args&) {
      done();
      return rt::Value();
    })));
}

}  // namespace screenstates
