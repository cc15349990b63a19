#pragma once
// Integer ids of the events the engine core emits on its emitter; scenes, state machines and
// entities reuse them on their own emitters.
namespace vesk {

struct Ev {
  static constexpr int unknown = 0;
  static constexpr int ready = 1;
  static constexpr int init = 2;
  static constexpr int reset = 3;
  static constexpr int update = 4;
  static constexpr int fixedupdate = 5;
  static constexpr int destroy = 6;
  static constexpr int prerender = 7;
  static constexpr int render = 8;
  static constexpr int postrender = 9;
  static constexpr int keydown = 10;
  static constexpr int keyup = 11;
  static constexpr int textinput = 12;
  static constexpr int inputdown = 13;
  static constexpr int inputup = 14;
  static constexpr int mousedown = 15;
  static constexpr int mouseup = 16;
  static constexpr int mousemove = 17;
  static constexpr int mousewheel = 18;
  static constexpr int touchdown = 19;
  static constexpr int touchup = 20;
  static constexpr int touchmove = 21;
  static constexpr int gamepadaxis = 22;
  static constexpr int gamepaddown = 23;
  static constexpr int gamepadup = 24;
  static constexpr int gamepaddevice = 25;
  static constexpr int window = 26;
  static constexpr int windowmoved = 27;
  static constexpr int windowresized = 28;
  static constexpr int windowsized = 29;
  static constexpr int windowminimized = 30;
  static constexpr int windowrestored = 31;
  // Deliberately equal to windowrestored: code sizes tables by it.
  static constexpr int last = 31;
};

}  // namespace vesk
