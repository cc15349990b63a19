// Text layout on small hand-made fonts: glyph quads, alignment, lines, spacing, kerning,
// wrapping, the glyph cache, and the distance-field settings and the shaders they reach.
#include <gtest/gtest.h>

#include "renderer/core/BitmapFont.h"
#include "renderer/core/Renderer.h"
#include "renderer/core/RendererHooks.h"
#include "renderer/core/Shader.h"
#include "renderer/geometry/TextGeometry.h"
#include "renderer/math/Color.h"
#include "renderer/math/Error.h"
#include "renderer/math/Rectangle.h"
#include "renderer/spatial/Transform.h"
#include "tests/renderer/ShapeTestSupport.h"

using namespace calvane::geometry;
using calvane::BitmapFont;
using calvane::BitmapFontPtr;
using calvane::Color;
using calvane::Rectangle;
using testsupport::Pos;
using testsupport::positions;
using testsupport::UV;
using testsupport::uvs;

namespace {

// Drawn at size 32 with lines 40 apart: "A" is 20 x 30 at (0, 0) of a 256 x 128 page, drawn
// 2 right and 4 down of the pen, advancing 22; a space advances 10; "B" kerns after "A" by -2;
// "C" sits on a page that is not loaded.
const char* FONT =
    "info face=\"t\" size=32\n"
    "common lineHeight=40 base=30\n"
    "page id=0 file=\"t.png\"\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=10 page=0\n"
    "char id=65 x=0 y=0 width=20 height=30 xoffset=2 yoffset=4 xadvance=22 page=0\n"
    "char id=66 x=20 y=0 width=20 height=30 xoffset=2 yoffset=4 xadvance=22 page=0\n"
    "char id=67 x=0 y=0 width=20 height=30 xoffset=2 yoffset=4 xadvance=22 page=3\n"
    "kerning first=65 second=66 amount=-2\n";

// Builds fonts and texts over the shape fixture; every text gets point size 16 unless a case gives
// its own, on a font drawn at 32, so the font's metrics reach the quads halved.
class TextLayout : public testsupport::ShapeFixture {
 protected:
  // Parses the given description, FONT by default, and gives it one 256 x 128 page, so page 0 is
  // loaded and a glyph on any other page finds no texture.
  BitmapFontPtr font(const std::string& data = FONT) {
    auto f = BitmapFont::create(options({{"id", "fonts/t.fnt"}, {"font_data", data}}));
    f->apply_pages({texture(256, 128)});
    return f;
  }
  TextGeometryPtr text(const std::string& s,
                       std::initializer_list<std::pair<std::string, rt::Value>> more = {},
                       BitmapFontPtr f = nullptr) {
    // The case's extra options go in first and the font and text are set over them; point size is
    // set only when the case gave none, so a case can test its own size.
    auto o = rt::Record::make(more);
    o->set("font", rt::Value(f ? f : font()));
    if (!o->has("point_size")) o->set("point_size", 16);
    o->set("text", s);
    return TextGeometry::create(o);
  }
  // The x of each glyph quad's first corner.
  static std::vector<double> glyph_x(const TextGeometry& t) {
    std::vector<double> out;
    // Each glyph quad takes six vertices, so every sixth vertex starts a new glyph.
    for (size_t i = 0; i < t.vertices.size(); i += 6) out.push_back(t.vertices[i]->pos->x);
    return out;
  }
};

TEST_F(TextLayout, OneGlyphQuad) {
  auto t = text("A");
  // Point size 16 over the font's size 32 gives the ratio 0.5 that scales every metric below.
  EXPECT_EQ(t->point_ratio, 0.5);
  // The quad is the glyph's 20 x 30 box and its offset, both halved: x from 2 * 0.5 = 1 to 1 + 10
  // = 11, y from 4 * 0.5 = 2 to 2 + 15 = 17, drawn as two triangles that share the first and third
  // corners.
  EXPECT_EQ(positions(*t),
            (std::vector<Pos>{{1, 2}, {11, 2}, {11, 17}, {1, 17}, {1, 2}, {11, 17}}));
  // UVs are page pixels over the page size: 20 / 256 = 0.078125 across and 30 / 128 = 0.234375
  // down.
  EXPECT_EQ(uvs(*t), (std::vector<UV>{{0, 0},
                                      {0.078125, 0},
                                      {0.078125, 0.234375},
                                      {0, 0.234375},
                                      {0, 0},
                                      {0.078125, 0.234375}}));
  EXPECT_EQ(t->text_width, 13);
  // The height is one line, lineHeight 40 * 0.5 = 20.
  EXPECT_EQ(t->text_height, 20);
  EXPECT_EQ(t->get_texture(), t->font->pages.at(0));
  EXPECT_EQ(t->get_primitive_type(), 4);
  for (const auto& v : t->vertices) EXPECT_EQ(v->color, t->color);
}

TEST_F(TextLayout, AlignmentWithAndWithoutBounds) {
  struct Case {
    int align, align_vertical;
    bool bounds;
    double x_off, y_off;
  };
  // Without bounds the offsets place the 13 x 20 text around the pen; inside a 100 x 50 box, right
  // gives 100 - 13 = 87, centre gives (100 - 13) / 2 = 43.5 across and (50 - 20) / 2 = 15 down,
  // and bottom gives 50 - 20 = 30.
  for (const Case& c : {
           Case{calvane::TextAlign::center, calvane::TextAlign::center, false, -6.5, -10},
           Case{calvane::TextAlign::right, calvane::TextAlign::bottom, false, -13, -20},
           Case{calvane::TextAlign::left, calvane::TextAlign::top, false, 0, 0},
           Case{calvane::TextAlign::right, calvane::TextAlign::top, true, 87, 0},
           Case{calvane::TextAlign::center, calvane::TextAlign::center, true, 43.5, 15},
           Case{calvane::TextAlign::left, calvane::TextAlign::bottom, true, 0, 30},
       }) {
    // An empty value stands for no bounds, so one option list serves both kinds of case.
    rt::Value bounds = c.bounds ? rt::Value(Rectangle::create(10, 20, 100, 50)) : rt::Value();
    auto t =
        text("A", {{"align", c.align}, {"align_vertical", c.align_vertical}, {"bounds", bounds}});
    EXPECT_EQ(t->line_offsets[0][0], c.x_off) << c.align << c.bounds;
    EXPECT_EQ(t->line_offsets[1][0], c.y_off) << c.align_vertical << c.bounds;
    // The first corner is the unaligned (1, 2) moved by both offsets.
    EXPECT_EQ(positions(*t)[0], (Pos{1 + c.x_off, 2 + c.y_off}));
    const auto& pos = t->transform->get_pos();
    // Bounds move the transform to the box's corner (10, 20), and the line offsets stay relative
    // to it.
    EXPECT_EQ(pos->x, c.bounds ? 10 : 0);
    EXPECT_EQ(pos->y, c.bounds ? 20 : 0);
  }
  // Re-aligning keeps the measured lines.
  auto t = text("A");
  // Changing the alignment must not mark the sizing dirty, yet the quads still move, here by the
  // right offset of -13.
  t->set_align(calvane::TextAlign::right);
  EXPECT_FALSE(t->dirty_sizing);
  EXPECT_EQ(positions(*t)[0], (Pos{1 - 13, 2}));
}

TEST_F(TextLayout, LinesSpacingTabsAndKerning) {
  struct Case {
    const char* text;
    double letter_spacing, line_spacing;
    std::vector<double> xs;
    size_t lines;
  };
  for (const Case& c : {
           // Each case traces the pen at ratio 0.5: a second A sits at 1 + 22 * 0.5 = 12, letter
           // spacing adds 4 * 0.5 = 2, the A-B kerning takes away 1, a space adds 5 to reach 17,
           // and a tab adds four spaces, 20, to reach 32.
           Case{"AA", 0, 0, {1, 12}, 1},
           Case{"AA", 4, 0, {1, 14}, 1},    // letter spacing after a glyph with a successor
           Case{"AB", 0, 0, {1, 11}, 1},    // kerning
           Case{"A A", 0, 0, {1, 17}, 1},   // a space advances and draws nothing
           Case{"A\tA", 0, 0, {1, 32}, 1},  // a tab is four spaces
           Case{"A\nA", 0, 4, {1, 1}, 2},   // a new line starts at pen 0
           Case{"AZA", 0, 0, {1, 17}, 1},   // a missing glyph advances like a space
           Case{"ACA", 0, 0, {1, 17}, 1},   // and so does one on a page that is not loaded
       }) {
    auto t = text(c.text, {{"letter_spacing", c.letter_spacing}, {"line_spacing", c.line_spacing}});
    EXPECT_EQ(glyph_x(*t), c.xs) << c.text;
    EXPECT_EQ(t->lines.size(), c.lines) << c.text;
    EXPECT_EQ(t->vertices.size(), 6 * c.xs.size()) << c.text;
  }
  auto two = text("A\nA", {{"line_spacing", 4}});
  // The second line drops by (lineHeight 40 + spacing 4) * 0.5 = 22 below the first glyph's y of
  // 2.
  EXPECT_EQ(two->vertices[6]->pos->y, 2 + (40 + 4) * 0.5);
  EXPECT_EQ(two->text_height, (40 + 4) * 0.5 * 2);

  // Without a space glyph a missing one advances nothing.
  std::string no_space = FONT;
  // Cuts the space glyph's line out of the description, from its start up to the start of the A
  // line.
  no_space.erase(no_space.find("char id=32"),
                 no_space.find("char id=65") - no_space.find("char id=32"));
  // With no space glyph, Z advances nothing, so the last A lands where a second A would, at 12.
  EXPECT_EQ(glyph_x(*text("AZA", {}, font(no_space))), (std::vector<double>{1, 12}));
}

TEST_F(TextLayout, WrappingToTheBounds) {
  auto wrapped = text(
      "AA AA", {{"bounds", rt::Value(Rectangle::create(0, 0, 30, 100))}, {"bounds_wrap", true}});
  // At width 30 the two words do not fit on one line; the space stays at the end of the first line
  // and the second line starts again at pen 0.
  EXPECT_EQ(wrapped->lines, (std::vector<std::string>{"AA ", "AA"}));
  EXPECT_EQ(glyph_x(*wrapped), (std::vector<double>{1, 12, 1, 12}));
  // An over-wide first word stays on the first line: no empty line is put before it.
  auto wide = text(
      "AAAA", {{"bounds", rt::Value(Rectangle::create(0, 0, 10, 100))}, {"bounds_wrap", true}});
  EXPECT_EQ(wide->lines, (std::vector<std::string>{"AAAA"}));
  // A y of 2 shows the glyph is still on the first line.
  EXPECT_EQ(wide->vertices[0]->pos->y, 2);
  // Bounds without the wrap flag only place and align.
  auto unwrapped = text("AA AA", {{"bounds", rt::Value(Rectangle::create(0, 0, 30, 100))}});
  EXPECT_EQ(unwrapped->lines.size(), 1u);
}

TEST_F(TextLayout, TheCacheIsReusedAndTrimmed) {
  auto t = text("AA");
  int events = 0;
  // Counts update_text events to see which text changes emit one.
  t->emitter->on(EvTextGeometry::update_text,
                 vesk::EmitHandler([&](const rt::Value&) { ++events; }));
  auto first = t->vertices[0];
  // Shrinking to one letter keeps both quads in the cache and reuses the first vertex object
  // instead of building a new one.
  t->set_text("A");
  EXPECT_EQ(events, 1);
  EXPECT_EQ(t->vertices.size(), 6u);
  EXPECT_EQ(t->cache.size(), 2u);
  EXPECT_EQ(t->vertices[0], first);
  EXPECT_EQ(t->stats(), "letters:1 / cache:2");

  // Setting the same text again emits nothing, and neither does clearing it, though clearing
  // empties the vertices.
  t->set_text("A");
  t->set_text("");
  EXPECT_EQ(events, 1);
  EXPECT_TRUE(t->vertices.empty());

  // A cached quad coming back shows the text's colour of now.
  t->set_text("AA");
  // The second A's quad waits in the cache while the colour changes, and it must take the new
  // colour when it is drawn again.
  auto red = Color::create(1, 0, 0, 1);
  t->set_text("A");
  t->set_color(red);
  t->set_text("AA");
  EXPECT_EQ(t->vertices[6]->color, red);
  EXPECT_EQ(t->vertices[0]->color, red);

  t->set_text("A");
  // Tidying trims the cache to the quads in use, here the one for "A".
  t->tidy();
  EXPECT_EQ(t->cache.size(), 1u);
}

TEST_F(TextLayout, TheOptionsRecordIsNotKeptAlive) {
  // The engine's text stores the geometry in its record: holding the record back would make a
  // cycle that outlives both.
  auto o = rt::Record::make({{"font", rt::Value(font())}, {"text", "A"}});
  auto t = TextGeometry::create(o);
  o->set("geometry", rt::Value(t));
  std::weak_ptr<TextGeometry> watch = t;
  t.reset();
  o.reset();
  EXPECT_TRUE(watch.expired());
}

TEST_F(TextLayout, SizesAreRefusedOrClamped) {
  auto t = text("A");
  // A size of zero or below is refused and the current 16 is returned; the layout stays as it was,
  // with the second corner still at (11, 2).
  EXPECT_EQ(t->set_point_size(-3), 16);
  EXPECT_EQ(t->set_point_size(0), 16);
  EXPECT_EQ(positions(*t)[1], (Pos{11, 2}));
  // At 32 the ratio becomes 1, so the same corner moves to (22, 4).
  EXPECT_EQ(t->set_point_size(32), 32);
  EXPECT_EQ(positions(*t)[1], (Pos{22, 4}));
  // The outline is clamped into 0 to 1, and smoothness and glow amount are kept from going below
  // 0.
  EXPECT_EQ(t->set_outline(1.5), 1);
  EXPECT_EQ(t->set_outline(-1), 0);
  EXPECT_EQ(t->set_smoothness(-1), 0);
  EXPECT_EQ(t->set_glow_amount(-2), 0);
  EXPECT_THROW(TextGeometry::create(nullptr), calvane::Error);
  // A negative size from the options is not kept; the text ends at 32, not at the 16 the helper
  // sets only when no size is given.
  auto from_options = text("A", {{"point_size", -5}});
  EXPECT_EQ(from_options->point_size, 32);
}

class TextShaders : public TextLayout {
 protected:
  // Sets up a renderer with stub bitmapfont and textured shaders and a default font, and points
  // the renderer hook at it so that texts made here find them.
  void SetUp() override {
    TextLayout::SetUp();
    renderer = calvane::Renderer::create({}, nullptr);
    renderer->shaders.bitmapfont.shader = shader("bitmapfont");
    renderer->shaders.textured.shader = shader("textured");
    renderer->font = font();
    calvane::RendererHooks::renderer = [this] { return renderer; };
  }
  calvane::ShaderPtr shader(const std::string& id) {
    auto s = calvane::Shader::create(options({{"id", id}}));
    s->from_string("void main() {}", "void main() {}");
    return s;
  }
  static double uniform(const calvane::ShaderPtr& s, const std::string& name) {
    auto it = s->uniforms.find(name);
    // Reads a uniform as a number, or -1 when the shader has no uniform of that name.
    return it == s->uniforms.end() ? -1 : it->second->number();
  }
  calvane::RendererPtr renderer;
};

TEST_F(TextShaders, TheDefaultFontDrawsAsDistanceFieldOnTheSharedShader) {
  // sdf false is asked for, but the text takes the renderer's default font, which ends up drawn as
  // a distance field.
  auto o = rt::Record::make({{"sdf", false}, {"text", "A"}});
  auto t = TextGeometry::create(o);
  EXPECT_EQ(t->font, renderer->font);
  EXPECT_TRUE(t->sdf);
  EXPECT_FALSE(t->unique);
  EXPECT_EQ(t->get_shader(), renderer->shaders.bitmapfont.shader);
  // The shader chosen is written back into the options record.
  EXPECT_EQ(o->get("shader"), rt::Value(renderer->shaders.bitmapfont.shader));
  EXPECT_EQ(t->options.lock(), o);
  // The shared shader holds a default smoothness of 0.75.
  EXPECT_EQ(uniform(renderer->shaders.bitmapfont.shader, "smoothness"), 0.75);

  // With its own font and no sdf request, the text draws on the textured shader.
  auto plain = TextGeometry::create(rt::Record::make({{"font", rt::Value(font())}}));
  EXPECT_FALSE(plain->sdf);
  EXPECT_EQ(plain->get_shader(), renderer->shaders.textured.shader);
  // A shader given in the options does not count as the text's own.
  auto given = TextGeometry::create(
      rt::Record::make({{"shader", rt::Value(renderer->shaders.bitmapfont.shader)}}));
  EXPECT_FALSE(given->unique);
}

TEST_F(TextShaders, OneTextsSettingsNeverReachTheSharedShader) {
  const auto shared = renderer->shaders.bitmapfont.shader;
  auto a = TextGeometry::create(rt::Record::make({{"text", "A"}}));
  // An outline in the options gives b its own shader at once, with the outline set on it, while a,
  // which has none, stays on the shared shader.
  auto b = TextGeometry::create(rt::Record::make({{"text", "A"}, {"outline", 0.5}}));
  EXPECT_EQ(a->get_shader(), shared);
  EXPECT_NE(b->get_shader(), shared);
  EXPECT_TRUE(b->unique);
  EXPECT_EQ(uniform(b->get_shader(), "outline"), 0.5);

  // The setter stores the value but leaves the shader shared until flush_uniforms gives a its own
  // copy; the shared shader keeps its smoothness of 0.75 and its outline of 0.
  a->set_smoothness(0.5);
  EXPECT_EQ(a->smoothness, 0.5);
  a->flush_uniforms();
  EXPECT_NE(a->get_shader(), shared);
  EXPECT_EQ(uniform(a->get_shader(), "smoothness"), 0.5);
  EXPECT_EQ(uniform(shared, "smoothness"), 0.75);
  EXPECT_EQ(uniform(shared, "outline"), 0);
  // Once a text has its own shader, its setters write to it at once.
  a->set_glow_amount(0.25);
  EXPECT_EQ(uniform(a->get_shader(), "glow_amount"), 0.25);
}

}  // namespace
