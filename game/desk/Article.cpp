/*
 * Turns an ArticleData into a desk sheet. It builds a headline strip sprite parented to the sheet
 * sprite, Text entities for the first unstruck headline and each content line, outline geometries
 * used for hit tests, and red-line sprites over struck lines. Built pieces are kept in maps keyed
 * "headline_<index>" or "content_<n>". A press marks the keys under the pointer, a release over
 * the same key strikes or unstrikes lines, and calculatePoints re-sums the article's totals from
 * unstruck lines in m_data. init must run before fillArticle, because it builds the strip and
 * loads the font; clear destroys what fillArticle built, and show and hide slide the sheet with
 * tweens.
 */
#include "game/desk/Article.h"

#include <cmath>

#include "engine/core/Audio.h"
#include "engine/core/Ev.h"
#include "engine/core/MethodHandler.h"
#include "engine/core/Vesk.h"
#include "engine/resources/TexturePackerData.h"
#include "engine/scene/Entity.h"
#include "engine/utils/GeometryUtils.h"
#include "engine/utils/Utils.h"
#include "engine/visuals/Sprite.h"
#include "engine/visuals/Text.h"
#include "game/components/Listen.h"
#include "game/components/Lookup.h"
#include "game/desk/DeskSupport.h"
#include "game/desk/StaffBook.h"
#include "game/model/PolygonImporter.h"
#include "game/utility/BoundsReport.h"
#include "game/utility/DocumentUtils.h"
#include "game/utility/GameEvents.h"
#include "game/utility/Resolution.h"
#include "game/utility/Sounds.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/core/RenderConstants.h"
#include "renderer/core/Texture.h"
#include "renderer/geometry/Geometry.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

namespace components::desk {

namespace {

using vesk::tween::Actuate;

void play(const char* sound) {
  // With no audio system, the call is silently skipped.
  if (vesk::Vesk::audio) vesk::Vesk::audio->play(sound);
}

std::string upper(std::string text) {
  // The cast to unsigned char keeps toupper defined for bytes above 127.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

size_t lineCount(const std::string& wrapped) {
  // The count starts at 1, so "a\nb" gives 2 and an empty string gives 1.
  size_t n = 1;
  for (char c : wrapped)
    if (c == '\n') ++n;
  return n;
}

}  // namespace

calvane::ColorPtr Article::HOVERED_COLOR() {
  return calvane::Color::create(143 / 255.0, 139 / 255.0, 117 / 255.0, 1);
}
calvane::ColorPtr Article::NORMAL_COLOR() {
  return calvane::Color::create(66 / 255.0, 63 / 255.0, 51 / 255.0, 1);
}

Article::Article(AtlasBundlePtr pack)
    : vesk::Component(rt::Record::make({{"name", NAME}})), m_packdata(std::move(pack)) {}

std::shared_ptr<vesk::Sprite> Article::sheet() const {
  // This returns null when the entity is not a Sprite, a case init turns into an error.
  return std::dynamic_pointer_cast<vesk::Sprite>(get_entity());
}

void Article::init() {
  listen(*this, GameEvents::SHOW, &Article::show);
  listen(*this, GameEvents::HIDE, &Article::hide);
  listen(*this, GameEvents::FILL_ARTICLE, &Article::onFillArticle);
  m_fields.clear();
  m_geoms.clear();
  m_data.clear();
  m_inside.clear();
  m_lines.clear();

  auto self = sheet();
  if (!self) throw std::runtime_error("Article: the entity \"" + get_entity()->name +
                                     "\" is not a sprite");
  // Checked now so a missing picture or font fails when the desk is built.
  auto strip = requireFrame(m_packdata, "headline_container", "Article");
  requireFrame(m_packdata, "headline_container_hover", "Article");
  requireFrame(m_packdata, "red_line", "Article");
  // A zero point size is rejected here because measure and the single-line height divide by it.
  m_font = utility::DocumentUtils::stringToFont("dunmarra_2");
  if (!m_font || !m_font->info || m_font->info->point_size <= 0)
    throw std::runtime_error("Article: the font \"dunmarra_2\" is not loaded");

  auto options = rt::Record::make({{"name", "headline"},
                                   {"texture", rt::Value(m_packdata->texture)},
                                   {"origin", calvane::Vector::create(0, strip->size->y)},
                                   {"pos", calvane::Vector::create(15, strip->size->y + 10)},
                                   {"scale", calvane::Vector::create(1, 1)},
                                   {"depth", self->depth + 1}});
  putFrame(options, strip);
  m_headlineSprite = vesk::Entity::create<vesk::Sprite>(options);
  // Because the strip is parented to the sheet, it moves with the show and hide slides.
  m_headlineSprite->transform->set_parent(self->transform);
  m_headlineSprite->set_visible(false);

  // The font's line height is rescaled from its native point size to POINT_SIZE and truncated.
  m_singleLineHeight = static_cast<int>(m_font->info->line_height * POINT_SIZE /
                                        m_font->info->point_size * 1);
  subscribeMouse(true);
}

void Article::subscribeMouse(bool on) {
  auto entity = get_entity();
  // The m_subscribed guard keeps repeated calls from listening twice or unlistening handlers that
  // were never added.
  if (!entity || on == m_subscribed) return;
  m_subscribed = on;
  auto down = vesk::object_handler<&Article::onmousedown, vesk::MouseEvent>(this);
  auto up = vesk::object_handler<&Article::onmouseup, vesk::MouseEvent>(this);
  auto move = vesk::object_handler<&Article::onmousemove, vesk::MouseEvent>(this);
  if (on) {
    entity->_listen(vesk::Ev::mousedown, down);
    entity->_listen(vesk::Ev::mouseup, up);
    entity->_listen(vesk::Ev::mousemove, move);
  } else {
    entity->_unlisten(vesk::Ev::mousedown, down);
    entity->_unlisten(vesk::Ev::mouseup, up);
    entity->_unlisten(vesk::Ev::mousemove, move);
  }
}

void Article::onremoved() { subscribeMouse(false); }

void Article::ondestroy() {
  // Built texts, outlines and red lines are destroyed before the mouse handlers are unhooked.
  clear();
  subscribeMouse(false);
}

int Article::measure(const std::string& wrapped) const {
  // The height is the number of lines times the rescaled line height. Three lines give 3 ×
  // line_height × POINT_SIZE ÷ point_size, truncated.
  return static_cast<int>(static_cast<double>(lineCount(wrapped)) * m_font->info->line_height *
                          POINT_SIZE / m_font->info->point_size);
}

void Article::addOutline(const std::string& key, const TextPtr& text, double w, double h,
                         bool atTextPosition) {
  auto geom = calvane::geometry::Geometry::create(rt::Record::make(
      {{"primitive_type", calvane::PrimitiveType::line_loop},
       {"depth", 100},
       {"no_batcher_add", true}}));
  utility::PolygonImporter::createRectanglePolygon(0, 0, w, h, *geom);
  // The outline shares the text's parent. The headline's outline is not moved, so it stays at the
  // strip's origin, matching its text's bounds.
  geom->transform->set_parent(text->transform->get_parent());
  if (atTextPosition) {
    auto pos = text->get_pos();
    geom->transform->set_pos(calvane::Vector::create(pos->x, pos->y));
  }
  m_geoms[key] = geom;
}

std::vector<Article::SpritePtr> Article::drawRedLines(const TextPtr& text, double depth) {
  auto frame = requireFrame(m_packdata, "red_line", "Article");
  // The line spans the sheet's width minus 15-unit margins on each side, applied as the sprite's x
  // scale.
  const double width = sheet()->size->x - 30;
  const double height = text->get_bounds() ? text->get_bounds()->h : 0;
  // A font without a line height would leave nothing to divide by: one red line then.
  const int count =
      m_singleLineHeight > 0 ? static_cast<int>(height / m_singleLineHeight) : 1;
  std::vector<SpritePtr> lines;
  for (int j = 0; j < count; ++j) {
    // Named after their text and row: a scene keeps one entity per name, and a repeated name
    // would leave every earlier line unreachable by name.
    auto options = rt::Record::make({{"name", "red_line_" + text->get_name() + "_" + std::to_string(j)},
                                     {"texture", rt::Value(m_packdata->texture)},
                                     {"pos", calvane::Vector::create(0, 15.0 * j)},
                                     {"origin", calvane::Vector::create(0, SCRATCHED_OFFSET)},
                                     {"scale", calvane::Vector::create(width, 1)},
                                     {"color", calvane::Color::create(1, 1, 1, 1)},
                                     {"depth", depth},
                                     {"visible", true}});
    putFrame(options, frame);
    auto line = vesk::Entity::create<vesk::Sprite>(options);
    // Because each line is parented to its text, it moves with that text.
    line->transform->set_parent(text->transform);
    lines.push_back(line);
  }
  return lines;
}

void Article::fillArticle(const ArticlePtr& article) {
  if (!article) return;
  auto self = sheet();
  m_headlineSprite->set_visible(true);
  m_article = article;
  // y advances by the strip height for the headline, and by each content block's height plus 10.
  double y = 15;
  bool headlineShown = false;
  int body = 0;
  const auto strip = m_headlineSprite->size;
  const double w = strip->x, h = strip->y;
  const double sheetW = self->size->x, sheetH = self->size->y;

  for (size_t i = 0; i < article->content.size(); ++i) {
    const LinePtr& line = article->content[i];
    if (!line) continue;
    TextPtr text;
    std::string key;
    // Only the first unstruck headline line is drawn. A struck headline builds no text.
    if (line->type == "headline" && !headlineShown && !line->scratched) {
      key = "headline_" + std::to_string(i);
      auto wrapped = utility::DocumentUtils::wrapTextToBounds(
          upper(line->text), *calvane::Rectangle::create(0, 0, w - 10, h), POINT_SIZE, m_font);
      text = vesk::Entity::create<vesk::Text>(rt::Record::make(
          {{"name", key},
           {"text", wrapped},
           {"color", NORMAL_COLOR()},
           {"bounds", calvane::Rectangle::create(5, 0, w - 10, h)},
           {"align", calvane::TextAlign::center},
           {"align_vertical", calvane::TextAlign::center},
           {"point_size", POINT_SIZE},
           {"depth", m_headlineSprite->depth + 1},
           {"font", rt::Value(m_font)}}));
      text->transform->set_parent(m_headlineSprite->transform);
      headlineShown = true;
      y += h;
      addOutline(key, text, w - 10, h, false);
    } else {
      // Every line that does not become the drawn headline is recorded in m_data under
      // headline_<index>.
      m_data["headline_" + std::to_string(i)] = line;
    }
    if (line->type == "content") {
      key = "content_" + std::to_string(body++);
      auto wrapped = utility::DocumentUtils::wrapTextToBounds(
          ">> " + line->text, *calvane::Rectangle::create(15, 5, sheetW - 30, sheetH),
          POINT_SIZE, m_font, "  ");
      // This one height sets the text's bounds, the outline's size and the step to the next block.
      const int height = measure(wrapped);
      text = vesk::Entity::create<vesk::Text>(rt::Record::make(
          {{"name", key},
           {"text", wrapped},
           {"color", NORMAL_COLOR()},
           {"bounds", calvane::Rectangle::create(0, 0, sheetW - 30, height)},
           {"align", calvane::TextAlign::left},
           {"align_vertical", calvane::TextAlign::top},
           {"point_size", POINT_SIZE},
           {"depth", self->depth + 1},
           {"pos", calvane::Vector::create(15, y)},
           {"font", rt::Value(m_font)}}));
      text->transform->set_parent(self->transform);
      // Red lines sit one depth above the text, which itself sits one above the sheet.
      if (line->scratched) m_lines[key] = drawRedLines(text, self->depth + 2);
      y += height + 10;
      addOutline(key, text, sheetW - 30, height, true);
    }
    // Lines that built no text get no field, data or inside entry under a key here.
    if (!text) continue;
    m_fields[key] = text;
    m_data[key] = line;
    m_inside[key] = false;
  }
  // The totals are recomputed after every fill, including the rebuilds done by onmouseup.
  calculatePoints();
}

bool Article::contains(const std::string& key, const calvane::Vector& pos) const {
  auto found = m_geoms.find(key);
  auto utils = vesk::Vesk::utils;
  if (found == m_geoms.end() || !found->second || !utils || !utils->geometry) return false;
  // Missing engine utilities or a missing outline count as a miss.
  return utils->geometry->point_in_geometry(pos, *found->second);
}

void Article::onmousedown(const std::shared_ptr<vesk::MouseEvent>& e) {
  if (!m_article || !e || !e->pos) return;
  // A press only sets flags for the keys it hits; flags left from earlier presses stay set.
  for (const auto& [key, geom] : m_geoms)
    if (contains(key, *e->pos)) m_inside[key] = true;
}

void Article::onmouseup(const std::shared_ptr<vesk::MouseEvent>& e) {
  if (!m_article || !e || !e->pos) return;
  bool changed = false;
  for (const auto& [key, geom] : m_geoms) {
    // Only keys hit by both the press and the release react, so dragging onto a line does nothing.
    if (!m_inside[key] || !contains(key, *e->pos)) continue;
    const auto underscore = key.find('_');
    const LinePtr line = m_data[key];
    // The prefix before the first underscore picks the kind of line.
    if (key.substr(0, underscore) == "headline") {
      const std::string number = key.substr(underscore + 1);
      // The two alternative headlines are the article's first two lines; striking one
      // brings back the other.
      auto setStruck = [this](const char* which, bool struck) {
        auto found = m_data.find(which);
        if (found != m_data.end() && found->second) found->second->scratched = struck;
      };
      if (number == "0" || number == "1") {
        if (line) line->scratched = true;
        setStruck(number == "0" ? "headline_0" : "headline_1", true);
        setStruck(number == "0" ? "headline_1" : "headline_0", false);
      }
      // Any headline hit rebuilds the whole sheet, not only a hit on headline_0 or headline_1.
      changed = true;
      play("paper-sound_2");
      continue;
    }
    if (!line) continue;
    // A content line is toggled in place; its red lines are made or destroyed at once, without a
    // rebuild.
    line->scratched = !line->scratched;
    if (line->scratched) {
      play("red_line_short");
      m_lines[key] = drawRedLines(m_fields[key], m_fields[key]->depth + 1);
    } else {
      play("erase");
      for (const auto& red : m_lines[key]) red->destroy();
      m_lines[key].clear();
    }
    m_inside[key] = false;
  }
  if (changed) {
    // The rebuild runs after the loop, so the maps being iterated are never emptied mid-loop.
    clear();
    fillArticle(m_article);
    reportLines();
  }
  calculatePoints();
}

void Article::onmousemove(const std::shared_ptr<vesk::MouseEvent>& e) {
  if (!m_article || !e || !e->pos) return;
  for (const auto& [key, geom] : m_geoms) {
    auto text = m_fields[key];
    // Each field is recoloured on every move, taking the hover colour while the pointer is inside
    // its outline.
    if (text) text->set_color(contains(key, *e->pos) ? HOVERED_COLOR() : NORMAL_COLOR());
  }
  const bool over = m_headlineSprite->point_inside(*e->pos);
  // The strip's frame and position change only when the hover state flips. The ±3 nudges cancel,
  // so the strip returns to its place.
  if (over == m_insideHeadline) return;
  auto frame = requireFrame(m_packdata, over ? "headline_container_hover" : "headline_container",
                            "Article");
  m_headlineSprite->set_uv(calvane::Rectangle::create(frame->uv->x, frame->uv->y, frame->uv->w,
                                                      frame->uv->h));
  m_headlineSprite->set_size(calvane::Vector::create(frame->size->x, frame->size->y));
  m_insideHeadline = over;
  auto pos = m_headlineSprite->get_pos();
  m_headlineSprite->set_pos(calvane::Vector::create(pos->x, pos->y + (over ? -3 : 3)));
}

void Article::calculatePoints() {
  if (!m_article) return;
  ArticleData& a = *m_article;
  // The totals are zeroed first, so repeated calls never accumulate.
  a.rebelSum = a.loyalistSum = a.crimeSum = a.celebritySum = a.industrialSum = a.socialSum = 0;
  a.northSum = a.westSum = a.eastSum = a.southSum = 0;
  a.sensationSum = 0;
  for (const auto& [key, line] : m_data) {
    if (!line || line->scratched) continue;
    a.rebelSum += line->rebel;
    a.loyalistSum += line->loyalist;
    a.crimeSum += line->crime;
    a.celebritySum += line->celebrity;
    a.industrialSum += line->industrial;
    a.socialSum += line->social;
    a.northSum += line->north;
    a.westSum += line->west;
    a.eastSum += line->east;
    a.southSum += line->south;
    a.sensationSum += line->sensation;
  }
}

void Article::show(const rt::Value&) {
  auto self = sheet();
  if (!self) return;
  // A non-null m_showTween means a hide was started and its completion has not yet cleared it, so
  // the old content is cleared before sliding back.
  if (m_showTween) {
    clear();
    m_showTween = nullptr;
  }
  // The target is the y of the screen's bottom edge.
  const double bottom = utility::Resolution::PercentageToPos(0, 100)->y;
  auto tween = Actuate::tween(rt::Value(self->get_pos()), SLIDE_TIME,
                              rt::Value(rt::Record::make({{"y", bottom}})));
  if (!tween) return;
  // The completion holds only a weak reference, so a component destroyed mid-slide is left alone.
  std::weak_ptr<Article> weak = std::dynamic_pointer_cast<Article>(shared_from_this());
  tween->onComplete(rt::Value(rt::Function([weak](const rt::Args&) {
    auto article = weak.lock();
    if (!article) return rt::Value();
    play("paper-sound");
    article->m_headlineSprite->set_visible(true);
    auto book = sceneComponent<StaffBook>("employee_folders", "JournalistFolders");
    for (const auto& [key, text] : article->m_fields) {
      text->set_visible(true);
      if (book) book->closeFolders();
    }
    article->reportLines();
    return rt::Value();
  })));
}

void Article::hide(const rt::Value&) {
  auto self = sheet();
  if (!self) return;
  Sounds::Play(Sounds::PICK_UP_ARTICLE_FROM_DESK);
  const double below = utility::Resolution::PercentageToPos(0, 100)->y +
                       self->size->y * 0.5 * utility::Resolution::get_ratio()->y;
  m_showTween = Actuate::tween(rt::Value(self->get_pos()), SLIDE_TIME,
                               rt::Value(rt::Record::make({{"y", below}})));
  if (m_showTween) {
    std::weak_ptr<Article> weak = std::dynamic_pointer_cast<Article>(shared_from_this());
    m_showTween->onComplete(rt::Value(rt::Function([weak](const rt::Args&) {
      auto article = weak.lock();
      if (!article) return rt::Value();
      article->m_headlineSprite->set_visible(false);
      for (const auto& [key, text] : article->m_fields) text->set_visible(false);
      article->clear();
      setShown(article->get_entity(), false, false);
      article->m_showTween = nullptr;
      return rt::Value();
    })));
  }
  // The desk mat took the pointer from everything when it opened the sheet.
  fireOnEveryEntity(GameEvents::ACTIVATE);
}

void Article::reportLines() const {
  // Reporting costs nothing unless it is enabled.
  if (!utility::BoundsReport::enabled()) return;
  utility::BoundsReport::report({get_entity()});
  for (const auto& [key, geom] : m_geoms)
    if (geom) utility::BoundsReport::reportAs("article_" + key, utility::BoundsReport::ofGeometry(*geom));
}

void Article::clear() {
  for (const auto& [key, text] : m_fields) text->destroy();
  for (const auto& [key, geom] : m_geoms) geom->drop();
  for (const auto& [key, lines] : m_lines)
    for (const auto& red : lines) red->destroy();
  // The maps are emptied after their entities go, so later mouse events find no stale keys.
  m_fields.clear();
  m_geoms.clear();
  m_data.clear();
  m_lines.clear();
  m_inside.clear();
}

const rt::TypeInfo& Article::type_info() const { return classInfo(); }

const rt::TypeInfo& Article::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Article>("components.desk.Article", &vesk::Component::type_table())
          .factory([](const rt::Args& a) {
            // A missing or wrongly typed first argument gives a null bundle.
            return std::make_shared<Article>(rt::arg(a, 0).object_as<AtlasBundle>());
          })
          .method("fillArticle",
                  [](Article& c, const rt::Args& a) {
                    c.fillArticle(rt::arg(a, 0).object_as<ArticleData>());
                    return rt::Value();
                  })
          .method("calculatePoints",
                  [](Article& c, const rt::Args&) {
                    c.calculatePoints();
                    return rt::Value();
                  })
          .method("clear",
                  [](Article& c, const rt::Args&) {
                    c.clear();
                    return rt::Value();
                  })
          .build();
  return info;
}

}  // namespace components::desk
