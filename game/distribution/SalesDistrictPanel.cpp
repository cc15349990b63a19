/*
 * Builds and drives one district row of the sales board. `construct` makes the row sprite from the
 * "non_distributed_bar" frame, then hangs the bar, edge and flag pieces and the two fill bars from
 * it. `setSold` and `setDistributed` turn a fraction into a pixel length through `setLength`,
 * which also moves that bar's flag and edge to its end. The getters divide that length back by the
 * panel width. `update` toggles the flags as the pointer crosses the row, and `classInfo` exposes
 * the four values by name for tweening.
 */
#include "game/distribution/SalesDistrictPanel.h"

#include <cmath>

#include "engine/core/Core.h"
#include "engine/core/Cursor.h"
#include "engine/core/Screen.h"
#include "engine/core/Vesk.h"
#include "engine/resources/TexturePackerData.h"
#include "game/components/OpinionBars.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

namespace components::distribution {

namespace {

namespace tp = vesk::importers::texturepacker;

// A missing frame throws with its name, so construction stops at the lookup rather than failing
// later on a null frame.
tp::TexturePackerFramePtr deskFrame(const AtlasBundlePtr& bundle, const std::string& name) {
  auto frame = bundle->packData->frame(name);
  if (!frame)
    throw std::runtime_error("assets/textures/packs/desk.json: no frame \"" + name + "\"");
  return frame;
}

// Halves round up: 0.126 becomes floor(12.6 + 0.5) / 100 = 0.13.
double roundHundredths(double v) {
  return std::floor(v * 100 + 0.5) / 100;
}

}  // namespace

// The parent goes to the constructor; `construct` then receives the empty record as its options.
std::shared_ptr<SalesDistrict> SalesDistrict::make(const vesk::SpritePtr& parent) {
  return vesk::Entity::create<SalesDistrict>(rt::Record::make({}), parent);
}

void SalesDistrict::construct(const rt::RecordPtr& options) {
  m_isInside = false;
  m_bundle = ParcelManager::findTexturePackerBundle("desk");
  // Depths are relative to the parent, or to 0 without one. The panel sits at P - 5, its bar
  // pieces between P - 4.9 and P - 2, the fill bars at P + 2 and the flags at P + 4 and P + 10.
  const double P = m_parent ? m_parent->depth : 0;
  const double D = P - 5;
  auto panelFrame = deskFrame(m_bundle, "non_distributed_bar");
  // Caller options survive only in keys not set below, since name, texture, uv, size, pos, origin
  // and depth are always overwritten.
  auto opts = options ? options : rt::Record::make({});
  opts->set("name", "sales_district");
  opts->set("name_unique", true);
  opts->set("texture", m_bundle->texture);
  opts->set("uv", panelFrame->uv);
  opts->set("size", panelFrame->size);
  opts->set("pos", calvane::Vector::create(89, 28));
  opts->set("origin", calvane::Vector::create(0, 0));
  opts->set("depth", D);
  // This must run before the transform is used just below and before `setSold` reads the panel's
  // size through `panelWidth`.
  vesk::Sprite::construct(opts);
  if (m_parent) transform->set_parent(m_parent->transform);

  // `own` gives the sprite copies of the frame's rectangle and size, for bars whose length
  // changes later.
  auto piece = [&](const std::string& name, const std::string& frameName,
                   const calvane::VectorPtr& pos, const calvane::VectorPtr& origin, double depth,
                   const calvane::TransformPtr& follows, bool own) {
    // Flags and edges are never resized, only moved, so they pass the frame's own rectangle and
    // size.
    auto frame = deskFrame(m_bundle, frameName);
    auto uv = own ? calvane::Rectangle::create(frame->uv->x, frame->uv->y, frame->uv->w,
                                               frame->uv->h)
                  : frame->uv;
    auto size = own ? calvane::Vector::create(frame->size->x, frame->size->y) : frame->size;
    auto sprite = vesk::Entity::create<vesk::Sprite>(
        rt::Record::make({{"name", name},
                          {"name_unique", true},
                          {"texture", m_bundle->texture},
                          {"uv", uv},
                          {"size", size},
                          {"pos", pos},
                          {"origin", origin},
                          {"depth", depth}}));
    // Each piece is positioned in its `follows` transform, so (0, 0) puts both bars at the panel's
    // left end.
    sprite->transform->set_parent(follows);
    return sprite;
  };
  auto at = [](double x, double y) { return calvane::Vector::create(x, y); };
  m_sold = piece("sold_district", "sold_bar", at(0, 0), at(0, 0), D + 2, transform, true);
  m_distributed =
      piece("distributed_district", "distributed_bar", at(0, 0), at(0, 0), D + 1, transform, true);
  // Edges start at their bar's full frame width; the `setSold` and `setDistributed` calls at the
  // end of `construct` move them to the real lengths.
  m_soldEdge = piece("bar_edge", "bar_edge", at(m_sold->size->x, 0), at(0, 0), D + 3, transform, false);
  m_distributedEdge = piece("bar_edge", "bar_edge", at(m_distributed->size->x, 0), at(0, 0),
                            D + 0.1, transform, false);
  auto soldFlag = deskFrame(m_bundle, "sold");
  // The sold flag follows the sold bar's transform, with its top centre 8 pixels above the bar's
  // bottom. The distributed flag follows the panel, with its bottom centre 8 pixels below the top.
  m_soldFlag = piece("sold_flag", "sold", at(m_sold->size->x, m_sold->size->y - 8),
                     at(soldFlag->size->x * 0.5, 0), P + 4, m_sold->transform, false);
  auto distributedFlag = deskFrame(m_bundle, "distributed");
  m_distributedFlag =
      piece("distributed_flag", "distributed", at(m_distributed->size->x, 8),
            at(distributedFlag->size->x * 0.5, distributedFlag->size->y), P + 10, transform, false);

  // Both fill bars use one skin and attach to the panel as an entity, not through its transform.
  auto skin = opinion::barSkin("bar_small_normal");
  auto self = std::static_pointer_cast<vesk::Entity>(shared_from_this());
  // Both sit 43 pixels down with a maximum width of 79. Popularity is at x 17 and opinion at x
  // 126, and only popularity's name is marked unique.
  auto fill = [&](const std::string& name, bool unique, double x) {
    auto bar = vesk::Entity::create<ui::FillBar>(
        rt::Record::make({{"name", name},
                          {"name_unique", unique},
                          {"pos", at(x, 43)},
                          {"maxWidth", 79},
                          {"skin", skin},
                          {"depth", P + 2}}));
    bar->set_parent(self);
    bar->setFill(1);
    return bar;
  };
  m_popularity = fill("district_popularity", true, 17);
  m_opinion = fill("district_opinion", false, 126);
  // Starting lengths: on a 300-pixel panel the sold bar is 60 pixels and the distributed bar the
  // full 300.
  setSold(0.2);
  setDistributed(1);
}

// Before `Sprite::construct` there is no size. Lengths then come out as 0, and the getters return
// 0 instead of dividing by zero.
double SalesDistrict::panelWidth() const {
  return size ? size->x : 0;
}

// Width sets the drawn size and the uv width together, keeping one texel per pixel. Flag and edge
// x are set in their parents' coordinates, which start at the bar's left end.
void SalesDistrict::setLength(double width, const vesk::SpritePtr& bar,
                              const vesk::SpritePtr& flag, const vesk::SpritePtr& edge) {
  bar->size->set_x(width);
  bar->uv->set_w(width);
  flag->get_pos()->set_x(width);
  edge->get_pos()->set_x(width);
}

void SalesDistrict::setDistributed(double value) {
  // On a 300-pixel panel, 0.5 gives 150 pixels and 1.2 gives 360, which is wider than the panel.
  setLength(std::floor(panelWidth() * value + 0.5), m_distributed, m_distributedFlag,
            m_distributedEdge);
}

void SalesDistrict::setSold(double value) {
  setLength(std::floor(panelWidth() * value + 0.5), m_sold, m_soldFlag, m_soldEdge);
}

// Only these two helpers round; the tweened `set_popularityValue` and `set_opinionValue` pass
// values through unrounded.
void SalesDistrict::setPopularityFill(double value) {
  m_popularity->set_fillPercentage(roundHundredths(value));
}

void SalesDistrict::setOpinionFill(double value) {
  m_opinion->set_fillPercentage(roundHundredths(value));
}

double SalesDistrict::get_popularityValue() const {
  return m_popularity->get_fillPercentage();
}

double SalesDistrict::set_popularityValue(double value) {
  return m_popularity->set_fillPercentage(value);
}

double SalesDistrict::get_opinionValue() const {
  return m_opinion->get_fillPercentage();
}

double SalesDistrict::set_opinionValue(double value) {
  return m_opinion->set_fillPercentage(value);
}

// Returns the value as given, whereas `set_soldValue` returns the rounded read-back. On 300
// pixels, 0.333 sets 100 pixels: this returns 0.333, `set_soldValue` returns 0.3333….
double SalesDistrict::set_distributedValue(double value) {
  setDistributed(value);
  return value;
}

// Read back from the pixel length, so it yields the rounded fraction, not the last one set.
double SalesDistrict::get_distributedValue() const {
  const double w = panelWidth();
  return w == 0 ? 0 : m_distributed->size->x / w;
}

double SalesDistrict::get_soldValue() const {
  const double w = panelWidth();
  return w == 0 ? 0 : m_sold->size->x / w;
}

double SalesDistrict::set_soldValue(double value) {
  setSold(value);
  return get_soldValue();
}

// Truncates toward zero the positions of the six bar pieces that tweens can leave fractional; the
// fill bars are not touched.
void SalesDistrict::synchPos() {
  for (const auto& s :
       {m_distributed, m_distributedFlag, m_distributedEdge, m_sold, m_soldFlag, m_soldEdge}) {
    auto pos = s->get_pos();
    pos->set_x(std::trunc(pos->x));
    pos->set_y(std::trunc(pos->y));
  }
}

void SalesDistrict::update(double) {
  // An inactive panel leaves its flags as they were, even if the pointer moves off it.
  if (!get_active()) return;
  auto core = vesk::Vesk::core;
  // Without a core, screen, cursor or cursor position the frame is skipped and `m_isInside` is
  // kept.
  if (!core || !core->screen || !core->screen->cursor || !core->screen->cursor->pos) return;
  const bool inside = point_inside(*core->screen->cursor->pos);
  if (inside && !m_isInside) {
    m_isInside = true;
    showFlags();
  } else if (!inside && m_isInside) {
    m_isInside = false;
    hideFlags();
  }
}

void SalesDistrict::showFlags() {
  m_soldFlag->set_visible(true);
  m_distributedFlag->set_visible(true);
}

void SalesDistrict::hideFlags() {
  m_soldFlag->set_visible(false);
  m_distributedFlag->set_visible(false);
}

void SalesDistrict::hideDistributedBar() {
  m_distributed->set_visible(false);
  m_distributedEdge->set_visible(false);
}

void SalesDistrict::showDistributedBar() {
  m_distributed->set_visible(true);
  m_distributedEdge->set_visible(true);
}

void SalesDistrict::hideSoldBar() {
  m_sold->set_visible(false);
  m_soldEdge->set_visible(false);
}

void SalesDistrict::showSoldBar() {
  m_sold->set_visible(true);
  m_soldEdge->set_visible(true);
}

const rt::TypeInfo& SalesDistrict::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<SalesDistrict>("components.distribution.SalesDistrict",
                                     &vesk::Sprite::type_table())
          .factory([](const rt::Args& a) -> rt::ObjectPtr {
            // With no argument the panel gets a null parent, so its depths count from 0.
            return make(a.empty() ? nullptr : a[0].object_as<vesk::Sprite>());
          })
          .property("popularityValue", &SalesDistrict::get_popularityValue,
                    &SalesDistrict::set_popularityValue)
          .property("opinionValue", &SalesDistrict::get_opinionValue,
                    &SalesDistrict::set_opinionValue)
          .property("distributedValue", &SalesDistrict::get_distributedValue,
                    &SalesDistrict::set_distributedValue)
          .property("soldValue", &SalesDistrict::get_soldValue, &SalesDistrict::set_soldValue)
          .field("m_isInside", &SalesDistrict::m_isInside)
          .method("showFlags", [](SalesDistrict& s, const rt::Args&) { s.showFlags(); })
          .method("hideFlags", [](SalesDistrict& s, const rt::Args&) { s.hideFlags(); })
          .method("synchPos", [](SalesDistrict& s, const rt::Args&) { s.synchPos(); })
          .build();
  return info;
}

const rt::TypeInfo& SalesDistrict::type_info() const {
  return classInfo();
}

}  // namespace components::distribution
