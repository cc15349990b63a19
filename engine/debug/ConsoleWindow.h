#pragma once
// The debug console's window: a dark rectangle with a title line at its top left and the
// engine's build at its top right, sized and centred from the screen. The statistics and scenes
// views fit and clip their texts to its position and size.
//
// The window is built by the first `refresh` (or `show`), never by the constructor, so a new
// one only stores where the window will go. The window and its texts join no scene; they
// are drawn in `_batcher`.
#include <functional>
#include <memory>
#include <string>

#include "renderer/math/Forward.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace calvane {
class BitmapFont;
class Batcher;
}  // namespace calvane

namespace vesk {
class Sprite;
class Text;
}  // namespace vesk

namespace vesk::debug {

class Inspector : public rt::Object {
 public:
  // Options: "title", "font", "pos", "size", "batcher"; a null field keeps the default. A
  // given size does not re-centre the window.
  explicit Inspector(const rt::RecordPtr& options = nullptr);
  ~Inspector() override;

  std::string title = "Inspector";
  std::shared_ptr<calvane::BitmapFont> font;
  calvane::VectorPtr pos;
  calvane::VectorPtr size;
  std::shared_ptr<Text> _title_text;
  std::shared_ptr<Text> _version_text;
  std::shared_ptr<Sprite> _window;
  std::function<void()> onrefresh;
  std::shared_ptr<calvane::Batcher> _batcher;

  virtual void refresh();
  virtual void show();
  virtual void hide();
  virtual calvane::VectorPtr set_size(const calvane::VectorPtr& v);
  virtual calvane::VectorPtr set_pos(const calvane::VectorPtr& v);
  virtual void _create_window();

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();
};

using InspectorPtr = std::shared_ptr<Inspector>;

}  // namespace vesk::debug
