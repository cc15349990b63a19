// The mouse-target component on sprites and outlines, through the real dispatcher, and the
// components that listen to it: object identifiers, the drag cursor and the return-to-origin
// drop target, on a small scene of named entities.
#include <gtest/gtest.h>

#include <optional>

#include "engine/resources/TexturePackerData.h"
#include "engine/visuals/Sprite.h"
#include "game/components/DropParties.h"
#include "game/components/MouseEvents.h"
#include "game/components/ObjectIdentifier.h"
#include "game/components/ObjectTween.h"
#include "game/components/RegisterComponentTypes.h"
#include "game/components/ReturnToOriginDrop.h"
#include "game/components/SpriteCursor.h"
#include "game/model/JournalistManager.h"
#include "renderer/geometry/QuadGeometry.h"
#include "renderer/math/Rectangle.h"
#include "renderer/spatial/Transform.h"
#include "tests/game/DeskFakes.h"
#include "tests/game/ModelTestSupport.h"
#include "tests/game/MouseTestSupport.h"

namespace {

using components::MouseEvents;
using components::ObjectIdentifier;
using components::ReturnToOriginDrop;
using components::SpriteCursor;
using Log = std::vector<std::string>;
using namespace desk_fakes;

// The twelve cursor events that the entity named "cursor" records in `told` by name alone, so a
// test sees which drag picture was asked for and when the cursor was hidden.
const char* const CURSOR_EVENTS[] = {"cursor.paper",     "cursor.handbook",  "cursor.report",
                                     "cursor.checkbook", "cursor.employees", "cursor.letter",
                                     "cursor.loyalist",  "cursor.rebel",     "cursor.propaganda",
                                     "cursor.industry",  "cursor.note",      "cursor.hide"};

// Builds named entities that write what they are told into `told`, alongside the dispatcher log
// that MouseTest's take() returns; tests compare both in order.
class MouseTargets : public MouseTest {
 public:
  // What the scene's objects were told, in order ("show:report", "cursor.paper" ...).
  Log told;

  // Clears the journalist roster and the published document cache before the base teardown, so a
  // test that filled either leaves nothing for the next.
  void TearDown() override {
    JournalistManager::Drop();
    MemoryDocuments::unpublish();
    MouseTest::TearDown();
  }

  // A centred sprite of w by h at (x, y).
  std::shared_ptr<vesk::Sprite> sprite(const std::string& name, double x, double y, double w,
                                       double h, double depth = 0) {
    // The sprite is centred on `pos`: a 50 by 40 sprite at (100, 100) covers x 75 to 125 and y 80
    // to 120.
    auto s = vesk::Entity::create<vesk::Sprite>(
        rt::Record::make({{"name", name},
                          {"pos", rt::Value(calvane::Vector::create(x, y))},
                          {"size", rt::Value(calvane::Vector::create(w, h))},
                          {"depth", depth}}));
    watch(s);
    return s;
  }

  // Adds the components and runs the entity's init once, as its scene would (an inited
  // entity inits what is added to it).
  template <typename... C>
  static void attach(const std::shared_ptr<vesk::Entity>& e, std::shared_ptr<C>... components) {
    (e->add(components), ...);
    // The guard lets the same entity be attached to again, as dropOnButton does with a reused
    // source, without running its init a second time.
    if (!e->inited) e->_init();
  }

  // An entity whose "show", "hide" and "onTake" (and, for "cursor", the cursor events) go to
  // `told`.
  std::shared_ptr<vesk::Entity> listener(std::shared_ptr<vesk::Entity> e) {
    std::vector<std::string> names = {"show", "hide", "onTake"};
    // The cursor entity listens only to the cursor events, not to show, hide or onTake.
    if (e->name == "cursor") names.assign(std::begin(CURSOR_EVENTS), std::end(CURSOR_EVENTS));
    for (const std::string& n : names) {
      // The name is copied into the closure so that the entry keeps the name the entity had when
      // it was wired.
      std::string who = e->name;
      e->events->listen(n, [this, n, who](const rt::Value& data) {
        // Show, hide and onTake entries carry the receiver's name, as "hide:paper_1"; cursor
        // events are recorded bare, as "cursor.rebel".
        std::string entry = n == "show" || n == "hide" || n == "onTake" ? n + ":" + who : n;
        // An entity sent as the event's data is appended in brackets, giving entries such as
        // "show:letter_7:small(letter_7:small)".
        if (auto payload = data.object_as<vesk::Entity>()) entry += "(" + payload->name + ")";
        told.push_back(entry);
      });
    }
    return e;
  }
  std::shared_ptr<vesk::Entity> named(const std::string& name) {
    return listener(vesk::Entity::create(rt::Record::make({{"name", name}})));
  }
  // A hidden, inactive 4 by 4 sprite stands for an object that a drag has put away, so a later
  // show on it can be checked through visible and get_active.
  std::shared_ptr<vesk::Sprite> hiddenSprite(const std::string& name) {
    auto s = vesk::Entity::create<vesk::Sprite>(
        rt::Record::make({{"name", name}, {"size", rt::Value(calvane::Vector::create(4, 4))}}));
    s->set_visible(false);
    s->set_active(false);
    listener(s);
    return s;
  }
  // Swapping leaves `told` empty, so each call returns only what arrived since the last one.
  Log takeTold() {
    Log out;
    out.swap(told);
    return out;
  }
};

// ---- the mouse-target component ----

TEST_F(MouseTargets, WithoutAnOutlineTheSpriteQuadIsHit) {
  auto s = sprite("s", 100, 100, 50, 40);
  auto target = std::make_shared<MouseEvents>();
  attach(s, target);
  // Against the 75..125 by 80..120 quad: (76, 81) and (124, 119) are inside, (74, 100) falls left
  // of x 75 and (100, 121) below y 120.
  struct Case {
    double x, y;
    bool inside;
  } cases[] = {{100, 100, true}, {76, 81, true},    {124, 119, true},
               {74, 100, false}, {100, 121, false}, {0, 0, false}};
  for (const Case& c : cases)
    EXPECT_EQ(target->pointInside(calvane::Vector(c.x, c.y)), c.inside) << c.x << "," << c.y;
  // An outline given at construction is the hit area instead, wherever the sprite is.
  auto outline = calvane::geometry::QuadGeometry::create(
      rt::Record::make({{"x", 0}, {"y", 0}, {"w", 10}, {"h", 10}}));
  auto t = sprite("t", 100, 100, 50, 40);
  // The outline spans 0..10 on both axes and ignores the sprite's position, so (5, 5) hits and the
  // sprite's own centre (100, 100) misses.
  auto outlined = std::make_shared<MouseEvents>(outline);
  attach(t, outlined);
  EXPECT_TRUE(outlined->pointInside(calvane::Vector(5, 5)));
  EXPECT_FALSE(outlined->pointInside(calvane::Vector(100, 100)));
}

TEST_F(MouseTargets, InputSwitchesWithTheEntityEventsWhileInactivable) {
  struct Case {
    const char* name;
    bool inactivable;
    std::optional<bool> setFirst;
    std::vector<const char*> events;
    bool allowed;
  } cases[] = {
      {"inactivate", true, {}, {"inactivate"}, false},
      {"inactivate then activate", true, {}, {"inactivate", "activate"}, true},
      {"activate undoes a direct switch-off", true, false, {"inactivate", "activate"}, true},
      {"not inactivable ignores inactivate", false, {}, {"inactivate"}, true},
      {"not inactivable keeps a direct switch-off", false, false, {"activate"}, false},
  };
  for (const Case& c : cases) {
    auto e = sprite("e", 0, 0, 10, 10);
    auto target = std::make_shared<MouseEvents>();
    attach(e, target);
    // Set after attach, so the switch-off below and the fired events meet the value this case asks
    // for.
    target->inactivable = c.inactivable;
    if (c.setFirst) target->set_allowInput(*c.setFirst);
    // The events are fired straight on the entity; no mouse movement is involved.
    for (const char* event : c.events) e->events->fire(event);
    EXPECT_EQ(target->get_allowInput(), c.allowed) << c.name;
    // Destroying takes the target out of the dispatcher, so the next case starts with only its own
    // sprite registered.
    e->destroy();
  }
}

TEST_F(MouseTargets, ATargetRegistersOnceAndLeavesWhenDestroyed) {
  auto& dispatcher = MouseEventHandler::Instance();
  auto e = sprite("e", 0, 0, 10, 10);
  auto target = std::make_shared<MouseEvents>();
  // Added without attach, so no init runs; the count below shows that the add alone registers the
  // target.
  e->add(target);
  e->remove(MouseEvents::NAME);
  // Taken off without being destroyed, it stays registered.
  ASSERT_EQ(dispatcher.m_listeners.size(), 1u);
  // Adding the same target again leaves a single registration.
  e->add(target);
  EXPECT_EQ(dispatcher.m_listeners.size(), 1u);
  e->destroy();
  EXPECT_TRUE(dispatcher.m_listeners.empty());
}

TEST_F(MouseTargets, DestroyingATargetDropsItsOutline) {
  auto outline = calvane::geometry::QuadGeometry::create(rt::Record::make({{"w", 10}, {"h", 10}}));
  auto e = named("outlined");
  attach(e, std::make_shared<MouseEvents>(outline));
  e->destroy();
  // After the entity is destroyed the outline is marked dropped and no longer holds a transform.
  EXPECT_TRUE(outline->dropped);
  EXPECT_EQ(outline->transform, nullptr);
}

TEST_F(MouseTargets, SpritesWithoutOutlinesAreRankedByTheirDepth) {
  struct Case {
    double depthA, depthB;
    const char* hovered;
  } cases[] = {{1, 2, "b"}, {2, 1, "a"}, {1, 1, "a"}};
  // Sprite a spans 75..125 and b 85..135 on both axes, so (115, 115) lies in both; the greater
  // depth wins and a tie goes to a, attached first.
  for (const Case& c : cases) {
    MouseEventHandler::Reset();
    scene->empty();
    take();
    attach(sprite("a", 100, 100, 50, 50, c.depthA), std::make_shared<MouseEvents>());
    attach(sprite("b", 110, 110, 50, 50, c.depthB), std::make_shared<MouseEvents>());
    moveTo(115, 115);
    EXPECT_EQ(take(), Log{std::string("on_enter:") + c.hovered}) << c.depthA << " " << c.depthB;
  }
}

TEST_F(MouseTargets, ASwitchedOffSpriteLetsTheOneBelowTakeTheGesture) {
  auto top = sprite("top", 100, 100, 50, 50, 5);
  auto below = sprite("below", 100, 100, 50, 50, 1);
  attach(top, std::make_shared<MouseEvents>());
  attach(below, std::make_shared<MouseEvents>());
  // Only the top sprite's input is switched off; it stays in the scene and still overlaps the one
  // below.
  top->events->fire("inactivate");
  moveTo(100, 100);
  press(100, 100);
  // (100, 170) is 70 pixels from the press, past the 60-pixel drag threshold, and outside both
  // sprites, which end at y 125: the hover exits before the drag starts.
  moveTo(100, 170);
  moveTo(100, 100);
  // The release is back over the source, so the drop goes to the source itself, as in the
  // dispatcher's own test.
  release(100, 100);
  EXPECT_EQ(take(), (Log{"on_enter:below", "on_press:below", "on_exit:below", "on_drag:below",
                         "on_enter:below", "on_release:below", "on_drop:below"}));
}

TEST_F(MouseTargets, TheComponentsAreReachedByName) {
  registerComponentTypes();
  auto& registry = rt::ClassRegistry::instance();
  for (const char* name :
       {"components.MouseEvents", "components.ObjectIdentifier", "components.SpriteCursor",
        "components.ReturnToOriginDrop", "components.ObjectTween"})
    EXPECT_NE(registry.find(name), nullptr) << name;
  // The registry creates a component from its class name alone; the properties below are then read
  // and written by name.
  auto target = registry.create("components.MouseEvents");
  ASSERT_TRUE(target);
  EXPECT_EQ(rt::get(*target, "name").as_string(), "MouseEvents");
  rt::set(*target, "allowInput", rt::Value(false));
  EXPECT_FALSE(std::dynamic_pointer_cast<MouseEvents>(target)->get_allowInput());
  auto identifier = registry.create("components.ObjectIdentifier", {rt::Value("letter")});
  rt::set(*identifier, "ID", rt::Value("letter_note"));
  EXPECT_EQ(std::dynamic_pointer_cast<ObjectIdentifier>(identifier)->get_ID(), "letter_note");
  // Writing the hover position by name copies into the component's own vector.
  auto e = named("print");
  auto tween = std::make_shared<components::ObjectTween>();
  e->add(tween);
  // The component's own vector is kept, so the check below proves the write copied into it instead
  // of replacing it.
  auto own = tween->get_hoverTween();
  rt::set(*tween, "hoverTween", rt::Value(calvane::Vector::create(3, 4)));
  EXPECT_EQ(tween->get_hoverTween(), own);
  EXPECT_EQ(own->y, 4);
  // The registry is emptied again, so the registrations made above do not carry into other tests.
  rt::ClassRegistry::instance().reset();
}

// ---- object identifiers ----

TEST_F(MouseTargets, ADragSelectsTheCursorOfTheObjectsKind) {
  struct Case {
    const char* id;
    const char* cursor;  // null: nothing happens at all
    bool visible, active, hidden;
  } cases[] = {
      {"paper", "cursor.paper", true, true, true},
      {"handbook", "cursor.handbook", true, false, true},
      {"report", "cursor.report", false, false, true},
      {"checkbook", "cursor.checkbook", false, false, true},
      {"layout_page", "cursor.paper", true, true, false},
      {"employees", "cursor.employees", true, false, true},
      {"letter", "cursor.letter", true, true, true},
      {"letter_propaganda", "cursor.propaganda", true, true, true},
      {"letter_rebel", "cursor.rebel", true, true, true},
      {"letter_loyalist", "cursor.loyalist", true, true, true},
      {"letter_industry", "cursor.industry", true, true, true},
      {"letter_note", "cursor.note", true, true, true},
      {"paper_page", "cursor.paper", true, true, false},
      {"desk", nullptr, true, true, false},
      {"layout_paper", nullptr, true, true, false},
      {"Paper", nullptr, true, true, false},
  };
  // One cursor entity serves all cases; each case builds and destroys its own object.
  named("cursor");
  for (const Case& c : cases) {
    auto object = sprite("object", 0, 0, 10, 10);
    listener(object);
    attach(object, std::make_shared<ObjectIdentifier>(c.id));
    takeTold();
    // The drag event is fired directly, with no pointer gesture. For "report" the table expects
    // cursor.report and hide:object, with the object left invisible and inactive. "handbook" stays
    // visible but is switched off. "desk", "layout_paper" and "Paper" give nothing, so identifiers
    // must match exactly, case included.
    object->events->fire("mouse.on_drag");
    Log expected;
    if (c.cursor) expected.push_back(c.cursor);
    if (c.hidden) expected.push_back("hide:object");
    EXPECT_EQ(takeTold(), expected) << c.id;
    EXPECT_EQ(object->visible, c.visible) << c.id;
    EXPECT_EQ(object->get_active(), c.active) << c.id;
    object->destroy();
  }
}

TEST_F(MouseTargets, AClickOnAnIdentifiedObjectOnlyHidesTheCursor) {
  named("cursor");
  // The sprite has no listener of its own, so only the cursor's events can appear below.
  auto paper = sprite("paper_1", 100, 100, 50, 50);
  attach(paper, std::make_shared<MouseEvents>(), std::make_shared<ObjectIdentifier>("paper"));
  moveTo(100, 100);
  press(100, 100);
  // A press and release with no movement never reaches the drag, so no cursor kind is chosen and
  // only the hide arrives.
  release(100, 100);
  EXPECT_EQ(takeTold(), Log{"cursor.hide"});
}

TEST_F(MouseTargets, TheIdentifierInForceAtTheDragCounts) {
  named("cursor");
  auto letter = sprite("letter_3", 0, 0, 10, 10);
  auto identifier = std::make_shared<ObjectIdentifier>("letter");
  attach(letter, identifier);
  // The identifier is changed after init; the drag then picks the cursor of the new ID, not the
  // one given at construction.
  identifier->set_ID("letter_rebel");
  letter->events->fire("mouse.on_drag");
  EXPECT_EQ(takeTold(), Log{"cursor.rebel"});
}

TEST_F(MouseTargets, WithoutACursorEntityTheDragIsLoggedOnceAndStillHidesTheObject) {
  auto paper = sprite("paper_1", 0, 0, 10, 10);
  listener(paper);
  attach(paper, std::make_shared<ObjectIdentifier>("paper"));
  // With no "cursor" entity the missing entity is traced once over both drags, while each drag
  // still hides the object.
  paper->events->fire("mouse.on_drag");
  paper->events->fire("mouse.on_release");
  paper->events->fire("mouse.on_drag");
  EXPECT_EQ(takeTold(), (Log{"hide:paper_1", "hide:paper_1"}));
  EXPECT_EQ(traces, Log{"scene has no entity \"cursor\""});
}

// ---- the drag cursor ----

class DragCursor : public MouseTargets {
 public:
  std::shared_ptr<vesk::Sprite> cursor;
  std::shared_ptr<SpriteCursor> component;

  void SetUp() override {
    MouseTargets::SetUp();
    std::vector<vesk::importers::texturepacker::TexturePackerFramePtr> frames;
    double x = 0;
    // Frames are 40 by 30 and laid side by side from x 0, so each frame's uv.x names it:
    // article_cursor 0, handbook_cursor 40 and so on to note_cursor at 400.
    for (const char* name :
         {"article_cursor", "handbook_cursor", "checkbook_cursor", "report_cursor",
          "employees_cursor", "letter_cursor", "loyalist_letter_cursor", "rebel_letter_cursor",
          "propaganda_cursor", "industry_letter_cursor", "note_cursor"}) {
      auto f = std::make_shared<vesk::importers::texturepacker::TexturePackerFrame>();
      f->filename = std::string(name) + ".png";
      f->uv = std::make_shared<calvane::Rectangle>(x, 0, 40, 30);
      f->size = calvane::Vector::create(40, 30);
      frames.push_back(f);
      x += 40;
    }
    // The atlas is built with no texture, only frame data.
    auto pack =
        std::make_shared<vesk::importers::texturepacker::TexturePackerData>(std::nullopt, frames);
    // The cursor starts 8 by 8; the frame's 40 by 30 size replaces this once a kind is shown.
    cursor = vesk::Entity::create<vesk::Sprite>(
        rt::Record::make({{"name", "cursor"}, {"size", rt::Value(calvane::Vector::create(8, 8))}}));
    component = std::make_shared<SpriteCursor>(pack);
    attach(cursor, component);
  }
};

TEST_F(DragCursor, ItStartsHiddenAndEachKindShowsItsPicture) {
  EXPECT_FALSE(cursor->visible);
  struct Case {
    const char* event;
    double uvX;
  } cases[] = {{"cursor.paper", 0},      {"cursor.handbook", 40},   {"cursor.checkbook", 80},
               {"cursor.report", 120},   {"cursor.employees", 160}, {"cursor.letter", 200},
               {"cursor.loyalist", 240}, {"cursor.rebel", 280},     {"cursor.propaganda", 320},
               {"cursor.industry", 360}, {"cursor.note", 400}};
  // "cursor.paper" shows article_cursor (uv.x 0). Every kind sets the sprite to the frame's 40 by
  // 30 size and puts the origin at its centre, (20, 15).
  for (const Case& c : cases) {
    cursor->events->fire(c.event);
    EXPECT_TRUE(cursor->visible) << c.event;
    EXPECT_EQ(cursor->uv->x, c.uvX) << c.event;
    EXPECT_EQ(cursor->size->x, 40) << c.event;
    EXPECT_EQ(cursor->get_origin()->x, 20) << c.event;
    EXPECT_EQ(cursor->get_origin()->y, 15) << c.event;
  }
  // A new kind while shown switches the picture at once; hiding keeps the picture.
  cursor->events->fire("cursor.rebel");
  cursor->events->fire("cursor.paper");
  EXPECT_EQ(cursor->uv->x, 0);
  // Hiding twice is harmless and leaves the last picture, paper at uv.x 0, in place.
  cursor->events->fire("cursor.hide");
  cursor->events->fire("cursor.hide");
  EXPECT_FALSE(cursor->visible);
  EXPECT_EQ(cursor->uv->x, 0);
}

TEST_F(DragCursor, ItFollowsThePointerWithoutTakingThePointersVector) {
  auto pointer = calvane::Vector::create(300, 200);
  core->screen->cursor->set_internal(pointer);
  // One update moves the sprite to the pointer at (300, 200) but does not make it visible.
  component->update(1.0 / 60);
  EXPECT_EQ(cursor->get_pos()->x, 300);
  EXPECT_EQ(cursor->get_pos()->y, 200);
  EXPECT_FALSE(cursor->visible);
  // Moving the sprite moves only the sprite.
  cursor->get_pos()->set_x(5);
  EXPECT_EQ(pointer->x, 300);
  EXPECT_NE(cursor->get_pos(), pointer);
}

TEST_F(DragCursor, AFrameTheAtlasLacksIsLoggedOnceAndChangesNothing) {
  cursor->events->fire("cursor.paper");
  // The atlas is swapped for an empty one while paper is shown, so the note frame cannot be found.
  component->m_texturePack = std::make_shared<vesk::importers::texturepacker::TexturePackerData>(
      std::nullopt, std::vector<vesk::importers::texturepacker::TexturePackerFramePtr>{});
  cursor->events->fire("cursor.note");
  // The second request for the missing frame adds no trace, and the paper picture at uv.x 0 stays.
  cursor->events->fire("cursor.note");
  EXPECT_EQ(cursor->uv->x, 0);
  EXPECT_EQ(traces, Log{"cursor atlas has no frame \"note_cursor\""});
}

// ---- return to origin ----

class ReturnToOrigin : public MouseTargets {
 public:
  std::shared_ptr<vesk::Entity> button;

  void SetUp() override {
    MouseTargets::SetUp();
    named("cursor");
    // The drop button sits at (400, 400), 50 by 50, and takes both the mouse-target and
    // return-to-origin components.
    button = sprite("button", 400, 400, 50, 50);
    attach(button, std::make_shared<MouseEvents>(), std::make_shared<ReturnToOriginDrop>());
    takeTold();
  }
  // Something carrying `components` dropped on the button.
  template <typename... C>
  void dropOnButton(const std::shared_ptr<vesk::Entity>& from, std::shared_ptr<C>... components) {
    attach(from, components...);
    takeTold();
    // The synthetic gesture fires press, drag, drop and release in that order, so the drag's own
    // cursor and hide entries land in `told` before the drop's.
    MouseEventHandler::DropFromTo(from, button);
  }
  void deskWithFolder() {
    // The fake folder writes its entries into `told`, as "folder:paper_3".
    attach(named("article_folder"), std::make_shared<FakeFolder>(&told));
    attach(named("deskmat"), std::make_shared<FakeDeskMat>());
  }
};

TEST_F(ReturnToOrigin, EachKindGoesBackWhereItCameFrom) {
  deskWithFolder();
  for (const char* name : {"paper_3", "paper_4", "page", "letter_7", "letter_7:small"}) named(name);
  for (const char* name : {"handbook", "report", "checkbook", "employees", "layout_paper"})
    hiddenSprite(name);
  struct Case {
    const char* id;
    const char* from;
    Log told;
  } cases[] = {
      {"paper", "paper_3", {"folder:paper_3", "cursor.hide"}},
      // The opened article returns the article last put on the desk mat.
      {"paper", "article", {"folder:paper_4", "cursor.hide"}},
      {"handbook", "dragged", {"show:handbook", "cursor.hide"}},
      {"report", "dragged", {"show:report", "cursor.hide"}},
      {"checkbook", "dragged", {"show:checkbook", "cursor.hide"}},
      {"employees", "dragged", {"show:employees", "cursor.hide"}},
      {"layout_page", "page", {"show:page", "cursor.hide"}},
      {"paper_page", "dragged", {"cursor.hide"}},  // no picked-up layout paper: nothing returns
      {"letter_rebel", "letter_7", {"show:letter_7:small(letter_7:small)", "cursor.hide"}},
      {"letter", "letter_7:small", {"show:letter_7:small(letter_7:small)", "cursor.hide"}},
      {"layout_paper", "dragged", {"cursor.hide"}},
      {"Paper", "dragged", {"cursor.hide"}},
  };
  for (const Case& c : cases) {
    // Sources that exist in the scene are used; names such as "dragged" get a fresh entity.
    auto from = scene->get(c.from);
    if (!from) from = vesk::Entity::create(rt::Record::make({{"name", c.from}}));
    auto identifier = std::make_shared<ObjectIdentifier>(c.id);
    dropOnButton(from, identifier);
    // Drag hides (and for some kinds switches off) the object; the drop undoes it.
    Log told = takeTold();
    // Drops the drag's cursor choice and the source's own hide, keeping only what the drop did.
    // For paper_3, cursor.paper, hide:paper_3, folder:paper_3, cursor.hide becomes folder:paper_3,
    // cursor.hide.
    Log afterDrag;
    for (const auto& entry : told)
      if (entry.rfind("cursor.", 0) == 0 && entry != "cursor.hide")
        continue;
      else if (entry == "hide:" + from->name)
        continue;
      else
        afterDrag.push_back(entry);
    EXPECT_EQ(afterDrag, c.told) << c.id << " from " << c.from;
    // Removing the identifier keeps a reused source from carrying two identifiers into a later
    // case.
    from->remove(ObjectIdentifier::NAME);
  }
  // Each sprite that a case showed is visible and active again; layout_paper had no case that
  // returned it and stays hidden.
  for (const char* name : {"handbook", "report", "checkbook", "employees"}) {
    auto s = std::dynamic_pointer_cast<vesk::Sprite>(scene->get(name));
    EXPECT_TRUE(s->visible) << name;
    EXPECT_TRUE(s->get_active()) << name;
  }
  EXPECT_FALSE(std::dynamic_pointer_cast<vesk::Sprite>(scene->get("layout_paper"))->visible);
}

TEST_F(ReturnToOrigin, WithoutAnArticleFolderTheArticleReappearsWhereItIs) {
  auto article = hiddenSprite("paper_2");
  dropOnButton(article, std::make_shared<ObjectIdentifier>("layout_paper"));
  article->remove(ObjectIdentifier::NAME);
  // With no article folder, the paper drop shows the article itself, undoing the drag's hide.
  dropOnButton(article, std::make_shared<ObjectIdentifier>("paper"));
  EXPECT_EQ(takeTold(), (Log{"cursor.paper", "hide:paper_2", "show:paper_2", "cursor.hide"}));
  EXPECT_TRUE(article->visible);
  EXPECT_TRUE(article->get_active());
}

TEST_F(ReturnToOrigin, TheLetterTrayGivesBackItsLastPaper) {
  deskWithFolder();
  auto tray = std::make_shared<FakeTray>();
  auto trayEntity = named("letter_tray");
  dropOnButton(trayEntity, tray);
  // An empty tray returns nothing, and the cursor is not hidden either.
  EXPECT_TRUE(takeTold().empty());  // an empty tray: not even the cursor is hidden
  tray->queue = {named("paper_1"), named("paper_2")};
  MouseEventHandler::DropFromTo(trayEntity, button);
  // The tray's last entry, paper_2, is handed to the folder and removed from the queue, which
  // keeps paper_1.
  EXPECT_EQ(takeTold(), (Log{"folder:paper_2", "cursor.hide"}));
  EXPECT_EQ(tray->queue.size(), 1u);
}

TEST_F(ReturnToOrigin, AJournalistsFolderGivesBackTheArticleItHolds) {
  MemoryDocuments documents;
  // Four journalists are loaded from a published in-memory document so that Get(2) has a
  // journalist to hold an article index.
  documents.text(JournalistManager::DOCUMENT,
                 "Name;Alignment;Suspicion;Perks\nA;0;0;a\nB;0;0;b\nC;0;0;c\nD;0;0;d\n");
  documents.publish();
  JournalistManager::Reset(0);
  JournalistManager::Get(2)->set_articleIndex(2);
  deskWithFolder();
  auto folder = std::make_shared<FakeJournalistFolder>();
  auto folderEntity = named("folder_2");
  // Without its article on the desk the folder keeps it.
  dropOnButton(folderEntity, folder);
  EXPECT_TRUE(takeTold().empty());
  EXPECT_TRUE(folder->hasArticle);
  named("paper_3");
  MouseEventHandler::DropFromTo(folderEntity, button);
  // Once the paper exists it goes to the folder, the cursor hides and the journalist folder is
  // told onTake; a third drop then finds no article and does nothing.
  EXPECT_EQ(takeTold(), (Log{"folder:paper_3", "cursor.hide", "onTake:folder_2"}));
  EXPECT_FALSE(folder->hasArticle);
  MouseEventHandler::DropFromTo(folderEntity, button);
  EXPECT_TRUE(takeTold().empty());
  vesk::Vesk::resources = nullptr;
}

TEST_F(ReturnToOrigin, APageOffThePaperIsClearedAndItsMiniatureShown) {
  auto layout = std::make_shared<FakeLayout>(&told);
  attach(named("layout_paper_picked_up"), layout);
  named("article_small_5");
  auto page = named("page");
  dropOnButton(page, std::make_shared<ObjectIdentifier>("paper_page"));
  // The fake layout records "clear page" in `told`, so the order shows the page cleared before its
  // miniature is shown.
  EXPECT_EQ(takeTold(), (Log{"cursor.paper", "clear page", "show:article_small_5", "cursor.hide"}));
}

TEST_F(ReturnToOrigin, AMissingMiniatureIsAnErrorThatCostsThePageNothing) {
  attach(named("layout_paper_picked_up"), std::make_shared<FakeLayout>(&told));
  auto page = named("page");
  page->add(std::make_shared<ObjectIdentifier>("paper_page"));
  page->_init();
  // onDrop is called directly with a record holding only "from" and "to", bypassing the
  // dispatcher.
  auto drop = rt::Value(rt::Record::make({{"from", rt::Value(page)}, {"to", rt::Value(button)}}));
  auto returner =
      std::dynamic_pointer_cast<ReturnToOriginDrop>(button->get(ReturnToOriginDrop::NAME));
  takeTold();
  try {
    returner->onDrop(drop);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Could not find article_small_5");
  }
  // Nothing was told, so the error came before the page was cleared or anything shown.
  EXPECT_TRUE(takeTold().empty());
}

TEST_F(ReturnToOrigin, MissingSceneObjectsAreLoggedOnceAndNothingHappens) {
  auto dragged = named("dragged");
  dropOnButton(dragged, std::make_shared<ObjectIdentifier>("report"));
  // The second drop of the same report adds no trace; each missing entity is traced once.
  MouseEventHandler::DropFromTo(dragged, button);
  auto article = named("article");
  dropOnButton(article, std::make_shared<ObjectIdentifier>("paper"));
  Log expected = {"scene has no entity \"report\"", "scene has no entity \"deskmat\""};
  EXPECT_EQ(traces, expected);
}

TEST_F(ReturnToOrigin, ARealDragOntoAButtonReturnsTheReport) {
  auto report = sprite("report", 100, 100, 50, 50, 1);
  listener(report);
  attach(report, std::make_shared<MouseEvents>(), std::make_shared<ObjectIdentifier>("report"));
  takeTold();
  moveTo(100, 100);
  press(100, 100);
  // (200, 200) is about 141 pixels from the press, past the 60-pixel threshold.
  moveTo(200, 200);  // the drag starts: the report hides and is switched off
  EXPECT_FALSE(report->visible);
  moveTo(400, 400);
  // The release over the button drops the report there, which shows it again and hides the cursor.
  release(400, 400);
  EXPECT_EQ(takeTold(), (Log{"cursor.report", "hide:report", "cursor.hide", "show:report"}));
  EXPECT_TRUE(report->visible);
  EXPECT_TRUE(report->get_active());
}

}  // namespace
