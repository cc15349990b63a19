/*
 * Builds and runs the staff folders in the corner of the desk. onadded makes a closed stack and
 * one front and back folder per journalist present this week. It also makes the employee book with
 * portrait, name, perk notes and three bars, and two transparent hit areas. update opens the
 * folders when the pointer enters the small area and closes them when it leaves the larger one. A
 * paper dropped on a folder reaches onDropPaper. It places the paper, shows a prompt, or returns
 * it to the article folder, and keeps m_articles in step with each journalist's article.
 */
#include "game/desk/JournalistFolders.h"

#include <stdexcept>

#include "engine/core/Audio.h"
#include "engine/core/Core.h"
#include "engine/core/Cursor.h"
#include "engine/core/Events.h"
#include "engine/core/Screen.h"
#include "engine/core/Vesk.h"
#include "engine/scene/Entity.h"
#include "engine/tween/Actuate.h"
#include "engine/visuals/Sprite.h"
#include "engine/visuals/Text.h"
#include "game/components/DropParties.h"
#include "game/components/Listen.h"
#include "game/components/Lookup.h"
#include "game/components/MouseEvents.h"
#include "game/desk/DeskSupport.h"
#include "game/desk/NoContentPrompt.h"
#include "game/desk/RefusePrompt.h"
#include "game/model/ArticleManager.h"
#include "game/model/GlobalVars.h"
#include "game/model/Journalist.h"
#include "game/model/JournalistManager.h"
#include "game/model/ParcelManager.h"
#include "game/ui/ControlSupport.h"
#include "game/ui/FillBar.h"
#include "game/ui/FillBarSkin.h"
#include "game/utility/BoundsReport.h"
#include "game/utility/DocumentUtils.h"
#include "game/utility/EntityEvents.h"
#include "game/utility/GameLog.h"
#include "game/utility/GameEvents.h"
#include "game/utility/MouseEventHandler.h"
#include "game/utility/ReportOnce.h"
#include "game/utility/Resolution.h"
#include "game/utility/Sounds.h"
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
using EntityPtr = JournalistFolders::EntityPtr;

// Both arrays are read at the same index as JournalistManager::Get, so entry i belongs to folder
// i.
const char* const TAB_NAMES[] = {"ANNE", "FRANK", "PHIL", "JULIE"};
const char* const PORTRAITS[] = {"employees/anne_portrait", "employees/frank_portrait",
                                 "employees/phil_portrait", "employees/julie_portrait"};

// Silent when the engine has no audio object.
void play(const char* sound) {
  if (vesk::Vesk::audio) vesk::Vesk::audio->play(sound);
}

// The number after the last "_" of a name ("employee_folder_front_2", "paper_7"); nullopt
// when there is none.
std::optional<int> trailingNumber(const std::string& name) {
  const auto underscore = name.rfind('_');
  const std::string digits = underscore == std::string::npos ? "" : name.substr(underscore + 1);
  // At most six digits keeps std::stoi inside int range, so it cannot throw. Names such as
  // "folder_" or "paper_x1" give nullopt.
  if (digits.empty() || digits.size() > 6) return std::nullopt;
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  return std::stoi(digits);
}

// Tweens the named fields of the vector ("x" or "y" here). The returned actuator lets openFolders
// hook onComplete.
vesk::tween::IGenericActuatorPtr tweenTo(const calvane::VectorPtr& pos, double duration,
                                         rt::RecordPtr target) {
  return Actuate::tween(rt::Value(pos), duration, rt::Value(std::move(target)), true);
}

// A missing font throws while the component is being built, not when text is first drawn.
std::shared_ptr<calvane::BitmapFont> requireFont(const std::string& name) {
  auto font = utility::DocumentUtils::stringToFont(name);
  if (!font) throw std::runtime_error(std::string(JournalistFolders::NAME) + ": the font \"" +
                                      name + "\" is not loaded");
  return font;
}

}  // namespace

calvane::ColorPtr JournalistFolders::NAME_LABEL_COLOR() {
  // Channels are 0–255 values divided by 255. This light tone is for the folder tabs.
  return calvane::Color::create(203 / 255.0, 200 / 255.0, 188 / 255.0, 1);
}
calvane::ColorPtr JournalistFolders::PERK_TEXT_COLOR() {
  // The dark tone is for the name on the book and for the perk lines.
  return calvane::Color::create(25 / 255.0, 22 / 255.0, 15 / 255.0, 1);
}

JournalistFolders::JournalistFolders() : vesk::Component(rt::Record::make({{"name", NAME}})) {}

// Every atlas, frame and font is fetched through a require helper here, so a missing asset throws
// when the component is added rather than during play.
void JournalistFolders::onadded() {
  auto pack = requirePack("desk", NAME);
  // Nearest filtering keeps atlas pixels unblurred when sprites are scaled by the resolution ratio
  // r.
  pack->texture->set_filter_min(calvane::FilterType::nearest);
  pack->texture->set_filter_mag(calvane::FilterType::nearest);
  auto r = utility::Resolution::get_ratio();
  auto screen = [](double x, double y) { return utility::Resolution::PercentageToPos(x, y); };
  auto sprite = [&](const std::string& frameName, rt::RecordPtr options) {
    auto frame = requireFrame(pack, frameName, NAME);
    options->set("texture", rt::Value(pack->texture));
    putFrame(options, frame);
    return vesk::Entity::create<vesk::Sprite>(options);
  };
  auto frameSize = [&](const std::string& frameName) {
    return requireFrame(pack, frameName, NAME)->size;
  };
  auto dunmarra = requireFont("dunmarra_2");
  m_notesFont = ParcelManager::findFont("handwritten_2");
  if (!m_notesFont)
    throw std::runtime_error(std::string(NAME) + ": the font \"handwritten_2\" is not loaded");
  // All portrait frames are checked now, so the requireFrame on a portrait in setEmployeePage
  // finds it.
  for (const char* portrait : PORTRAITS) requireFrame(pack, portrait, NAME);

  auto closed = frameSize("employees_folders/employees_closed");
  // The origin lies 90 frame pixels above the frame's far corner, and that point is placed on the
  // screen corner, so the lower strip of the stack hangs past the edge.
  m_smallFolders = sprite("employees_folders/employees_closed",
                          rt::Record::make({{"name", "employees_folders/employees_closed"},
                                            {"name_unique", true},
                                            {"origin", calvane::Vector::create(closed->x, closed->y - 90)},
                                            {"pos", screen(100, 100)},
                                            {"scale", calvane::Vector::create(r->x, r->y)},
                                            {"depth", 2}}));
  auto book = frameSize("employees_folders/employee_book");
  // The origin is the book's left middle, placed at x 0 at mid-screen height; closeFolders then
  // slides it left by its own scaled width.
  m_employeeBook = sprite("employees_folders/employee_book",
                          rt::Record::make({{"name", "employees_folders/employee_book"},
                                            {"name_unique", true},
                                            {"origin", calvane::Vector::create(0, book->y * 0.5)},
                                            {"pos", calvane::Vector::create(0, screen(0, 50)->y)},
                                            {"scale", calvane::Vector::create(r->x, r->y)},
                                            {"depth", 11}}));
  m_portrait = sprite(PORTRAITS[0], rt::Record::make({{"name", "employee_portrait"},
                                                      {"origin", calvane::Vector::create(0, 0)},
                                                      {"depth", m_employeeBook->depth + 1},
                                                      {"pos", calvane::Vector::create(23, 64)}}));
  // Parented to the book, so (23, 64) is book-local and the portrait moves with every book tween;
  // the name label below is parented the same way.
  m_portrait->transform->set_parent(m_employeeBook->transform);

  // A rectangle of w by h scaled by r. Its origin is its own far corner, so it spreads from the
  // screen corner. Alpha 0 keeps it transparent; it serves only for point_inside in update.
  auto area = [&](const char* name, double w, double h, double red) {
    return vesk::Entity::create<vesk::Sprite>(
        rt::Record::make({{"name", name},
                          {"name_unique", true},
                          {"centered", false},
                          {"pos", screen(100, 100)},
                          {"size", calvane::Vector::create(w * r->x, h * r->y)},
                          {"origin", calvane::Vector::create(w * r->x, h * r->y)},
                          {"color", calvane::Color::create(1, red, red, 0)},
                          {"depth", 500}}));
  };
  m_folderArea = area("folder_area", 150, 150, 1);
  // The small area opens the folders; the larger one keeps them open while the pointer stays
  // inside it.
  m_folderOpenArea = area("folder_open_area", 260, 240, 0);

  m_name = vesk::Entity::create<vesk::Text>(
      rt::Record::make({{"name", "name_label"},
                        {"name_unique", true},
                        {"color", PERK_TEXT_COLOR()},
                        {"text", "ANNE"},
                        {"align", calvane::TextAlign::center},
                        {"align_vertical", calvane::TextAlign::top},
                        {"point_size", 16},
                        {"depth", m_employeeBook->depth + 1},
                        {"pos", calvane::Vector::create(45, 32)},
                        {"font", rt::Value(dunmarra)}}));
  m_name->transform->set_parent(m_employeeBook->transform);

  // One slot per journalist. Slots of journalists absent this week stay null, and every loop below
  // skips null slots.
  m_folders.assign(JOURNALISTS, nullptr);
  m_articles.assign(JOURNALISTS, nullptr);
  auto front = frameSize("employees_folders/employee_folder_front");
  auto back = frameSize("employees_folders/employee_folder_back");
  for (int i = 0; i < JOURNALISTS; ++i) {
    auto journalist = JournalistManager::Get(i);
    if (!journalist || journalist->get_resigned() || journalist->get_weekAbsence() > 0) continue;
    // Folder 0's position is offset 0.5·h+30, times r.y, from the screen bottom. Each next index
    // moves it 64 units back (+10, -74), so folder 2 is at 0.5·h+30-128.
    const double y = screen(100, 100)->y + (0.5 * front->y + 30 + 10 * i - 74 * i) * r->y;
    // The index i ends the name, so trailingNumber and folderOf can read the journalist back from
    // a hovered or dropped-on folder.
    auto f = sprite("employees_folders/employee_folder_front",
                    rt::Record::make({{"name", "employee_folder_front_" + std::to_string(i)},
                                      {"origin", calvane::Vector::create(front->x, front->y)},
                                      {"pos", calvane::Vector::create(screen(100, 100)->x, y)},
                                      {"scale", calvane::Vector::create(r->x, r->y)},
                                      {"depth", 25 - i}}));
    // Gives the sprite the mouse events that listenFolder subscribes to; the back gets the same,
    // so hovering either part counts.
    f->add(std::make_shared<components::MouseEvents>());
    listenFolder(f);
    auto b = sprite("employees_folders/employee_folder_back",
                    rt::Record::make({{"name", "employee_folder_back_" + std::to_string(i)},
                                      {"origin", calvane::Vector::create(0, back->y)},
                                      {"pos", calvane::Vector::create(3, 18)},
                                      {"depth", f->depth - 0.2}}));
    // Parented to its front, so (3, 18) is relative to the front and the back follows the front's
    // tweens.
    b->transform->set_parent(f->transform);
    b->add(std::make_shared<components::MouseEvents>());
    listenFolder(b);
    auto tab = vesk::Entity::create<vesk::Text>(
        rt::Record::make({{"name", "name_label"},
                          {"name_unique", true},
                          {"color", NAME_LABEL_COLOR()},
                          {"text", TAB_NAMES[i]},
                          {"align", calvane::TextAlign::center},
                          {"align_vertical", calvane::TextAlign::top},
                          {"point_size", 16},
                          {"depth", f->depth + 0.1},
                          {"pos", calvane::Vector::create(34, 9)},
                          {"font", rt::Value(dunmarra)}}));
    tab->transform->set_parent(f->transform);
    m_folders[i] = f;
  }

  auto barPack = requirePack("bar_small_normal", NAME);
  // A single skin built from the small bar atlas is shared by all three bars.
  auto skin = std::make_shared<ui::FillBarSkin>();
  skin->texture = barPack->texture;
  skin->start = rt::Value(ui::frameRecord(requireFrame(barPack, "start", NAME)));
  skin->mid = rt::Value(ui::frameRecord(requireFrame(barPack, "mid", NAME)));
  skin->end = rt::Value(ui::frameRecord(requireFrame(barPack, "end", NAME)));
  skin->repeat = false;
  auto bar = [&](const char* name, double y) {
    auto made = vesk::Entity::create<ui::FillBar>(
        rt::Record::make({{"name", name},
                          {"pos", calvane::Vector::create(FILLBAR_INDENTATION, y)},
                          {"maxWidth", FILLBAR_WIDTH},
                          {"skin", rt::Value(skin)},
                          {"depth", m_employeeBook->depth + 3}}));
    made->transform->set_parent(m_employeeBook->transform);
    return made;
  };
  // The bars sit 25 book-local units apart, at y 182, 207 and 232.
  m_comfortBar = bar("comfort_bar", 182);
  m_alignmentBar = bar("alignment_bar", 207);
  m_suspicionBar = bar("suspicion_bar", 232);

  // The book starts on journalist 0. The ACTIVATE and INACTIVATE listeners receive the INACTIVATE
  // that DeskMat::disableAllBut fires on every other entity, and the matching ACTIVATE.
  setEmployeePage(0);
  closeFolders();
  utility::BoundsReport::reportAs("staff_folder_area", m_folderArea);
  listen(*this, GameEvents::ACTIVATE, &JournalistFolders::activate);
  listen(*this, GameEvents::INACTIVATE, &JournalistFolders::inactivate);
}

void JournalistFolders::listenFolder(const SpritePtr& sprite) {
  listenOn(sprite, *this, GameEvents::MOUSE_ENTER, &JournalistFolders::onFolderEnter);
  listenOn(sprite, *this, GameEvents::MOUSE_EXIT, &JournalistFolders::onFolderExit);
  listenOn(sprite, *this, GameEvents::MOUSE_DROP, &JournalistFolders::onDropArticle);
}

// Rebuilds the book page for one journalist. A missing journalist is reported once and the page
// keeps its old content.
void JournalistFolders::setEmployeePage(int index) {
  auto journalist = JournalistManager::Get(index);
  if (!journalist) {
    utility::reportOnce("JournalistFolders: no journalist " + std::to_string(index));
    return;
  }
  m_name->set_text(journalist->get_name());
  // The previous page's lines are destroyed first; otherwise the perks of each visited journalist
  // would pile up on the book.
  for (const auto& perk : m_perks) perk->destroy();
  m_perks.clear();
  int row = 0;
  auto perks = journalist->get_perks();
  for (const std::string& perk : perks ? *perks : std::vector<std::string>{}) {
    // Each wrapped line takes a row and each perk ends with an empty row. A perk that wraps to two
    // lines fills rows 0 and 1, and the next perk starts at row 3.
    for (const std::string& text : utility::DocumentUtils::wrapTextToBoundsArray(
             perk, NOTES_WIDTH, 16, m_notesFont)) {
      auto line = vesk::Entity::create<vesk::Text>(rt::Record::make(
          {{"name", "perk_" + std::to_string(row) + "_" + id},
           {"color", PERK_TEXT_COLOR()},
           {"text", text},
           {"align", calvane::TextAlign::left},
           {"align_vertical", calvane::TextAlign::bottom},
           {"point_size", 16},
           {"bounds", calvane::Rectangle::create(NOTES_INDENTATION,
                                                 NOTES_HEIGHT + NOTES_OFFEST * row, NOTES_WIDTH,
                                                 ROW_HEIGHT)},
           {"depth", m_employeeBook->depth + 1},
           {"font", rt::Value(m_notesFont)}}));
      line->transform->set_parent(m_employeeBook->transform);
      m_perks.push_back(line);
      ++row;
    }
    ++row;
  }
  // Only a journalist slot index changes the portrait; otherwise the portrait of the last valid
  // page stays.
  if (index >= 0 && index < JOURNALISTS) {
    auto pack = ParcelManager::findTexturePackerBundle("desk");
    auto uv = requireFrame(pack, PORTRAITS[index], NAME)->uv;
    m_portrait->set_uv(calvane::Rectangle::create(uv->x, uv->y, uv->w, uv->h));
  }
  m_comfortBar->set_fillPercentage(journalist->get_happiness() / 100);
  // Alignment 0 fills half the bar; comfort and suspicion fill in proportion to 100.
  m_alignmentBar->set_fillPercentage(journalist->get_alignment() / 50 + 0.5);
  m_suspicionBar->set_fillPercentage(journalist->get_suspicion() / 100);
}

void JournalistFolders::onFolderEnter(const rt::Value& data) {
  auto to = MouseEventHandler::PackageTo(data);
  if (!to) return;
  // Fronts and backs carry the journalist index as the fourth part of their names.
  if (auto index = trailingNumber(to->name)) setEmployeePage(*index);
}

// Runs each frame. While closed, the folders open when the pointer is in the small area, unless
// something other than an article is being dragged. At any time, leaving the active open area
// closes them.
void JournalistFolders::update(double) {
  auto at = pointerPosition();
  if (!at) return;
  if (!isOpen) {
    if (draggingOtherThanArticle()) return;
    if (m_folderArea->point_inside(*at)) {
      onEnterArea();
      return;
    }
  }
  if (m_folderOpenArea->get_active() && !m_folderOpenArea->point_inside(*at)) onLeaveArea();
}

void JournalistFolders::onEnterArea() {
  // After inactivate the small area is inactive, so hovering does nothing while another view holds
  // input.
  if (!m_folderArea->get_active()) return;
  openFolders();
  setShown(m_folderOpenArea, true, true);
  // Letter bundles stop taking input while the folders cover them; onLeaveArea fires ACTIVATE on
  // them again.
  fireOn("LetterDeskBundle", GameEvents::INACTIVATE);
  Sounds::Play(Sounds::HOVER_OVER_EMPLOYEES_FOLDER);
}

void JournalistFolders::onLeaveArea() {
  closeFolders();
  setShown(m_folderOpenArea, false, false);
  fireOn("LetterDeskBundle", GameEvents::ACTIVATE);
}

void JournalistFolders::openFolders() {
  auto entity = get_entity();
  // Does nothing while inactive, when the component's entity is missing or inactive, or when
  // already open.
  if (!m_isActive || !entity || !entity->get_active() || isOpen) return;
  const double t = GlobalVars::TWEEN_SCALE * TWEEN_TIME;
  auto r = utility::Resolution::get_ratio();
  const double bottom = utility::Resolution::PercentageToPos(100, 100)->y;
  tweenTo(m_employeeBook->get_pos(), t,
          rt::Record::make({{"x", utility::Resolution::PercentageToPos(0, 0)->x.get()}}));
  int k = 0;
  for (const auto& folder : m_folders) {
    if (!folder) continue;
    const double h = folder->size->y;
    tweenTo(folder->get_pos(), t,
            rt::Record::make({{"y", bottom + (0.5 * h + 30 + 10 * k - 0.5 * h * k) * r->y}}));
    ++k;
  }
  auto last = tweenTo(m_smallFolders->get_pos(), t,
                      rt::Record::make({{"y", bottom + r->y * m_smallFolders->size->y}}));
  // Set before the tweens finish, so later update calls do not start them again.
  isOpen = true;
  if (utility::BoundsReport::enabled() && last) {
    // The weak pointer keeps the completion callback from holding the component alive. The isOpen
    // check skips the report when the folders closed before the last tween ended.
    std::weak_ptr<JournalistFolders> weak =
        std::dynamic_pointer_cast<JournalistFolders>(shared_from_this());
    last->onComplete(rt::Value(rt::Function([weak](const rt::Args&) {
      auto me = weak.lock();
      if (me && me->isOpen) utility::BoundsReport::report({me->m_folders.begin(), me->m_folders.end()});
      return rt::Value();
    })));
  }
}

void JournalistFolders::closeFolders() {
  if (!isOpen) return;
  // Closing always takes 0.2 scaled by TWEEN_SCALE, independent of TWEEN_TIME.
  const double t = GlobalVars::TWEEN_SCALE * 0.2;
  auto r = utility::Resolution::get_ratio();
  const double bottom = utility::Resolution::PercentageToPos(0, 100)->y;
  tweenTo(m_employeeBook->get_pos(), t,
          rt::Record::make({{"x", -(r->x * m_employeeBook->size->x)}}));
  for (const auto& folder : m_folders)
    if (folder)
      tweenTo(folder->get_pos(), t,
              rt::Record::make({{"y", bottom + (folder->size->y + 40) * r->y}}));
  tweenTo(m_smallFolders->get_pos(), t, rt::Record::make({{"y", bottom}}));
  isOpen = false;
}

// Stops both the area hover and openFolders until activate.
void JournalistFolders::inactivate(const rt::Value&) {
  m_folderArea->set_active(false);
  m_isActive = false;
}

void JournalistFolders::activate(const rt::Value&) {
  m_folderArea->set_active(true);
  m_isActive = true;
}

void JournalistFolders::onDropArticle(const rt::Value& data) {
  // Only a drop identified as a paper plays the folder sound.
  auto result = dispatchDrop(data);
  if (result.kind == DropKind::Identified && result.id == "paper")
    Sounds::Play(Sounds::PUT_ARTICLE_IN_EMPLOYEE_FOLDER);
}

void JournalistFolders::onHeldPaperDrop(const rt::Value& data) {
  // The paper keeps this listener once it has left the folder; only a held one takes drops.
  if (!folderOf(MouseEventHandler::PackageTo(data))) return;
  onDropArticle(data);
}

void JournalistFolders::returnToArticleFolder(const EntityPtr& paper) {
  // Sends the paper back to the article folder when that folder and its component are in the
  // scene; otherwise the paper is left as it is.
  if (!paper) return;
  if (auto folder = sceneComponent<ArticleFolder>("article_folder", "ArticleDeskFolder"))
    folder->returnArticle(paper);
}

std::optional<int> JournalistFolders::folderOf(const EntityPtr& to) const {
  if (!to) return std::nullopt;
  // A paper handed over sticks out of its folder over the one above; what lands on it lands in
  // the folder holding it (its own number is the article's, not the journalist's).
  for (int k = 0; k < JOURNALISTS; ++k)
    if (m_articles[k] && m_articles[k] == to) return k;
  // Only names starting with "employee_folder_" count: "employee_folder_back_3" gives 3.
  if (to->name.rfind("employee_folder_", 0) != 0) return std::nullopt;
  return trailingNumber(to->name);
}

void JournalistFolders::onDropPaper(const EntityPtr& from, const EntityPtr& to) {
  if (!from || !to) return;
  auto j = folderOf(to);
  // Also rejects a folder index whose journalist got no folder this week.
  if (!j || *j < 0 || *j >= JOURNALISTS || !m_folders[*j]) {
    utility::reportOnce("JournalistFolders: \"" + to->name + "\" is no journalist's folder");
    return;
  }
  play("paper-sound");
  auto paper = paperOfDropped(from);
  // The article index comes from the paper's name, for example "paper_7" gives 7. A paper without
  // a number, or without an active record, is reported once and sent back.
  auto a = paper ? trailingNumber(paper->name) : std::nullopt;
  auto article = a ? ArticleManager::getActiveArticleDataByIndex(*a) : nullptr;
  if (!article) {
    // A paper that names no article of the week cannot be handed over; it goes back.
    utility::reportOnce("JournalistFolders: \"" + (paper ? paper->name : from->name) +
                        "\" is no article of this week");
    returnToArticleFolder(paper);
    return;
  }
  int standing = 0;
  // Lines that are not scratched are counted. An article of three lines with two scratched leaves
  // one, which brings up the no-content prompt instead of a hand-over.
  for (const auto& line : article->content)
    if (line && !line->scratched) ++standing;
  if (standing <= 1) {
    if (auto prompt = std::dynamic_pointer_cast<NoContentPrompt>(sceneEntity("no_content_prompt")))
      prompt->show(*j);
    returnToArticleFolder(paper);
    return;
  }
  auto journalist = JournalistManager::Get(*j);
  // A journalist already holding an article keeps it and the new paper goes back.
  if (journalist->get_article()) {
    returnToArticleFolder(paper);
    return;
  }
  // A journalist whose opinion differs by more than OPINION_THRESHOLD refuses. The prompt then
  // decides: forcing places the paper anyway, giving in sends it back.
  if (journalist->calculateOpinionDifference(*a) > OPINION_THRESHOLD) {
    auto prompt = sceneComponent<RefusePrompt>("refuse_prompt", RefusePrompt::NAME);
    if (!prompt) {
      returnToArticleFolder(paper);
      return;
    }
    prompt->show(*j);
    std::weak_ptr<JournalistFolders> weak =
        std::dynamic_pointer_cast<JournalistFolders>(shared_from_this());
    // The indices are copied out of the optionals so that the callbacks, which may run later,
    // capture plain ints.
    const int journalistIndex = *j, articleIndex = *a;
    prompt->onForce = [weak, paper, journalistIndex, articleIndex] {
      if (auto self = weak.lock()) self->place(paper, journalistIndex, articleIndex);
    };
    prompt->onGiveIn = [weak, paper] {
      if (auto self = weak.lock()) self->returnToArticleFolder(paper);
    };
    return;
  }
  place(paper, *j, *a);
}

void JournalistFolders::place(const EntityPtr& paper, int j, int a) {
  // A slot without a folder leaves the paper untouched.
  const auto& folder = m_folders[j];
  if (!folder) return;
  // Parented to the folder, so the paper follows the folder tweens and its position below is
  // folder-local.
  paper->transform->set_parent(folder->transform);
  setShown(paper, true, true);
  auto visual = std::dynamic_pointer_cast<vesk::Visual>(paper);
  // Just under the folder's front (depth − 0.01) and over the back (depth − 0.2), so it looks
  // tucked in; its children go just above the paper.
  if (visual) visual->set_depth(folder->depth - 0.01);
  for (const auto& child : paper->children) {
    setShown(child, true, true);
    if (auto v = std::dynamic_pointer_cast<vesk::Visual>(child); v && visual)
      v->set_depth(visual->depth + 0.001);
  }
  auto pos = paper->get_pos();
  paper->set_pos(calvane::Vector::create(pos->x, -28));
  // (10, −28) is the resting place; onEnterArticle lifts it to −38 and onExitArticle lowers it
  // back.
  paper->set_pos(calvane::Vector::create(10, -28));
  // Listened to once per paper: a paper placed again keeps the listeners it has.
  bool listened = false;
  // Expired weak pointers simply fail to match; the list holds no strong pointers, so destroyed
  // papers are not kept alive.
  for (const auto& weak : m_listenedPapers)
    if (weak.lock() == paper) listened = true;
  if (!listened) {
    m_listenedPapers.push_back(paper);
    listenOn(paper, *this, GameEvents::MOUSE_ENTER, &JournalistFolders::onEnterArticle);
    listenOn(paper, *this, GameEvents::MOUSE_EXIT, &JournalistFolders::onExitArticle);
    listenOn(paper, *this, GameEvents::MOUSE_DRAG, &JournalistFolders::onDragArticle);
    listenOn(paper, *this, GameEvents::MOUSE_DROP, &JournalistFolders::onHeldPaperDrop);
  }
  // The slot and the journalist's article are set together; onDragArticle clears both together.
  m_articles[j] = paper;
  auto journalist = JournalistManager::Get(j);
  journalist->giveArticle(a);
  // One line per hand-over, so a run's course (and a drop that took) can be followed from outside.
  GameLog::info("desk: article " + std::to_string(a) + " handed to " + journalist->get_name() +
                " (folder " + std::to_string(j) + ")");
}

void JournalistFolders::onDropLayoutPage(const EntityPtr&, const EntityPtr& to) {
  // The layout page's current article paper is handled as if it had been dropped on this folder.
  if (auto paper = takeCurrentLayoutPageArticle()) onDropPaper(paper, to);
}

// Letters, books, layout paper and the staff file are not taken by the folders; each shows again
// where it was picked up.
void JournalistFolders::onDropLetter(const EntityPtr& from, const EntityPtr&) { showAgain(from); }
void JournalistFolders::onDropHandbook(const EntityPtr& from, const EntityPtr&) { showAgain(from); }
void JournalistFolders::onDropReport(const EntityPtr& from, const EntityPtr&) { showAgain(from); }
void JournalistFolders::onDropCheckbook(const EntityPtr& from, const EntityPtr&) { showAgain(from); }
void JournalistFolders::onDropLayoutPaper(const EntityPtr& from, const EntityPtr&) {
  showAgain(from);
}
void JournalistFolders::onDropEmployees(const EntityPtr& from, const EntityPtr&) { showAgain(from); }

void JournalistFolders::onDragArticle(const rt::Value& data) {
  // The event data is the dragged paper itself. Its first child and the paper are hidden and stop
  // taking input while dragged.
  auto paper = data.object_as<vesk::Entity>();
  if (!paper) return;
  if (!paper->children.empty()) setShown(paper->children.front(), false, false);
  setShown(paper, false, false);
  for (int k = 0; k < JOURNALISTS; ++k) {
    // A paper taken out of a folder clears that journalist's article and the slot, so the
    // journalist can be given an article again.
    if (m_articles[k] != paper) continue;
    auto journalist = JournalistManager::Get(k);
    journalist->set_articleIndex(-1);
    journalist->set_article(nullptr);
    m_articles[k] = nullptr;
    play("paper-sound_2");
  }
}

void JournalistFolders::onEnterArticle(const rt::Value& data) {
  // Papers lift 10 units on hover only while the folders are active; lowering on exit has no such
  // check, so a paper always returns to −28.
  if (!m_isActive) return;
  auto to = MouseEventHandler::PackageTo(data);
  for (const auto& paper : m_articles)
    if (paper && paper == to)
      tweenTo(paper->get_pos(), TWEEN_TIME * 0.5 * GlobalVars::TWEEN_SCALE,
              rt::Record::make({{"y", -38}}));
}

void JournalistFolders::onExitArticle(const rt::Value& data) {
  auto to = MouseEventHandler::PackageTo(data);
  for (const auto& paper : m_articles)
    if (paper && paper == to)
      tweenTo(paper->get_pos(), TWEEN_TIME * 0.5 * GlobalVars::TWEEN_SCALE,
              rt::Record::make({{"y", -28}}));
}

const rt::TypeInfo& JournalistFolders::type_info() const { return classInfo(); }

// Registers a factory and three methods callable by name. setEmployeePage converts argument 0 to
// int, and each method returns an empty value.
const rt::TypeInfo& JournalistFolders::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<JournalistFolders>("components.desk.JournalistFolders",
                                         &vesk::Component::type_table())
          .factory([](const rt::Args&) { return std::make_shared<JournalistFolders>(); })
          .method("openFolders",
                  [](JournalistFolders& c, const rt::Args&) {
                    c.openFolders();
                    return rt::Value();
                  })
          .method("closeFolders",
                  [](JournalistFolders& c, const rt::Args&) {
                    c.closeFolders();
                    return rt::Value();
                  })
          .method("setEmployeePage",
                  [](JournalistFolders& c, const rt::Args& a) {
                    c.setEmployeePage(rt::Convert<int>::from(rt::arg(a, 0)));
                    return rt::Value();
                  })
          .build();
  return info;
}

}  // namespace components::desk
