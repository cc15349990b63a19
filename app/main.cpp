#include <cstdio>

int main() {
  std::printf("ostrevel %s\n", OSTREVEL_VERSION);
  return 0;
}
