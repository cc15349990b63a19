/*
 * Loads the sound document into a map from event name to record the first time the singleton is
 * needed. An event is then played by looking it up, setting its sound's volume and playing it
 * through the engine audio service. The map is filled only by the constructor, so a failed load
 * leaves no instance and the next call tries again.
 */
#include "game/utility/Sounds.h"

#include <stdexcept>

#include "engine/core/Audio.h"
#include "engine/core/Vesk.h"
#include "game/model/SoundCSVImporter.h"

std::unique_ptr<Sounds> Sounds::m_instance;

// A new event constant must be added here and the header's bound of 28 raised with it, since the
// array length is fixed.
const char* const Sounds::EVENTS[28] = {HOVER_BUTTON,
                                        PRESS_BUTTON,
                                        TURN_PAGE,
                                        HOVER_OVER_LETTERS,
                                        PICK_UP_NOTES,
                                        PUT_DOWN_NOTES,
                                        PICK_UP_LETTER,
                                        PUT_DOWN_LETTER,
                                        PICK_UP_ARTICLE_FROM_DESK,
                                        PICK_UP_ARTICLE_FROM_ARTICLES_FOLDER,
                                        PUT_ARTICLE_IN_ARTICLE_FOLDER,
                                        PUT_ARTICLE_ON_DESK,
                                        PUT_ARTICLE_IN_EMPLOYEE_FOLDER,
                                        PUT_ARTICLE_IN_DENIED_ARTICLES,
                                        HOVER_OVER_EMPLOYEES_FOLDER,
                                        HOVER_SEND_TO_PRINT,
                                        PRESS_SEND_TO_PRINT,
                                        ARTICLE_DRAWER_OPEN,
                                        ARTICLE_DRAWER_CLOSE,
                                        CLICK_SLIDER,
                                        SLIDE_SLIDER,
                                        HOVER_DISTRICT,
                                        TWEEN_IN_LAST_WEEK,
                                        TWEEN_OUT_LAST_WEEK,
                                        HOVER_OVER_ARTICLES_FOLDER,
                                        HOVER_OVER_DIFFERENT_EMPLOYEES_FOLDER,
                                        SALES_ENTER,
                                        SALES_LEAVE};

// The importer's result becomes the whole map, and any error it raises leaves the constructor.
Sounds::Sounds() : m_sounds(importers::SoundCSVImporter::LoadFromCSV(DOCUMENT)) {}

Sounds& Sounds::Instance() {
  // If construction throws, m_instance stays empty, so the next call loads the document again.
  if (!m_instance) m_instance = std::make_unique<Sounds>();
  return *m_instance;
}

void Sounds::Play(const std::string& event) {
  Sounds& sounds = Instance();
  // The lookup is by exact name, so an event must match the document's key; for example,
  // PRESS_BUTTON is "press_button".
  auto it = sounds.m_sounds.find(event);
  // The lookup comes before the audio check, so an unknown event raises even when no audio service
  // exists.
  if (it == sounds.m_sounds.end()) throw std::runtime_error("Could not find sound event " + event);
  // Without an audio service (a headless engine) there is nothing to play through.
  if (!vesk::Vesk::audio) return;
  const SoundEventData& record = *it->second;
  // The volume is set right before play, so the sound starts at this event's level.
  vesk::Vesk::audio->volume(record.sound, record.volume);
  vesk::Vesk::audio->play(record.sound);
}

void Sounds::Drop() {
  // The next Instance or Play reads the document again.
  m_instance.reset();
}
