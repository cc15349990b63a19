#pragma once
// SDL2 window and input events become platform event records (timestamps in seconds), plus the
// small native services around input: the one-time start of the controller, joystick and
// haptic subsystems, the table of open game controllers, and text input.
#include <SDL.h>

#include "platform/native/NativeBridge.h"
#include "runtime/Value.h"

namespace zerv::native {

// The wrapped records, or null for events of other kinds.
rt::Value input_event_record(const SDL_Event& event);
rt::Value window_event_record(const SDL_Event& event);
// The record a native window sends when it is destroyed.
rt::Value destroy_event_record(int window_id, double timestamp);

// Called by the pump for every polled event, input first: each sends its record, if any.
void convert_input_event(const SDL_Event& event);
void convert_window_event(const SDL_Event& event);

// Starts the game-controller, joystick and haptic subsystems once per run; failures are
// logged and the program carries on.
void controller_start();
// Cleared when the backend shuts down, so a later start initialises them again.
void controller_reset();

// Opens the controller at a device index and keeps it under its instance id (the id SDL's
// device-removed event carries); closes by instance id.
void gamepad_open(int device_index);
void gamepad_close(int instance_id);
// Open controllers by instance id (test and diagnostics view).
bool gamepad_is_open(int instance_id);
// Closes every controller still open (backend shutdown).
void gamepad_close_all();

// "zerv_gamepad_open__1", "zerv_gamepad_close__1", "zerv_input_text_start__0",
// "zerv_input_text_stop__0", "zerv_input_text_rect__4".
EntryList input_entry_points();

}  // namespace zerv::native
