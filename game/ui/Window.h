#pragma once
// A framed panel: a nine-slice frame cut from one atlas frame, and content objects (texts,
// sprites, any visual) hung from the window's transform one depth step above the frame and
// kept at least the left and top padding from the window's origin. `fitToContent` measures the
// contents (texts by their font) and sizes the frame around them; showing or hiding the window
// shows or hides the frame and every content; destroying it destroys the frame and every
// content still listed.
//
// Made with `vesk::Entity::create<ui::Window>(options)`: `texture` and `frame` (an atlas frame
// record, see ControlSupport.h) are required; `left`, `top`, `right`, `bottom` are the frame's
// insets; `size` (a new (0, 0)), `depth` (0) and the four `padding_*` (0) are written back into
// the caller's record, which the window keeps. The hit rectangle is set at construction and by
// `fitToContent` only.
//
// A content is any object with `pos`, `size`, `transform` and `depth` readable by name (and
// `visible`, to be shown or hidden); contents are not child entities of the window.
#include <vector>

#include "engine/visuals/NineSlice.h"
#include "game/ui/UIControl.h"

namespace ui {

class Window : public UIControl {
 public:
  rt::RecordPtr m_options;
  vesk::NineSlicePtr m_nineSlice;
  std::vector<rt::ObjectPtr> m_content;

  // Raises "Window:: WindowOptions is null", "Window:: Texture is null" or
  // "Window:: Frame is null" after the base is built.
  void construct(const rt::RecordPtr& options) override;
  void ondestroy() override;

  virtual double get_depth() const;
  // The frame's depth only; contents keep the depth they were given when added.
  virtual double set_depth(double value);
  virtual calvane::VectorPtr get_size() const;
  // Copies into the record's size vector and resizes the frame; the hit rectangle stays.
  virtual calvane::VectorPtr set_size(const calvane::VectorPtr& value);
  virtual bool get_visible() const;
  // Raises "Window:: Content missing visible property" at the first content without one; the
  // frame and the contents before it have changed by then.
  virtual bool set_visible(bool value);
  // Raises "Window:: Trying to add content without ..." (pos, size, transform, depth, checked
  // in that order) and changes nothing then.
  virtual void addContent(const rt::ObjectPtr& content);
  // Unlists the first occurrence and detaches the transform, listed or not.
  virtual void removeContent(const rt::ObjectPtr& content);
  virtual void fitToContent();

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  double padding(const char* name) const;
  // The right and bottom extent of one content, in the window's local pixels.
  static void extentOf(rt::Object& content, int& right, int& bottom);
};

}  // namespace ui
