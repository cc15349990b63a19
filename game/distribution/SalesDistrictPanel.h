#pragma once
// One district's row of the end-of-week sales display: the sprite itself is the full-width
// bar (the whole population), with the distributed bar and, in front of it, the sold bar
// starting at its left end, an edge piece closing each, two flags pointing at those ends while
// the pointer is over the row, and two small fill bars below for popularity and opinion. Its
// four values are properties the tween engine animates by name.
#include <memory>

#include "engine/visuals/Sprite.h"
#include "game/model/ParcelManager.h"
#include "game/ui/FillBar.h"

namespace components::distribution {

class SalesDistrict : public vesk::Sprite {
 public:
  // The panel hangs from `parent` (the display's background) through its transform, five
  // depth steps below it. Needs the "desk" and "bar_small_normal" atlases; a frame missing from
  // "desk" is an error naming it.
  static std::shared_ptr<SalesDistrict> make(const vesk::SpritePtr& parent);

  explicit SalesDistrict(vesk::SpritePtr parent) : m_parent(std::move(parent)) {}
  void construct(const rt::RecordPtr& options) override;

  AtlasBundlePtr m_bundle;
  std::shared_ptr<ui::FillBar> m_popularity;
  std::shared_ptr<ui::FillBar> m_opinion;
  vesk::SpritePtr m_sold;
  vesk::SpritePtr m_distributed;
  vesk::SpritePtr m_soldEdge;
  vesk::SpritePtr m_distributedEdge;
  vesk::SpritePtr m_soldFlag;
  vesk::SpritePtr m_distributedFlag;
  bool m_isInside = false;

  // Shows the flags when the pointer comes over an active panel and hides them when it
  // leaves: once per crossing.
  void update(double dt) override;

  virtual double get_popularityValue() const;
  virtual double set_popularityValue(double value);
  virtual double get_opinionValue() const;
  virtual double set_opinionValue(double value);
  virtual double set_distributedValue(double value);
  virtual double get_distributedValue() const;
  virtual double get_soldValue() const;
  virtual double set_soldValue(double value);
  virtual void synchPos();
  // Rounded to hundredths.
  virtual void setPopularityFill(double value);
  virtual void setOpinionFill(double value);
  // The bar's length as a fraction of the panel's width, rounded to whole pixels (halves up)
  // and not clamped; the bar shows the left part of its frame rather than stretching it.
  virtual void setDistributed(double value);
  virtual void setSold(double value);
  virtual void showFlags();
  virtual void hideFlags();
  virtual void hideDistributedBar();
  virtual void showDistributedBar();
  virtual void hideSoldBar();
  virtual void showSoldBar();

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  vesk::SpritePtr m_parent;
  double panelWidth() const;
  static void setLength(double width, const vesk::SpritePtr& bar, const vesk::SpritePtr& flag,
                        const vesk::SpritePtr& edge);
};

}  // namespace components::distribution
