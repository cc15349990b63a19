/*
 * Builds and resizes a nine-piece panel cut from one texture rectangle. construct records the
 * insets, the source rectangle and the batcher, and marks the options so the base visual builds no
 * geometry and joins no scene. create, through _create, lays out the nine pieces with layout and
 * adds one quad per piece to a new quad pack. set_size later moves and resizes those same quads
 * through update_size. The flags is_set (the pieces exist) and added (a pack was built) decide
 * whether set drops an old pack and whether _create must lay the pieces out again.
 */
#include "engine/visuals/NineSlice.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Vesk.h"
#include "renderer/core/Batcher.h"
#include "renderer/core/Renderer.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

namespace vesk {

void NineSlice::construct(const rt::RecordPtr& given) {
  // Every field is reset here, so constructing again starts from the defaults rather than from an
  // earlier panel.
  top = left = right = bottom = 32;
  width = height = 0;
  source_x = source_y = source_w = source_h = 0;
  is_set = added = false;
  midwidth = midheight = 0;
  slices.clear();

  // A null record becomes an empty one, which has neither a texture nor the two sizes, so it is
  // rejected just below.
  rt::RecordPtr opts = given ? given : rt::Record::make();
  auto tex = opts->get("texture").object_as<calvane::Texture>();
  // The fallbacks at the end read tex's size when source_w or source_h is not given; this check
  // rejects a record that has neither a texture nor both keys.
  if (!tex && (!opts->has("source_w") || !opts->has("source_h")))
    throw std::invalid_argument(
        "NineSlice needs a texture, or source_w and source_h, to know its source rectangle");
  // The panel is built later by its owner and drawn wherever the owner puts it.
  opts->set("no_geometry", true);
  // The flags are written into the record itself, so a caller's record comes back carrying them.
  opts->set("no_scene", true);
  // Kept so _create can read depth, group, visible and color when the pack is built, long after
  // construction.
  nineslice_options = opts;
  auto b = opts->get("batcher").object_as<calvane::Batcher>();
  // Falls back to the running renderer's batcher; stays null when neither exists.
  _batcher = b ? b : (Vesk::renderer ? Vesk::renderer->batcher : nullptr);

  // The base class gets the record only after the two flags are in it.
  Visual::construct(opts);

  // Only keys with a non-null value override the defaults set above; values go through to_number.
  auto number = [&opts](const char* key, double& field) {
    if (auto v = opts->get(key); !v.is_null()) field = v.to_number();
  };
  number("top", top);
  number("left", left);
  number("right", right);
  number("bottom", bottom);
  number("source_x", source_x);
  number("source_y", source_y);
  // Without a source_w value the texture's full width is used, as with source_h and the texture's
  // height below.
  if (auto v = opts->get("source_w"); !v.is_null())
    source_w = v.to_number();
  else
    source_w = tex->width;
  if (auto v = opts->get("source_h"); !v.is_null())
    source_h = v.to_number();
  else
    source_h = tex->height;
}

void NineSlice::store_size(double w, double h) {
  width = w;
  height = h;
  // Absolute values: with left = right = 32, w = 100 gives 36 and w = 50 gives |50 - 64| = 14; the
  // signed stretch, which can be negative, is recomputed in layout.
  midwidth = std::abs(w - left - right);
  midheight = std::abs(h - top - bottom);
}

std::vector<NineSlice::Slice> NineSlice::layout() const {
  const double L = left, R = right, T = top, B = bottom, W = width, H = height;
  // Source columns and rows depend only on the insets and the source rectangle, never on the panel
  // size, so resizing leaves the texture pieces as they were.
  const double sx = source_x, sy = source_y, sw = source_w, sh = source_h;
  const double mw = midwidth, mh = midheight;
  // Source columns and rows, then screen columns and rows: (start, extent).
  const double src_x[3][2] = {{sx, L}, {sx + L, sw - L - R}, {sx + sw - R, R}};
  const double src_y[3][2] = {{sy, T}, {sy + T, sh - T - B}, {sy + sh - B, B}};
  // Positions use the absolute middle extents, stretched sizes the signed ones.
  const double dst_x[3][2] = {{0, L}, {L, W - L - R}, {L + mw, R}};
  const double dst_y[3][2] = {{0, T}, {T, H - T - B}, {T + mh, B}};
  std::vector<Slice> out;
  // Row-major: a piece's index is row * 3 + col, so index 4 is the middle and index 8 the
  // bottom-right, matching the order documented on slices.
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      // Each piece gets its own new position vector.
      Slice s;
      s.source_x = src_x[col][0];
      s.source_y = src_y[row][0];
      s.source_width = src_x[col][1];
      s.source_height = src_y[row][1];
      s.pos = calvane::Vector::create(dst_x[col][0], dst_y[row][0]);
      s.width = dst_x[col][1];
      s.height = dst_y[row][1];
      out.push_back(s);
    }
  }
  return out;
}

void NineSlice::set(double w, double h) {
  if (added) {
    // A pack built earlier is dropped and added cleared, so the next _create starts a new one.
    if (_geometry) _geometry->drop();
    added = false;
  }
  slices.clear();
  store_size(w, h);
  // The new pieces carry geometry_id 0 until _create adds their quads.
  slices = layout();
  is_set = true;
}

void NineSlice::update_size(double w, double h) {
  store_size(w, h);
  // Without the nine pieces only the numbers are stored.
  if (slices.size() != 9) return;
  const std::vector<Slice> fresh = layout();
  // Pieces are rewritten in place rather than replaced, so each keeps its geometry_id (fresh
  // pieces carry 0) and its position vector object, which is moved with set_x and set_y.
  for (size_t i = 0; i < slices.size(); ++i) {
    Slice& s = slices[i];
    const Slice& f = fresh[i];
    s.source_x = f.source_x;
    s.source_y = f.source_y;
    s.source_width = f.source_width;
    s.source_height = f.source_height;
    // A piece without a position vector gets one before it is moved.
    if (!s.pos) s.pos = calvane::Vector::create();
    s.pos->set_x(f.pos->x);
    s.pos->set_y(f.pos->y);
    s.width = f.width;
    s.height = f.height;
  }
}

void NineSlice::_create(const calvane::VectorPtr& pos, double w, double h, bool reuse) {
  // w and h matter only here: when the pieces are already laid out and reuse is false, the
  // existing pieces and their size are used. For example, create(pos, 200, 100) after set(64, 64)
  // builds a 64 by 64 panel.
  if (!is_set || reuse) set(w, h);
  const rt::RecordPtr& o = nineslice_options;
  // The pack's own color is a default one; the color option is applied to each quad below.
  auto pack = calvane::geometry::QuadPackGeometry::create(rt::Record::make({
      {"texture", rt::Value(texture)},
      {"color", rt::Value(calvane::Color::create())},
      {"depth", o->get("depth")},
      {"group", o->get("group")},
      {"visible", o->get("visible")},
      {"batcher", rt::Value(_batcher)},
  }));
  _geometry = pack;
  for (Slice& s : slices) {
    // The id returned by quad_add is kept on the piece; set_size uses it with quad_resize.
    s.geometry_id = pack->quad_add(rt::Record::make({
        {"x", s.pos->x.get()},
        {"y", s.pos->y.get()},
        {"w", s.width},
        {"h", s.height},
        {"color", o->get("color")},
        {"uv", rt::Value(calvane::Rectangle::create(s.source_x, s.source_y, s.source_width,
                                                    s.source_height))},
    }));
  }
  pack->id = "NineSlice" + pack->id;
  // The pack is handed to the visual only after all nine quads are in it.
  set_geometry(pack);
  // A null pos leaves the visual's position as it is.
  if (pos) set_pos(pos);
  added = true;
  is_set = true;
}

void NineSlice::create(const calvane::VectorPtr& pos, double w, double h, bool reuse) {
  // This checks the inherited texture, not the texture option; without it nothing is laid out or
  // built.
  if (!texture) return;
  _create(pos, w, h, reuse);
}

calvane::VectorPtr NineSlice::set_size(const calvane::VectorPtr& v) {
  // Before the panel is laid out, or for a null vector, the vector is returned with nothing
  // changed.
  if (!is_set || !v) return v;
  // Only x and y are used; z is ignored.
  update_size(v->x, v->y);
  if (_geometry) {
    // Only each quad's rectangle changes. Its uv stays as _create set it, which still matches
    // because the source pieces do not depend on size.
    for (const Slice& s : slices)
      _geometry->quad_resize(s.geometry_id,
                             *calvane::Rectangle::create(s.pos->x, s.pos->y, s.width, s.height));
  }
  return v;
}

void NineSlice::lock() {
  // Before the pieces and a pack exist, lock and dirty do nothing.
  if (is_set && _geometry) _geometry->set_locked(true);
}

void NineSlice::dirty() {
  if (is_set && _geometry) _geometry->set_dirty(true);
}

void NineSlice::init() {
  Visual::init();
}

void NineSlice::ondestroy() {
  Visual::ondestroy();
}

// ---- by name ----

namespace {
// Copies one piece into a record for the by-name slices field.
rt::Value slice_record(const NineSlice::Slice& s) {
  return rt::Value(rt::Record::make({
      {"source_x", s.source_x},
      {"source_y", s.source_y},
      {"source_width", s.source_width},
      {"source_height", s.source_height},
      {"pos", rt::Value(s.pos)},
      {"width", s.width},
      {"height", s.height},
      {"geometry_id", s.geometry_id},
  }));
}
}  // namespace

const rt::TypeInfo& NineSlice::type_table() {
  using N = NineSlice;
  using rt::Value;
  auto pos_arg = [](const rt::Args& a) { return rt::arg(a, 0).object_as<calvane::Vector>(); };
  // Built once, on the first call.
  static const rt::TypeInfo info =
      rt::TypeBuilder<N>("vesk.NineSlice", &Visual::type_table())
          .factory([](const rt::Args& a) {
            // The first argument is converted to the options record.
            return Entity::create<NineSlice>(rt::Convert<rt::RecordPtr>::from(rt::arg(a, 0)));
          })
          .field("top", &N::top)
          .field("left", &N::left)
          .field("right", &N::right)
          .field("width", &N::width)
          .field("bottom", &N::bottom)
          .field("height", &N::height)
          .field("source_x", &N::source_x)
          .field("source_y", &N::source_y)
          .field("source_w", &N::source_w)
          .field("source_h", &N::source_h)
          .field("is_set", &N::is_set)
          .field("midwidth", &N::midwidth)
          .field("midheight", &N::midheight)
          .field("slices",
                 [](N& n) {
                   // Each read builds new records, so setting a key on one of them does not change
                   // the piece.
                   rt::Array list;
                   for (const auto& s : n.slices) list.push_back(slice_record(s));
                   return Value::array(std::move(list));
                 })
          .field("added", &N::added)
          .field("nineslice_options", &N::nineslice_options)
          .field("_geometry", &N::_geometry)
          .field("_batcher", &N::_batcher)
          .method("lock", [](N& n, const rt::Args&) { n.lock(); })
          .method("dirty", [](N& n, const rt::Args&) { n.dirty(); })
          .method("update_size",
                  [](N& n, const rt::Args& a) {
                    n.update_size(rt::arg(a, 0).to_number(), rt::arg(a, 1).to_number());
                  })
          .method("set",
                  [](N& n, const rt::Args& a) {
                    n.set(rt::arg(a, 0).to_number(), rt::arg(a, 1).to_number());
                  })
          .method("_create",
                  [pos_arg](N& n, const rt::Args& a) {
                    // pos_arg yields null for a non-vector first argument, which leaves the
                    // position unchanged; the fourth argument is reuse.
                    n._create(pos_arg(a), rt::arg(a, 1).to_number(), rt::arg(a, 2).to_number(),
                              rt::arg(a, 3).to_flag());
                  })
          .method("create",
                  [pos_arg](N& n, const rt::Args& a) {
                    n.create(pos_arg(a), rt::arg(a, 1).to_number(), rt::arg(a, 2).to_number(),
                             rt::arg(a, 3).to_flag());
                  })
          .build();
  return info;
}

const rt::TypeInfo& NineSlice::type_info() const {
  return type_table();
}

}  // namespace vesk
