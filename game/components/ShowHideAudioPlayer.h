#pragma once
// Plays one named sound when its entity hears "show" and another on "hide". A sound that is not
// given plays nothing; an empty name is still passed on.
#include <optional>
#include <string>

#include "engine/scene/Component.h"

namespace components {

class ShowHideAudioPlayer : public vesk::Component {
 public:
  // Without a name of its own the component carries the base's unique identifier.
  ShowHideAudioPlayer(std::optional<std::string> showAudio, std::optional<std::string> hideAudio);

  std::optional<std::string> m_showAudio;
  std::optional<std::string> m_hideAudio;

  // Listens from here, so events fired before the entity starts play nothing.
  void init() override;

  virtual void show(const rt::Value& event);
  virtual void hide(const rt::Value& event);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();
};

}  // namespace components
