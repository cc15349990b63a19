/*
 * Groups the constants into plain structs of static constexpr members, so the values stay plain
 * int and compare directly with the integer "type" field read from records. Every group except
 * OpenGLProfile and Platform reserves 0 for unknown. That is also what event_type and
 * Window::on_event fall back to when the type is missing or not a number.
 */
#pragma once
// The platform's named integer constants: event kinds of the native backend and the other
// small enumerations that cross between the native side and the platform classes. The values
// are a wire format (the native side builds records with them): never renumber.

namespace zerv::types {

// window, input and file say which field of a SystemEvent record carries the payload.
struct SystemEventType {
  static constexpr int unknown = 0;
  static constexpr int init = 1;
  static constexpr int ready = 2;
  static constexpr int update = 3;
  static constexpr int shutdown = 4;
  static constexpr int window = 5;
  static constexpr int input = 6;
  static constexpr int quit = 7;
  static constexpr int app_terminating = 8;
  static constexpr int app_lowmemory = 9;
  static constexpr int app_willenterbackground = 10;
  static constexpr int app_didenterbackground = 11;
  static constexpr int app_willenterforeground = 12;
  static constexpr int app_didenterforeground = 13;
  static constexpr int file = 14;
};

// Window::on_event acts on moved, resized, size_changed, minimized and restored; created is also
// built by the window itself once the native side replies.
struct WindowEventType {
  static constexpr int unknown = 0;
  static constexpr int created = 1;
  static constexpr int shown = 2;
  static constexpr int hidden = 3;
  static constexpr int exposed = 4;
  static constexpr int moved = 5;
  static constexpr int resized = 6;
  static constexpr int size_changed = 7;
  static constexpr int minimized = 8;
  static constexpr int maximized = 9;
  static constexpr int restored = 10;
  static constexpr int enter = 11;
  static constexpr int leave = 12;
  static constexpr int focus_gained = 13;
  static constexpr int focus_lost = 14;
  static constexpr int close = 15;
  static constexpr int destroy = 16;
};

struct InputEventType {
  static constexpr int unknown = 0;
  static constexpr int key = 1;
  static constexpr int mouse = 2;
  static constexpr int touch = 3;
  static constexpr int joystick = 4;
  static constexpr int controller = 5;
};

struct TextEventType {
  static constexpr int unknown = 0;
  static constexpr int edit = 1;
  static constexpr int input = 2;
};

struct GamepadDeviceEventType {
  static constexpr int unknown = 0;
  static constexpr int device_added = 1;
  static constexpr int device_removed = 2;
  static constexpr int device_remapped = 3;
};

struct FileEventType {
  static constexpr int unknown = 0;
  static constexpr int modify = 1;
  static constexpr int remove = 2;
  static constexpr int create = 3;
  static constexpr int drop = 4;
};

// Unlike the event groups, 0 here is a real profile, not unknown.
struct OpenGLProfile {
  static constexpr int compatibility = 0;
  static constexpr int core = 1;
};

struct AudioFormatType {
  static constexpr int unknown = 0;
  static constexpr int ogg = 1;
  static constexpr int wav = 2;
  static constexpr int pcm = 3;
};

struct AssetType {
  static constexpr int unknown = 0;
  static constexpr int bytes = 1;
  static constexpr int text = 2;
  static constexpr int json = 3;
  static constexpr int image = 4;
  static constexpr int audio = 5;
};

// Platform names are string constants rather than integers.
struct Platform {
  static constexpr const char* platform_windows = "windows";
  static constexpr const char* platform_mac = "mac";
  static constexpr const char* platform_linux = "linux";
  static constexpr const char* platform_android = "android";
  static constexpr const char* platform_ios = "ios";
  static constexpr const char* platform_web = "web";
};

}  // namespace zerv::types
