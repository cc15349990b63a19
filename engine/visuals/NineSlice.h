#pragma once
// A framed picture stretched to any size without distorting its border: a source rectangle of
// the texture is cut by four insets into nine pieces; corners keep their size, edges stretch in
// one direction, the middle in both. The nine pieces are quads of one quad pack, so the panel
// is one geometry in one batcher.
//
// Made with `Entity::create<NineSlice>(options)`; it joins no scene and builds nothing until its
// owner calls `create(pos, width, height)`. Options besides the visual's: `top`, `left`,
// `right`, `bottom` (32 each), `source_x`, `source_y` (0), `source_w`, `source_h` (the
// texture's size), `batcher`; `depth`, `group`, `visible` and `color` reach the pack and its
// quads when it is built. A panel needs a texture, or at least `source_w` and `source_h`.
#include <memory>
#include <vector>

#include "engine/visuals/Visual.h"
#include "renderer/geometry/QuadPackGeometry.h"

namespace vesk {

class NineSlice;
using NineSlicePtr = std::shared_ptr<NineSlice>;

class NineSlice : public Visual {
 public:
  // One of the nine pieces: its rectangle in the texture, its top-left corner relative to the
  // panel and its size on screen, and the id of its quad in the pack (0 before it exists).
  struct Slice {
    double source_x = 0;
    double source_y = 0;
    double source_width = 0;
    double source_height = 0;
    calvane::VectorPtr pos;
    double width = 0;
    double height = 0;
    int32_t geometry_id = 0;
  };

  NineSlice() = default;

  double top = 32;
  double left = 32;
  double right = 32;
  double width = 0;
  double bottom = 32;
  double height = 0;
  double source_x = 0;
  double source_y = 0;
  double source_w = 0;
  double source_h = 0;
  bool is_set = false;
  double midwidth = 0;
  double midheight = 0;
  // Top-left, top, top-right, left, middle, right, bottom-left, bottom, bottom-right.
  std::vector<Slice> slices;
  bool added = false;
  rt::RecordPtr nineslice_options;
  calvane::geometry::QuadPackGeometryPtr _geometry;
  calvane::BatcherPtr _batcher;

  // Null options are allowed. Raises std::invalid_argument, before anything is built, when
  // there is neither a texture nor both of `source_w` and `source_h`.
  void construct(const rt::RecordPtr& options) override;

  // Locks or dirties the pack's geometry, once the pieces and a pack exist.
  virtual void lock();
  virtual void dirty();
  // Rewrites the nine existing pieces for a new size; the quads are not touched.
  virtual void update_size(double w, double h);
  // Rebuilds the nine pieces from scratch, dropping a pack already built.
  virtual void set(double w, double h);
  // `create` without the texture check.
  virtual void _create(const calvane::VectorPtr& pos, double w, double h, bool reuse = false);
  // Builds the panel at `pos`, `w` by `h`: the pieces when they do not exist yet (or `reuse`
  // asks for new ones), then a new pack replacing any earlier one. Nothing without a texture.
  virtual void create(const calvane::VectorPtr& pos, double w, double h, bool reuse = false);

  void init() override;
  void ondestroy() override;
  // Resizes a built panel to size.x by size.y; the vector is returned, not stored.
  calvane::VectorPtr set_size(const calvane::VectorPtr& size) override;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();

 private:
  // The nine pieces for the current width, height and insets, in order.
  std::vector<Slice> layout() const;
  void store_size(double w, double h);
};

}  // namespace vesk
