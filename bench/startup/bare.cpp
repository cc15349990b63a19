// The floor for the game's start-up figures: the least an SDL2 + OpenGL + OpenAL program does
// before its first frame. It opens a 960x640 OpenGL window, clears it, swaps, opens the
// default OpenAL device, prints "bare: first frame <ms>" (milliseconds since the process
// started, taken as the game takes its own) and quits.
#include <AL/al.h>
#include <AL/alc.h>
#include <SDL.h>
#include <SDL_opengl.h>
#include <cstdio>

#include "game/assets/ProcessClock.h"

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare: SDL_Init failed: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        960, 640, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "bare: no OpenGL window: %s\n", SDL_GetError());
    return 1;
  }
  glClearColor(25 / 255.0f, 22 / 255.0f, 15 / 255.0f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  glFinish();
  ALCdevice* device = alcOpenDevice(nullptr);
  ALCcontext* audio = device ? alcCreateContext(device, nullptr) : nullptr;
  std::printf("bare: first frame %.1f\n", process_clock::msSinceStart());
  std::fflush(stdout);
  if (audio) alcDestroyContext(audio);
  if (device) alcCloseDevice(device);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
