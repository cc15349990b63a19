#pragma once
// The native window behind the "zerv_window_*" entry points: an SDL2 window drawn with the one
// OpenGL context shared by every window of the process.
#include <SDL.h>

#include <string>

#include "runtime/Value.h"

namespace zerv::window {

struct NativeWindowConfig {
  std::string title = "zerv";
  bool fullscreen = false;
  bool fullscreen_desktop = true;
  bool resizable = true;
  bool borderless = false;
  int x = 0;
  int y = 0;
  int width = 960;
  int height = 640;

  // Fields the record has replace the defaults (booleans by truth, numbers truncated).
  static NativeWindowConfig from(const rt::Value& record);
  rt::RecordPtr to_record() const;
};

struct NativeRenderConfig {
  bool depth = false;
  bool stencil = false;
  int red_bits = 8, green_bits = 8, blue_bits = 8, alpha_bits = 8;
  int depth_bits = 0, stencil_bits = 0;
  int antialiasing = 0;
  int major = 0, minor = 0, profile = 0;

  static NativeRenderConfig from(const rt::Value& record);
  rt::RecordPtr to_record() const;
};

class Window {
 public:
  virtual ~Window() = default;

  int id = -1;
  bool created = false;
  bool closed = true;
  NativeWindowConfig config;
  NativeRenderConfig render_config;
  // The creator's callback: (handle, id, {render_config, config}) or (null, id, null).
  rt::Value on_created;

  virtual void create(const NativeRenderConfig& render_config, const NativeWindowConfig& config,
                      rt::Value on_created) = 0;
  virtual void simple_message(const std::string& message, const std::string& title) = 0;
  virtual void update() = 0;
  virtual void render() = 0;
  virtual void swap() = 0;
  virtual void close() = 0;
  virtual void show() = 0;
  virtual void destroy() = 0;
  virtual SDL_Window* native_window() = 0;
  virtual void set_size(int width, int height) = 0;
  virtual void set_position(int x, int y) = 0;
  virtual void set_title(const std::string& title) = 0;
  virtual void set_max_size(int width, int height) = 0;
  virtual void set_min_size(int width, int height) = 0;
  virtual void fullscreen(bool enable, int mode) = 0;
  virtual void bordered(bool bordered) = 0;
  virtual void grab(bool grab) = 0;
  virtual void set_cursor_position(int x, int y) = 0;
};

class WindowSDL2 : public Window {
 public:
  ~WindowSDL2() override;

  SDL_Window* sdl_window = nullptr;
  // The number the creator's callback receives; 0 until created.
  double handle = 0;

  void create(const NativeRenderConfig& render_config, const NativeWindowConfig& config,
              rt::Value on_created) override;
  void simple_message(const std::string& message, const std::string& title) override;
  void update() override {}
  void render() override;
  void swap() override;
  void close() override;
  void show() override;
  void destroy() override;
  SDL_Window* native_window() override { return sdl_window; }
  void set_size(int width, int height) override;
  void set_position(int x, int y) override;
  void set_title(const std::string& title) override;
  void set_max_size(int width, int height) override;
  void set_min_size(int width, int height) override;
  void fullscreen(bool enable, int mode) override;
  void bordered(bool bordered) override;
  void grab(bool grab) override;
  void set_cursor_position(int x, int y) override;

  // The live window behind a handle number, or null (0, null, unknown or destroyed).
  static WindowSDL2* from_handle(const rt::Value& handle);
  // Deletes the window object and forgets its handle.
  static void free(WindowSDL2* window);
  // Backend shutdown: frees remaining windows, deletes the shared context, stops video.
  static void shutdown_module();

 private:
  void fail();
};

}  // namespace zerv::window
