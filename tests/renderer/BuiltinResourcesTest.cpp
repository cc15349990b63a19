// The blobs compiled into the program: every name the renderer and the engine read is there,
// byte for byte what its file holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "renderer/core/BuiltinResources.h"
#include "tests/support/SourceFiles.h"

using calvane::BuiltinResources;

namespace {

// Reads the whole source file in binary mode so the comparison is byte for byte; a file that
// cannot be opened gives an empty string.
std::string file(const std::string& relative) {
  std::ifstream in(testsupport::source_path(relative),
                   std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(BuiltinResources, CarryTheShadersFontAndStrings) {
  for (const char* name : {"default.vert.glsl", "default.frag.glsl", "default.frag.textured.glsl",
                           "default.frag.bitmapfont.glsl"}) {
    EXPECT_EQ(BuiltinResources::text(name), file(std::string("renderer/builtin/") + name));
    // rfind with a start position of 0 can only match at the front, so this checks that each
    // shader begins with the version line.
    EXPECT_EQ(BuiltinResources::text(name).rfind("#version 120\n", 0), 0u) << name;
  }
  EXPECT_EQ(BuiltinResources::text("default.fnt"), file("assets/builtin/default.fnt"));
  auto png = BuiltinResources::get("default.png");
  ASSERT_TRUE(png);
  EXPECT_EQ(*png, file("assets/builtin/default.png"));
  EXPECT_EQ(BuiltinResources::text("version"), "1.0.0-alpha.1");
  // The build string starts with "+" and, by the next check, is 11 characters long in all.
  EXPECT_EQ(BuiltinResources::text("build").rfind("+", 0), 0u);
  EXPECT_EQ(BuiltinResources::text("build").size(), 11u);
  EXPECT_FALSE(BuiltinResources::has("missing"));
  EXPECT_EQ(BuiltinResources::text("missing"), "");
  // Eight names: the four shaders, the font, the image, "version" and "build".
  EXPECT_EQ(BuiltinResources::names().size(), 8u);
}

}  // namespace
