#pragma once
// The engine's ready-made loading bar for a parcel: a full-screen backdrop, a bar that grows
// with the parcel's progress reports and a thin outline around the bar's full length. It fades
// in when made, follows every progress report and completion of the parcel from then on, and
// on completion calls the owner's `oncomplete` with the parcel before fading out. Its pictures
// join no scene: the renderer draws them directly, and they stay (transparent) after a fade-out.
//
// Made by `ParcelProgress::create(options)`. The view listens to its parcel through held
// handlers: whoever made it keeps it alive, and once it is freed the parcel no longer reaches
// it.
#include <memory>

#include "engine/resources/Parcel.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace vesk {

class Sprite;
class Visual;

class ParcelProgress : public rt::Object {
 public:
  // Options (defaults are written into the caller's record when absent): `parcel` (required),
  // `no_visuals` (false), `bar` (0x343434), `bar_border` (0x161616), `background` (0x090909),
  // `fade_in` (true), `fade_out` (true), `fade_time` (0.3 s), `oncomplete` (called with the
  // parcel). Raises std::invalid_argument without a record or a parcel, before anything is
  // built.
  static std::shared_ptr<ParcelProgress> create(const rt::RecordPtr& options);
  ParcelProgress() = default;
  ~ParcelProgress() override = default;

  // Declared for the record's shape; the view reads its parcel from `options`.
  ParcelPtr parcel;
  std::shared_ptr<Sprite> progress_bar;
  std::shared_ptr<Visual> progress_border;
  std::shared_ptr<Sprite> background;
  std::shared_ptr<Sprite> image_logo;
  rt::RecordPtr options;
  // The bar's full size, in pixels.
  double width = 0;
  double height = 0;

  // Shows a fraction (clamped to 0..1) of the bar.
  virtual void set_progress(double value);
  // A progress record of the parcel: index / total.
  virtual void onprogress(const rt::Value& record);
  virtual void oncomplete(const rt::Value& parcel);
  virtual void do_complete();

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();

 protected:
  virtual void construct(const rt::RecordPtr& options);
};

}  // namespace vesk
