/*
 * A singleton whose statics forward to the instance. Each track registered with the audio service
 * gets an end handler that calls `nextSong`. `nextSong` advances `m_currentTrack` through the
 * current playlist. `stopPlaylist` raises `m_stopping` so that the end notice its own stop causes
 * is not taken as a track finishing.
 */
#include "game/utility/Jukebox.h"

#include <stdexcept>

#include "engine/core/Audio.h"
#include "engine/core/Vesk.h"

std::unique_ptr<Jukebox> Jukebox::m_instance;

Jukebox& Jukebox::Instance() {
  if (!m_instance) m_instance = std::make_unique<Jukebox>();
  return *m_instance;
}

void Jukebox::AddPlaylist(const std::string& name, const std::vector<std::string>& tracks) {
  Instance().addPlaylist(name, tracks);
}
void Jukebox::PlayPlaylist(const std::string& name) {
  Instance().playPlaylist(name);
}
void Jukebox::StopPlaylist() {
  Instance().stopPlaylist();
}
bool Jukebox::Exists(const std::string& name) {
  return Instance().exists(name);
}
void Jukebox::Drop() {
  m_instance.reset();
}

void Jukebox::addPlaylist(const std::string& name, const std::vector<std::string>& tracks) {
  // The duplicate check comes first, so a repeated name throws before anything is stored or
  // registered.
  if (m_playlists.count(name)) throw std::runtime_error("Playlist " + name + " already exists!");
  m_playlists[name] = tracks;
  // Without an audio service the playlist is still stored, but its tracks get no end handlers.
  if (!vesk::Vesk::audio) return;
  for (const std::string& track : tracks) vesk::Vesk::audio->on(track, "end", endHandler());
}

zerv::system::audio::SoundHandler Jukebox::endHandler() {
  // The address of this one static is the same for every handler and, together with `this`, forms
  // the handler's identity.
  static const char key = 0;
  // A weak copy of `m_alive`: once the jukebox is destroyed the lock fails, and the handler never
  // touches `this`.
  std::weak_ptr<char> alive = m_alive;
  return zerv::system::audio::SoundHandler::with_identity(
      this, reinterpret_cast<uintptr_t>(&key),
      [this, alive](std::shared_ptr<zerv::system::audio::Sound> sound) {
        if (alive.lock()) nextSong(std::move(sound));
      });
}

void Jukebox::playPlaylist(const std::string& name) {
  auto it = m_playlists.find(name);
  if (it == m_playlists.end()) throw std::runtime_error("Playlist " + name + " does not exist!");
  // An empty playlist still becomes current but plays nothing.
  m_currentPlaylist = name;
  m_currentTrack = 0;
  if (vesk::Vesk::audio && !it->second.empty()) vesk::Vesk::audio->play(it->second.front());
}

const std::vector<std::string>* Jukebox::current() const {
  if (!m_currentPlaylist) return nullptr;
  auto it = m_playlists.find(*m_currentPlaylist);
  return it == m_playlists.end() ? nullptr : &it->second;
}

void Jukebox::nextSong(std::shared_ptr<zerv::system::audio::Sound>) {
  // This swallows the single end notice caused by `stopPlaylist` and clears the flag.
  if (m_stopping) {
    m_stopping = false;
    return;
  }
  const std::vector<std::string>* tracks = current();
  // An end notice before any playlist was started has no next track.
  if (!tracks) return;
  ++m_currentTrack;
  // Wraps around: with 3 tracks, the end of index 2 gives 3 > 2, so play resumes at 0. For an
  // empty list, size - 1 is -1, the index becomes 0, and the empty check below skips playing.
  if (m_currentTrack > static_cast<int>(tracks->size()) - 1) m_currentTrack = 0;
  if (vesk::Vesk::audio && !tracks->empty()) vesk::Vesk::audio->play((*tracks)[m_currentTrack]);
}

void Jukebox::stopPlaylist() {
  const std::vector<std::string>* tracks = current();
  if (!tracks) return;
  m_stopping = true;
  // The range check keeps the index inside the current playlist before stopping that track.
  if (vesk::Vesk::audio && m_currentTrack < static_cast<int>(tracks->size()))
    vesk::Vesk::audio->stop((*tracks)[m_currentTrack]);
  // The stop's end notice arrives during the call. A track the audio service does not know
  // sends none; the flag must not then swallow the end of the next track that plays.
  m_stopping = false;
}

bool Jukebox::exists(const std::string& name) const {
  return m_playlists.count(name) > 0;
}
