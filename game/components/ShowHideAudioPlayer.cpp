/*
 * Implements the show/hide sound player. init binds show and hide to the entity's SHOW and HIDE
 * events, and each handler plays its stored sound name through the engine's audio service. The
 * reflection entry builds the component from up to two arguments and maps its optional names to
 * and from runtime values, with a null value standing for no sound.
 */
#include "game/components/ShowHideAudioPlayer.h"

#include "engine/core/Audio.h"
#include "engine/core/Vesk.h"
#include "game/components/Listen.h"
#include "game/components/ValueText.h"
#include "game/utility/GameEvents.h"
#include "runtime/Reflect.h"

namespace components {

namespace {

std::optional<std::string> soundName(const rt::Value& v) {
  // Null means no sound, and anything else is read as text by textOf.
  if (v.is_null()) return std::nullopt;
  return textOf(v);
}

rt::Value nameValue(const std::optional<std::string>& name) {
  // The inverse of soundName: an absent name reads back as null, so a field keeps its meaning when
  // read and written back.
  return name ? rt::Value(*name) : rt::Value();
}

void play(const std::optional<std::string>& name) {
  // Without an audio service (a headless engine) there is nothing to play through.
  if (name && vesk::Vesk::audio) vesk::Vesk::audio->play(*name);
}

}  // namespace

ShowHideAudioPlayer::ShowHideAudioPlayer(std::optional<std::string> showAudio,
                                         std::optional<std::string> hideAudio)
    : m_showAudio(std::move(showAudio)), m_hideAudio(std::move(hideAudio)) {}

void ShowHideAudioPlayer::init() {
  listen(*this, GameEvents::SHOW, &ShowHideAudioPlayer::show);
  listen(*this, GameEvents::HIDE, &ShowHideAudioPlayer::hide);
}

void ShowHideAudioPlayer::show(const rt::Value&) {
  play(m_showAudio);
}

void ShowHideAudioPlayer::hide(const rt::Value&) {
  play(m_hideAudio);
}

const rt::TypeInfo& ShowHideAudioPlayer::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<ShowHideAudioPlayer>("components.ShowHideAudioPlayer",
                                           &vesk::Component::type_table())
          .factory([](const rt::Args& a) {
            // A missing argument counts as null, so a factory call with one argument gives a show
            // sound and no hide sound.
            return std::make_shared<ShowHideAudioPlayer>(soundName(a.size() > 0 ? a[0] : rt::Value()),
                                                         soundName(a.size() > 1 ? a[1] : rt::Value()));
          })
          .field("m_showAudio",
                 [](ShowHideAudioPlayer& c) { return nameValue(c.m_showAudio); },
                 [](ShowHideAudioPlayer& c, const rt::Value& v) { c.m_showAudio = soundName(v); })
          .field("m_hideAudio",
                 [](ShowHideAudioPlayer& c) { return nameValue(c.m_hideAudio); },
                 [](ShowHideAudioPlayer& c, const rt::Value& v) { c.m_hideAudio = soundName(v); })
          .method("show", [](ShowHideAudioPlayer& c, const rt::Args&) { c.show({}); })
          .method("hide", [](ShowHideAudioPlayer& c, const rt::Args&) { c.hide({}); })
          .build();
  return info;
}

const rt::TypeInfo& ShowHideAudioPlayer::type_info() const {
  return classInfo();
}

}  // namespace components
