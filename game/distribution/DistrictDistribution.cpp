/*
 * Builds and runs one district's row. `construct` reads the options and skins the district icon
 * from the desk atlas. It then hangs a slider, the container behind it, a cap bar, two small
 * profile bars and a percentage label off the icon. Slider changes come back through a
 * weak-pointer callback into `onChange`, which calls the owner's callback and then moves and
 * rewrites the label. Mouse moves, heard from `init` until `ondestroy`, drive a hover flag that
 * opens and closes the shared `DistrictInfo` sheet. `show` and `hide` switch every part together,
 * including the container's place in the batcher and the scene.
 */
#include "game/distribution/DistrictDistribution.h"

#include <cmath>
#include <string>

#include "engine/core/Ev.h"
#include "engine/core/InputEvents.h"
#include "engine/core/Vesk.h"
#include "engine/resources/TexturePackerData.h"
#include "engine/scene/Scene.h"
#include "game/model/ParcelManager.h"
#include "game/model/Profile.h"
#include "game/ui/ControlSupport.h"
#include "game/ui/FillBarSkin.h"
#include "game/ui/HorizontalSliderSkin.h"
#include "game/utility/EntityEvents.h"
#include "game/utility/Resolution.h"
#include "game/utility/Sounds.h"
#include "renderer/core/Batcher.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/core/Renderer.h"
#include "renderer/core/Texture.h"
#include "renderer/math/Color.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"

namespace components::distribution {

namespace {

// Indexed by district number, in the header's order: 0 north, 1 west, 2 east, 3 south.
constexpr const char* ICONS[] = {"north_icon", "west_icon", "east_icon", "south_icon"};

// Builds a three-piece bar skin from the named atlas's "start", "mid" and "end" frames on that
// atlas's texture, and passes `repeat` on to the skin unchanged.
std::shared_ptr<ui::FillBarSkin> barSkin(const std::string& pack, bool repeat) {
  auto bundle = ParcelManager::findTexturePackerBundle(pack);
  auto skin = std::make_shared<ui::FillBarSkin>();
  skin->texture = bundle->texture;
  skin->start = ui::frameRecord(bundle->packData->frame("start"));
  skin->mid = ui::frameRecord(bundle->packData->frame("mid"));
  skin->end = ui::frameRecord(bundle->packData->frame("end"));
  skin->repeat = repeat;
  return skin;
}

// Unlike the small bars below, which are parented after creation, this helper parents the bar as
// soon as it is created.
std::shared_ptr<ui::FillBar> fillBar(const rt::RecordPtr& options,
                                     const std::shared_ptr<vesk::Entity>& parent) {
  auto bar = vesk::Entity::create<ui::FillBar>(options);
  bar->set_parent(parent);
  return bar;
}

}  // namespace

// Packs the arguments into the option record that `construct` reads; the sheet goes in as an
// object value and may be null.
std::shared_ptr<DistrictDistribution> DistrictDistribution::make(
    int32_t district, double depth, const std::shared_ptr<DistrictInfo>& info) {
  return vesk::Entity::create<DistrictDistribution>(rt::Record::make(
      {{"district", district}, {"depth", depth}, {"districtInfo", rt::Value(info)}}));
}

void DistrictDistribution::construct(const rt::RecordPtr& options) {
  m_inside = false;
  SLIDER_TEXT_COLOR = calvane::Color::create(228 / 255.0, 226 / 255.0, 213 / 255.0, 1);
  // A missing or non-numeric district falls back to 0. A number outside 0 to 3 is kept, but it
  // gets no icon frame below.
  m_district = options && options->get("district").is_number() ? options->get("district").as_int()
                                                                 : 0;
  const double d =
      options && options->get("depth").is_number() ? options->get("depth").as_number() : 0.0;
  // The base sprite receives only the name and depth; texture, frame, size and origin are set on
  // it afterwards.
  vesk::Sprite::construct(rt::Record::make(
      {{"name", "district_distribution" + std::to_string(m_district)}, {"depth", d}}));
  // Left null when there are no options or no sheet was given; the hover handlers check for that
  // before touching it.
  m_districtInfo = options ? options->get("districtInfo").object_as<DistrictInfo>() : nullptr;

  auto sliderBundle = ParcelManager::findTexturePackerBundle("slider_district");
  auto desk = ParcelManager::findTexturePackerBundle("desk");
  // Nearest filtering on both axes samples the slider atlas without smoothing between texels.
  sliderBundle->texture->set_filter_min(calvane::FilterType::nearest);
  sliderBundle->texture->set_filter_mag(calvane::FilterType::nearest);
  auto sliderSkin = std::make_shared<ui::HorizontalSliderSkin>();

  set_texture(desk->texture);
  set_depth(d);
  // Only districts 0 to 3 set the icon's frame and size. Any other index keeps whatever size the
  // base sprite has, and with no size `W` below becomes 0.
  if (m_district >= 0 && m_district < 4) {
    auto icon = desk->packData->frame(ICONS[m_district]);
    set_uv(icon->uv->clone());
    set_size(icon->size->clone());
  }
  set_origin(calvane::Vector::create(0, 0));
  // `W`, the icon's width, anchors the rest of the row: slider at W-1, container at W-2, cap at
  // W+221, label centred over the slider. The depths run, from lowest, container d-1, slider
  // d-0.5, label d-0.1, icon d, cap d+1, small bars d+2.
  const double W = size ? size->x : 0;

  sliderSkin->fillBarTexture = sliderBundle->texture;
  sliderSkin->fillBarStart = ui::frameRecord(sliderBundle->packData->frame("start"));
  sliderSkin->fillBarMid = ui::frameRecord(sliderBundle->packData->frame("mid"));
  sliderSkin->fillBarEnd = ui::frameRecord(sliderBundle->packData->frame("end"));
  sliderSkin->fillBarRepeat = false;
  sliderSkin->sliderTexture = desk->texture;
  sliderSkin->slider = ui::frameRecord(desk->packData->frame("knob"));
  m_slider = vesk::Entity::create<ui::HorizontalSlider>(rt::Record::make({
      {"name", "slider"},
      {"name_unique", true},
      {"pos", calvane::Vector::create(W - 1, 2)},
      {"skin", sliderSkin},
      {"maxWidth", SLIDER_WIDTH},
      {"depth", d - 0.5},
  }));
  m_slider->transform->set_parent(transform);
  m_slider->set_fillPercentage(0);
  // Held weakly so the slider, which this panel owns, does not keep the panel alive through its
  // callback. Once the panel is gone, a change does nothing.
  std::weak_ptr<DistrictDistribution> self =
      std::dynamic_pointer_cast<DistrictDistribution>(shared_from_this());
  m_slider->set_onChange([self](const std::shared_ptr<ui::HorizontalSlider>& slider) {
    if (auto panel = self.lock()) panel->onChange(slider);
  });

  auto container = desk->packData->frame("district_container");
  m_districtContainer = vesk::Entity::create<vesk::Sprite>(rt::Record::make({
      {"name", "district_container_" + std::to_string(m_district)},
      {"name_unique", true},
      {"texture", desk->texture},
      {"uv", container->uv->clone()},
      {"size", container->size->clone()},
      {"origin", calvane::Vector::create(0, 0)},
      {"depth", d - 1},
      {"pos", calvane::Vector::create(W - 2, 1)},
  }));
  m_districtContainer->transform->set_parent(transform);

  auto self_entity = shared_from_this();
  auto me = std::static_pointer_cast<vesk::Entity>(self_entity);
  // The inverted cap shares the slider's 224-pixel maximum width and starts empty, so none of the
  // track shows as held until the owner sets it.
  m_districtCap = fillBar(rt::Record::make({{"name", "district_cap_" + std::to_string(m_district)},
                                            {"pos", calvane::Vector::create(W + 221, 2)},
                                            {"maxWidth", SLIDER_WIDTH},
                                            {"skin", barSkin("slider_district_cap", true)},
                                            {"depth", d + 1},
                                            {"startOffset", calvane::Vector::create(-4, 0)},
                                            {"invert", true}}),
                          me);
  m_districtCap->set_fillPercentage(0);

  // Both small bars share one skin and differ only in name and x (102 for popularity, 211 for
  // opinion), on row y 44.
  auto smallSkin = barSkin("bar_small_normal", false);
  auto smallBar = [&](const std::string& name, double x) {
    return vesk::Entity::create<ui::FillBar>(rt::Record::make({{"name", name},
                                                               {"name_unique", true},
                                                               {"pos", calvane::Vector::create(x, 44)},
                                                               {"maxWidth", SMALL_BAR_WIDTH},
                                                               {"skin", smallSkin},
                                                               {"depth", d + 2}}));
  };
  m_popularityFillbar = smallBar("district_popularity_" + std::to_string(m_district), 102);
  m_opinionFillbar = smallBar("district_opinion_" + std::to_string(m_district), 211);
  m_opinionFillbar->set_parent(me);
  m_popularityFillbar->set_parent(me);

  // Starts at "0%" to match the slider's zero fill. Its x is the icon width plus half the slider's
  // current width, the same formula `placeLabel` reapplies.
  m_text = vesk::Entity::create<vesk::Text>(rt::Record::make({
      {"name", "district_distribution_fill"},
      {"name_unique", true},
      {"color", SLIDER_TEXT_COLOR},
      {"text", "0%"},
      {"align", 2},
      {"align_vertical", 2},
      {"point_size", 16},
      {"depth", d - 0.1},
      {"pos", calvane::Vector::create(W + m_slider->get_currentWidth() * 0.5, LABEL_Y)},
      {"font", rt::Value(ParcelManager::findFont("dunmarra_2"))},
  }));
  m_text->transform->set_parent(transform);

  // The profile's values are read once; the panel lives for one distribution screen.
  m_opinionFillbar->setFill(Profile::GetDistrictOpinion(m_district));
  m_popularityFillbar->setFill(Profile::GetDistrictPopularity(m_district));
}

// The trailing arguments must match the `_unlisten` call in `ondestroy`, so that the same
// subscription is removed.
void DistrictDistribution::init() {
  vesk::Sprite::init();
  _listen(vesk::Ev::mousemove, nullptr, true);
}

void DistrictDistribution::ondestroy() {
  vesk::Sprite::ondestroy();
  _unlisten(vesk::Ev::mousemove, nullptr, true);
}

double DistrictDistribution::get_distributionValue() const {
  return m_slider->get_fillPercentage();
}

// Re-centres the label over the slider; for example, with an icon 40 wide and a current slider
// width of 112, the label goes to x = 40 + 56 = 96.
void DistrictDistribution::placeLabel() {
  const double W = size ? size->x : 0;
  m_text->get_pos()->set_x(W + m_slider->get_currentWidth() * 0.5);
}

// The label is built from the fill the slider reports back, rounded half up to a whole percent:
// 0.337 gives 33.7 + 0.5 = 34.2, floored to "34%". The return value is the argument as passed, not
// the slider's read-back.
double DistrictDistribution::set_distributionValue(double value) {
  m_slider->set_fillPercentage(value);
  placeLabel();
  m_text->set_text(rt::number_to_string(std::floor(m_slider->get_fillPercentage() * 100 + 0.5)) +
                   "%");
  return value;
}

// The hover in `onmousemove` tests only the icon; this wider test also counts the container behind
// the slider.
bool DistrictDistribution::pointInside(const calvane::Vector& point) {
  return point_inside(point) || m_districtContainer->point_inside(point);
}

// Acts only on crossings. `m_inside` remembers the last state, so moving within the icon fires
// nothing, and an inactive or hidden panel ignores moves altogether.
void DistrictDistribution::onmousemove(const std::shared_ptr<vesk::MouseEvent>& event) {
  if (!get_active() || !event || !event->pos) return;
  const bool inIcon = point_inside(*event->pos);
  if (inIcon && !m_inside) {
    m_inside = true;
    onEnterSprite(rt::Value(shared_from_this()));
  } else if (!inIcon && m_inside) {
    m_inside = false;
    onExitSprite(rt::Value(shared_from_this()));
  }
}

void DistrictDistribution::onEnterSprite(const rt::Value&) {
  if (m_districtInfo) {
    m_districtInfo->show(m_district);
    const double H = size ? size->y : 0;
    m_districtInfo->setPointerHeight(get_pos()->y + H * 0.5 *
                                                        utility::Resolution::get_ratio()->y);
  }
  utility::fire(std::static_pointer_cast<vesk::Entity>(shared_from_this()), "on_enter_sprite");
  Sounds::Play("hover_district");
}

// Takes back one of the sheet's counted shows; the sheet only disappears once its count reaches
// zero.
void DistrictDistribution::onExitSprite(const rt::Value&) {
  if (m_districtInfo) m_districtInfo->hide();
  utility::fire(std::static_pointer_cast<vesk::Entity>(shared_from_this()), "on_exit_sprite");
}

// The owner's callback runs first, so it can rebalance the shares before the label is moved. The
// text here uses the raw fill times 100, without the rounding that `set_distributionValue`
// applies.
void DistrictDistribution::onChange(const std::shared_ptr<ui::HorizontalSlider>& slider) {
  if (m_onSliderChange) m_onSliderChange(slider);
  placeLabel();
  m_text->set_text(rt::number_to_string(m_slider->get_fillPercentage() * 100) + "%");
}

// The container is added to the batcher and the scene by hand, and each step runs only when that
// engine object exists. Making the panel active again lets `onmousemove` react.
void DistrictDistribution::show() {
  m_opinionFillbar->show();
  m_popularityFillbar->show();
  m_districtCap->show();
  if (vesk::Vesk::renderer && vesk::Vesk::renderer->batcher)
    vesk::Vesk::renderer->batcher->add(m_districtContainer->geometry, true);
  if (vesk::Vesk::scene) vesk::Vesk::scene->add(m_districtContainer);
  m_slider->show();
  set_visible(true);
  set_active(true);
}

// Mirrors `show` step by step. Deactivating the panel stops hover handling, but it does not clear
// `m_inside`.
void DistrictDistribution::hide() {
  m_opinionFillbar->hide();
  m_popularityFillbar->hide();
  m_districtCap->hide();
  if (vesk::Vesk::renderer && vesk::Vesk::renderer->batcher)
    vesk::Vesk::renderer->batcher->remove(m_districtContainer->geometry, false);
  if (vesk::Vesk::scene) vesk::Vesk::scene->remove(m_districtContainer);
  m_slider->hide();
  set_visible(false);
  set_active(false);
}

// Built once in a function-local static. The factory takes district, depth and sheet by position,
// with 0 for a non-numeric district or depth. `distributionValue` can be read and written by name;
// `slider` and `cap` can only be read.
const rt::TypeInfo& DistrictDistribution::classInfo() {
  using P = DistrictDistribution;
  static const rt::TypeInfo info =
      rt::TypeBuilder<P>("components.distribution.DistrictDistribution",
                         &vesk::Sprite::type_table())
          .factory([](const rt::Args& a) {
            return P::make(rt::arg(a, 0).is_number() ? rt::arg(a, 0).as_int() : 0,
                           rt::arg(a, 1).is_number() ? rt::arg(a, 1).as_number() : 0.0,
                           rt::arg(a, 2).object_as<DistrictInfo>());
          })
          .field("m_district", &P::m_district)
          .field("m_inside", &P::m_inside)
          .field("m_slider", &P::m_slider)
          .field("m_districtCap", &P::m_districtCap)
          .property("distributionValue", &P::get_distributionValue, &P::set_distributionValue)
          .property("slider", &P::get_slider, nullptr)
          .property("cap", &P::get_cap, nullptr)
          .build();
  return info;
}

const rt::TypeInfo& DistrictDistribution::type_info() const {
  return classInfo();
}

}  // namespace components::distribution
