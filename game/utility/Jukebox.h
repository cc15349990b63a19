#pragma once
// Named playlists of music tracks (sound names known to the audio service). A playlist plays
// from its first track, moves on when a track ends and starts over after the last, until it
// is stopped; stopping never starts the next track.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/Sound.h"

class Jukebox {
 public:
  static Jukebox& Instance();
  static void AddPlaylist(const std::string& name, const std::vector<std::string>& tracks);
  static void PlayPlaylist(const std::string& name);
  static void StopPlaylist();
  static bool Exists(const std::string& name);
  // Drops the instance (tests). Its end handlers stay with the audio service but do nothing
  // from then on.
  static void Drop();

  // Raises "Playlist <name> already exists!". A track may belong to one playlist only: the
  // audio service refuses a second end handler for the same sound.
  virtual void addPlaylist(const std::string& name, const std::vector<std::string>& tracks);
  // Raises "Playlist <name> does not exist!". Does not stop what plays now.
  virtual void playPlaylist(const std::string& name);
  virtual void stopPlaylist();
  virtual bool exists(const std::string& name) const;
  // The end notice of any track: plays the next track of the current playlist.
  virtual void nextSong(std::shared_ptr<zerv::system::audio::Sound> sound);

  virtual ~Jukebox() = default;

  std::map<std::string, std::vector<std::string>> m_playlists;
  std::optional<std::string> m_currentPlaylist;
  int m_currentTrack = 0;
  bool m_stopping = false;

 private:
  const std::vector<std::string>* current() const;
  // The end handler: the same identity for every track, so the audio service refuses a track
  // registered twice; inert once this jukebox is gone (the audio service may outlive it).
  zerv::system::audio::SoundHandler endHandler();
  std::shared_ptr<char> m_alive = std::make_shared<char>();
  static std::unique_ptr<Jukebox> m_instance;
};
