#pragma once
// The names of the game's own events. Entity events go to one entity's bus and reach only its
// listeners; the cursor events go to the bus of the scene entity named CURSOR_ENTITY; the
// global ones go to the engine's bus.
namespace GameEvents {

// Fired by the mouse dispatcher on the entity concerned. Press and release carry the engine
// mouse event; drag carries the dragged entity; drop, enter and exit the {from, to} package.
inline constexpr const char* MOUSE_PRESS = "mouse.on_press";
inline constexpr const char* MOUSE_RELEASE = "mouse.on_release";
inline constexpr const char* MOUSE_DRAG = "mouse.on_drag";
inline constexpr const char* MOUSE_DROP = "mouse.on_drop";
inline constexpr const char* MOUSE_ENTER = "mouse.on_enter";
inline constexpr const char* MOUSE_EXIT = "mouse.on_exit";

// Input of a mouse target on and off (prompts and overlays take the pointer for themselves).
inline constexpr const char* ACTIVATE = "activate";
inline constexpr const char* INACTIVATE = "inactivate";
// Objects appearing and going away; a drop target returns an object by showing it.
inline constexpr const char* SHOW = "show";
inline constexpr const char* HIDE = "hide";
// Fired on an object a drop target has taken.
inline constexpr const char* ON_TAKE = "onTake";
inline constexpr const char* FILL_ARTICLE = "fill_article";
inline constexpr const char* NEXT_PAGE = "next_page";
inline constexpr const char* PREVIOUS_PAGE = "previous_page";
inline constexpr const char* ON_ENTER_SPRITE = "on_enter_sprite";
inline constexpr const char* ON_EXIT_SPRITE = "on_exit_sprite";

// The drag cursor.
inline constexpr const char* CURSOR_ENTITY = "cursor";
inline constexpr const char* CURSOR_PAPER = "cursor.paper";
inline constexpr const char* CURSOR_HANDBOOK = "cursor.handbook";
inline constexpr const char* CURSOR_REPORT = "cursor.report";
inline constexpr const char* CURSOR_CHECKBOOK = "cursor.checkbook";
inline constexpr const char* CURSOR_EMPLOYEES = "cursor.employees";
inline constexpr const char* CURSOR_LETTER = "cursor.letter";
inline constexpr const char* CURSOR_LOYALIST = "cursor.loyalist";
inline constexpr const char* CURSOR_REBEL = "cursor.rebel";
inline constexpr const char* CURSOR_PROPAGANDA = "cursor.propaganda";
inline constexpr const char* CURSOR_INDUSTRY = "cursor.industry";
inline constexpr const char* CURSOR_NOTE = "cursor.note";
inline constexpr const char* CURSOR_HIDE = "cursor.hide";

// Global.
inline constexpr const char* ON_NEW_WEEK = "on_new_week";

}  // namespace GameEvents
