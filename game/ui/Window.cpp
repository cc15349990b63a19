/*
 * Builds a window's frame as a nine-slice from an atlas frame and hangs it from the window's
 * transform. Missing size, depth and padding are filled into the caller's record, and the window
 * keeps that record. Contents are checked for named members and listed, then parented, raised one
 * depth step and pushed inside the left and top padding. `fitToContent` measures them and resizes
 * the frame and the hit rectangle. Visibility and destruction pass from the frame on to the list.
 */
#include "game/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/visuals/Text.h"
#include "game/ui/ControlSupport.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"

namespace ui {

namespace {
// These four keys are defaulted to 0 in construction and read back by `padding` whenever it is
// needed.
const char* const PADDINGS[] = {"padding_left", "padding_top", "padding_right", "padding_bottom"};
}

void Window::construct(const rt::RecordPtr& options) {
  // The base is built before any option is checked, so the errors below come after it exists.
  UIControl::construct(options);
  if (!options) controlError("Window", "WindowOptions is null");
  if (options->get("texture").is_null()) controlError("Window", "Texture is null");
  if (options->get("frame").is_null()) controlError("Window", "Frame is null");

  // The frame record's x, y, w and h become the nine-slice's source rectangle. The four insets
  // pass through from the options as they are.
  const AtlasFrame frame = readFrame(options->get("frame"));
  m_nineSlice =
      vesk::Entity::create<vesk::NineSlice>(rt::Record::make({{"texture", options->get("texture")},
                                                              {"left", options->get("left")},
                                                              {"top", options->get("top")},
                                                              {"right", options->get("right")},
                                                              {"bottom", options->get("bottom")},
                                                              {"source_x", frame.x},
                                                              {"source_y", frame.y},
                                                              {"source_w", frame.w},
                                                              {"source_h", frame.h}}));
  m_nineSlice->transform->set_parent(transform);
  // Both defaults are written into the caller's record, not into a copy.
  if (options->get("size").is_null()) options->set("size", calvane::Vector::create(0, 0));
  if (options->get("depth").is_null()) options->set("depth", 0);
  auto size = options->get("size").object_as<calvane::Vector>();
  // A size that yields no vector counts as 0 by 0 here, though the record keeps that value.
  const double w = size ? size->x : 0, h = size ? size->y : 0;
  m_nineSlice->create(calvane::Vector::create(0, 0), w, h, false);
  for (const char* name : PADDINGS)
    if (options->get(name).is_null()) options->set(name, 0);
  m_options = options;
  // Construction leaves the window with an empty content list.
  m_content.clear();

  auto world = worldOf(transform);
  // At construction the hit rectangle takes the window's world position and the unscaled size.
  // `fitToContent`, in contrast, multiplies by the world scale.
  set_bounds(calvane::Rectangle::create(world->pos->x, world->pos->y, w, h));
  // Only the frame takes this depth; the depth is not written back to the record.
  set_depth(options->get("depth").to_number());
}

double Window::padding(const char* name) const {
  // The record is read on every call, so a padding changed in the caller's record applies at the
  // next add or fit.
  return m_options->get(name).to_number();
}

void Window::ondestroy() {
  if (m_nineSlice) m_nineSlice->destroy(true);
  // A content that fails to go does not keep the others alive.
  for (size_t i = 0; i < m_content.size(); ++i) {
    // A content that is not an entity is left alone. The list itself is not cleared.
    auto entity = std::dynamic_pointer_cast<vesk::Entity>(m_content[i]);
    if (!entity) continue;
    try {
      // Only runtime errors are swallowed; any other exception leaves the loop and stops the
      // teardown.
      entity->destroy(true);
    } catch (const std::runtime_error&) {
    }
  }
  // The pointer events are disconnected last, after the frame and the contents.
  unlistenMouse();
}

double Window::get_depth() const {
  return m_nineSlice->depth;
}

double Window::set_depth(double value) {
  return m_nineSlice->set_depth(value);
}

calvane::VectorPtr Window::get_size() const {
  // This is the vector object stored in the record.
  return m_options->get("size").object_as<calvane::Vector>();
}

calvane::VectorPtr Window::set_size(const calvane::VectorPtr& value) {
  auto size = get_size();
  // Copying into the stored vector keeps its identity, so anyone holding the record's size sees
  // the new values.
  size->set_x(value->x);
  size->set_y(value->y);
  return m_nineSlice->set_size(value);
}

bool Window::get_visible() const {
  return m_nineSlice->visible;
}

bool Window::set_visible(bool value) {
  // The frame goes first, then every content in list order.
  m_nineSlice->set_visible(value);
  for (size_t i = 0; i < m_content.size(); ++i) {
    auto content = m_content[i];
    if (rt::get(*content, "visible").is_null())
      controlError("Window", "Content missing visible property");
    rt::set(*content, "visible", rt::Value(value));
  }
  return m_nineSlice->visible;
}

void Window::addContent(const rt::ObjectPtr& content) {
  // A null content gets the same message as one without a position.
  if (!content) controlError("Window", "Trying to add content without pos property");
  auto require = [&content](const char* name, const char* problem) {
    if (rt::get(*content, name).is_null()) controlError("Window", problem);
  };
  // All four checks come before any change, so a refused content is neither listed nor touched.
  require("pos", "Trying to add content without pos property");
  require("size", "Trying to add content without size property");
  require("transform", "Trying to add content without transform component");
  require("depth", "Trying to add content without depth property");

  // The same object can be listed twice; `removeContent` then takes out only the first entry.
  m_content.push_back(content);
  if (auto t = rt::get(*content, "transform").object_as<calvane::Transform>())
    t->set_parent(transform);
  // The content is set one above the frame's depth at this moment. A later `set_depth` on the
  // window does not move it.
  rt::set(*content, "depth", rt::Value(get_depth() + 1));
  if (auto pos = rt::get(*content, "pos").object_as<calvane::Vector>()) {
    // The content's own vector is raised to the padding in place, so padding 8 turns (3, 20) into
    // (8, 20). The right and bottom padding apply only in `fitToContent`.
    if (pos->x < padding("padding_left")) pos->set_x(padding("padding_left"));
    if (pos->y < padding("padding_top")) pos->set_y(padding("padding_top"));
  }
}

void Window::removeContent(const rt::ObjectPtr& content) {
  if (!content) return;
  auto it = std::find(m_content.begin(), m_content.end(), content);
  if (it != m_content.end()) m_content.erase(it);
  // An object that was never listed still loses its transform parent.
  if (auto t = rt::get(*content, "transform").object_as<calvane::Transform>())
    t->set_parent(nullptr);
}

void Window::extentOf(rt::Object& content, int& right, int& bottom) {
  auto pos = rt::get(content, "pos").object_as<calvane::Vector>();
  auto size = rt::get(content, "size").object_as<calvane::Vector>();
  const double px = pos ? pos->x : 0, py = pos ? pos->y : 0;
  // A content with no size spans up to its position alone; both sums go through the integer
  // conversion.
  right = rt::to_int32_nan_min(size ? size->x + px : px);
  bottom = rt::to_int32_nan_min(size ? size->y + py : py);
  // A text counts by its font's measure of its lines, not by its size.
  auto* text = dynamic_cast<vesk::Text*>(&content);
  if (!text) return;
  auto font = text->get_font();
  // Without a font or its info, a text keeps the extent from its size.
  if (!font || !font->info) return;
  const double pointSize = text->get_point_size();
  const auto lines = rt::split(text->get_text(), "\n");
  double width = 0;
  for (const std::string& line : lines)
    width = std::max(width, font->width_of_line(line, pointSize, 0));
  // A font point size of 0 gives a ratio of 0 and so a height of 0. At 24 points on a 12-point
  // font with a line height of 14, two lines give 2 × 14 × 2 = 56.
  const double ratio = font->info->point_size != 0 ? pointSize / font->info->point_size : 0;
  const double height = static_cast<double>(lines.size()) * font->info->line_height * ratio;
  right = rt::to_int32_nan_min(px + width);
  bottom = rt::to_int32_nan_min(py + height);
}

void Window::fitToContent() {
  // Both start at 0, so an empty window fits to its right and bottom padding alone, and nothing to
  // the left of or above the origin shrinks it.
  int right = 0, bottom = 0;
  for (size_t i = 0; i < m_content.size(); ++i) {
    int r = 0, b = 0;
    extentOf(*m_content[i], r, b);
    right = std::max(right, r);
    bottom = std::max(bottom, b);
  }
  // A furthest right edge of 120 with a right padding of 8 gives a width of 128.
  const int width = rt::to_int32_nan_min(right + padding("padding_right"));
  const int height = rt::to_int32_nan_min(bottom + padding("padding_bottom"));
  set_size(calvane::Vector::create(width, height));
  auto world = worldOf(transform);
  // Unlike construction, the hit rectangle here is scaled by the window's world scale.
  set_bounds(calvane::Rectangle::create(world->pos->x, world->pos->y, world->scale->x * width,
                                        world->scale->y * height));
}

const rt::TypeInfo& Window::classInfo() {
  // Registered under the control's type info. `m_content` can only be read, and each read builds a
  // new array, so changing that array leaves the list as it was.
  static const rt::TypeInfo info =
      rt::TypeBuilder<Window>("ui.Window", &UIControl::classInfo())
          .factory([](const rt::Args& a) {
            return vesk::Entity::create<Window>(rt::Convert<rt::RecordPtr>::from(rt::arg(a, 0)));
          })
          .field("m_options", &Window::m_options)
          .field("m_nineSlice", &Window::m_nineSlice)
          .field("m_content", GetFn<Window>([](Window& w) {
                   rt::Array items;
                   for (const auto& c : w.m_content) items.push_back(rt::Value(c));
                   return rt::Value::array(std::move(items));
                 }))
          .property("depth", &Window::get_depth, &Window::set_depth)
          .property("size", &Window::get_size, &Window::set_size)
          .property("visible", &Window::get_visible, &Window::set_visible)
          .method("addContent",
                  [](Window& w, const rt::Args& a) {
                    // An argument that yields no object arrives as null, and `addContent` raises.
                    w.addContent(rt::arg(a, 0).object_as<rt::Object>());
                  })
          .method("removeContent",
                  [](Window& w, const rt::Args& a) {
                    // An argument that yields no object arrives as null, and `removeContent` does
                    // nothing.
                    w.removeContent(rt::arg(a, 0).object_as<rt::Object>());
                  })
          .method("fitToContent", [](Window& w, const rt::Args&) { w.fitToContent(); })
          .build();
  return info;
}

const rt::TypeInfo& Window::type_info() const {
  return classInfo();
}

}  // namespace ui
