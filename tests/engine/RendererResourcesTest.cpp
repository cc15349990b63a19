// The renderer's kinds loaded through the engine's cache from real files (GL recorded): the
// game's fonts with their pages, the default font with its kerning, textures, shaders, and
// loads that fail.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Vesk.h"
#include "platform/api/ExceptionValue.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/core/BuiltinResources.h"
#include "renderer/core/CodePoints.h"
#include "renderer/core/RendererHooks.h"
#include "renderer/core/Shader.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Rectangle.h"
#include "tests/engine/CoreFixture.h"
#include "tests/renderer/GlFakeSupport.h"
#include "tests/support/CacheFixture.h"
#include "tests/support/SourceFiles.h"

using calvane::BitmapFont;
using calvane::Shader;
using calvane::Texture;
using vesk::ResourceState;

namespace {

// Resolves a path inside the source tree so the tests read the game's real asset files.
std::string source(const std::string& relative) {
  return testsupport::source_path(relative);
}

class RendererResources : public CacheFixture, public testsupport::FakeGl {
 protected:
  // The base fixture must create the cache before the renderer loaders are installed into it.
  // Pointing the renderer's asset hook at the app lets fonts and textures read through the same
  // assets.
  void SetUp() override {
    CacheFixture::SetUp();
    vesk::Resources::install_renderer_loaders();
    calvane::RendererHooks::assets = [this] { return app->assets; };
  }
  void TearDown() override {
    // Loaders are static, so they are cleared before the base teardown, in reverse of SetUp.
    vesk::Resources::reset_loaders();
    CacheFixture::TearDown();
  }
  // Settles a load and answers its result, or fails the test with the reason.
  template <class T>
  std::shared_ptr<T> loaded(const zerv::api::PromisePtr& load) {
    std::shared_ptr<T> result;
    std::string reason;
    // The handlers must be attached before settle(), because the promise resolves only while the
    // fixture settles.
    load->then([&](const rt::Value& v) { result = v.object_as<T>(); },
               [&](const rt::Value& r) { reason = reason_of(r); });
    CacheFixture::settle();
    // An empty reason shows the load fulfilled. On rejection the reason is printed here, and the
    // result stays null for the caller's ASSERT.
    EXPECT_EQ(reason, "");
    return result;
  }
  std::string failure(const zerv::api::PromisePtr& load) {
    // Starts as "(no rejection)" so a load that wrongly succeeds fails the callers' searches for a
    // file name.
    std::string reason = "(no rejection)";
    load->then(nullptr, [&](const rt::Value& r) { reason = reason_of(r); });
    CacheFixture::settle();
    return reason;
  }
  static std::string reason_of(const rt::Value& r) {
    // An exception value gives its text followed by the wrapped std::exception message, if any. A
    // plain string is used as it is, and anything else reads "?".
    if (auto e = zerv::api::ExceptionValue::of(r))
      return e->toString() + " " + [&] {
        auto x = e->as<std::exception>();
        return x ? std::string(x->what()) : std::string();
      }();
    return r.is_string() ? r.as_string() : "?";
  }
};

TEST_F(RendererResources, TheGamesFontsLoadWithTheirPages) {
  for (const auto& entry : std::filesystem::directory_iterator(source("assets/fonts"))) {
    // Only .fnt files are loaded; the page images next to them are reached through the fonts.
    if (entry.path().extension() != ".fnt") continue;
    std::string id = entry.path().string();
    auto font = loaded<BitmapFont>(cache->load_font(id));
    ASSERT_TRUE(font) << id;
    EXPECT_EQ(font->get_state(), ResourceState::loaded) << id;
    ASSERT_EQ(font->pages.size(), 1u) << id;
    auto page = font->pages[0];
    EXPECT_EQ(page->id, entry.path().parent_path().string() + "/" + font->info->pages[0].file);
    EXPECT_EQ(cache->texture(page->id), page);
    EXPECT_GT(page->width, 0) << id;
    EXPECT_EQ(page->get_state(), ResourceState::loaded);
    // A positive width shows the glyphs were read, not just the header.
    EXPECT_GT(font->width_of_line("The Dunmarra Ostrevel", 24), 0) << id;
  }
}

TEST_F(RendererResources, TheDefaultFontLoadsWithKerningAndWraps) {
  auto font = loaded<BitmapFont>(cache->load_font(source("assets/builtin/default.fnt")));
  ASSERT_TRUE(font);
  EXPECT_EQ(font->pages[0]->width, 275);
  EXPECT_EQ(font->pages[0]->height, 512);
  size_t pairs = 0;
  // Kerning is stored as rows keyed by first character, so the pairs are counted by summing every
  // row's size.
  for (const auto& [first, row] : font->info->kernings) pairs += row.size();
  EXPECT_EQ(pairs, 221u);
  // Only the 120 width matters here; every wrapped line, measured at the same size 16, must fit
  // it, and the sentence must need at least one break.
  auto bounds = calvane::Rectangle::create(0, 0, 120, 0);
  std::string wrapped =
      font->wrap_string_to_bounds("Sales rose in the north district this week", bounds.get(), 16);
  for (std::string_view line : calvane::split_text(wrapped, '\n'))
    EXPECT_LE(font->width_of_line(std::string(line), 16), 120) << line;
  EXPECT_NE(wrapped.find('\n'), std::string::npos);
}

TEST_F(RendererResources, ATextureLoadsItsImage) {
  auto texture = loaded<Texture>(cache->load_texture(source("assets/builtin/default.png"),
                                                     rt::Record::make({{"filter_min", 9728}})));
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->get_state(), ResourceState::loaded);
  EXPECT_EQ(texture->width_actual, 275);
  EXPECT_EQ(texture->get_filter_min(), 9728);
  // Only the first five arguments of the last recorded upload are compared; 275 and 512 are the
  // image's width and height.
  auto upload = gl.named("zerv_gl_tex_image_2d").back().args;
  EXPECT_EQ(rt::Args(upload.begin(), upload.begin() + 5), (rt::Args{3553, 0, 6408, 275, 512}));
  // A finished upload leaves the GL texture no longer marked invalidated.
  EXPECT_FALSE(texture->texture->invalidated);
}

TEST_F(RendererResources, FailedLoadsEndFailed) {
  std::string missing = (folder / "missing.png").string();
  std::string reason = failure(cache->load_texture(missing));
  EXPECT_NE(reason.find("missing.png"), std::string::npos) << reason;
  // A failed load stays in the cache, marked failed, rather than being dropped.
  EXPECT_EQ(cache->texture(missing)->get_state(), ResourceState::failed);

  // The font text parses, but its page image is absent. The font fails, the reason names the page
  // file, and no pages are kept.
  std::string fnt = write("lost.fnt",
                          "info face=\"x\" size=10\ncommon lineHeight=12\n"
                          "page id=0 file=\"lost.png\"\nchar id=32 xadvance=3\n");
  reason = failure(cache->load_font(fnt));
  EXPECT_NE(reason.find("lost.png"), std::string::npos) << reason;
  auto font = std::dynamic_pointer_cast<BitmapFont>(cache->font(fnt));
  EXPECT_EQ(font->get_state(), ResourceState::failed);
  EXPECT_TRUE(font->pages.empty());

  // Text that is not a font fails, and the reason names the font file.
  std::string bad = write("bad.fnt", "not a font\n");
  reason = failure(cache->load_font(bad));
  EXPECT_NE(reason.find("bad.fnt"), std::string::npos) << reason;
  EXPECT_EQ(cache->font(bad)->get_state(), ResourceState::failed);
}

TEST_F(RendererResources, ShadersLoadTheirSourcesOrFail) {
  std::string frag = write("f.glsl", "void main() { gl_FragColor = vec4(1.0); }");
  // The vertex source comes from the id "default" and the fragment source from the written file,
  // kept exactly as it was written.
  auto shader = loaded<Shader>(
      cache->load_shader("lit", rt::Record::make({{"vert_id", "default"}, {"frag_id", frag}})));
  ASSERT_TRUE(shader);
  EXPECT_EQ(shader->get_state(), ResourceState::loaded);
  EXPECT_EQ(*shader->frag_source, "void main() { gl_FragColor = vec4(1.0); }");
  std::string reason = failure(cache->load_shader(
      "sdf", rt::Record::make({{"vert_id", "default"}, {"frag_id", "bitmapfont"}})));
  EXPECT_NE(reason.find("`sdf` failed to create :"), std::string::npos) << reason;
  EXPECT_EQ(cache->shader("sdf")->get_state(), ResourceState::failed);
}

class EngineStart : public HeadlessCore {
 protected:
  // start() installs loaders and hooks globally, so both are reset after the core has torn down.
  void TearDown() override {
    HeadlessCore::TearDown();
    vesk::Resources::reset_loaders();
    calvane::RendererHooks::reset();
  }
};

TEST_F(EngineStart, InstallsTheRendererKindsAndReadsTheBuiltIns) {
  // Clearing first means the checks below prove that start() itself installs the three kinds.
  vesk::Resources::reset_loaders();
  start();
  for (int32_t kind :
       {vesk::ResourceType::texture, vesk::ResourceType::font, vesk::ResourceType::shader})
    EXPECT_NE(vesk::Resources::loader(kind), nullptr) << kind;
  EXPECT_TRUE(calvane::RendererHooks::assets);
  EXPECT_EQ(vesk::Core::services.builtin("default.fnt"),
            calvane::BuiltinResources::text("default.fnt"));
  EXPECT_EQ(vesk::Vesk::version, "1.0.0-alpha.1");
  // The build string is the version followed by the built-in "build" text.
  EXPECT_EQ(vesk::Vesk::build, "1.0.0-alpha.1" + calvane::BuiltinResources::text("build"));
}

}  // namespace
