/*
 * Drives one OpenAL source over one buffer that holds a whole sound. update_info runs first and
 * makes both. The actions and setters then act on that source, and each setter returns its
 * argument for the owning Sound to store. internal_update reports a natural end to the owner.
 */
#include "platform/audio/openal/sound/ALSound.h"

#include <cmath>

#include "platform/audio/openal/AL.h"
#include "platform/audio/openal/ALHelper.h"
#include "platform/audio/openal/sound/Sound.h"
#include "runtime/Reflect.h"

namespace zerv::modules::openal::sound {

const double ALSound::half_pi = 1.5707;

ALSound::ALSound(Sound* owner) : owner(owner) {}

void ALSound::play() {
  AL::sourcePlay(source);
}

// This is the same call as play. The repeat comes from AL_LOOPING, which Sound::loop turns on
// through set_looping before it calls here.
void ALSound::loop() {
  AL::sourcePlay(source);
}

void ALSound::pause() {
  AL::sourcePause(source);
}

void ALSound::stop() {
  AL::sourceStop(source);
}

// The buffer is deleted only when one was made; -1 means update_info never made one.
void ALSound::destroy() {
  AL::deleteSource(source);
  if (buffer != -1) AL::deleteBuffer(buffer);
}

// Sound::pause and Sound::stop clear playing themselves, so a STOPPED source with playing still
// set has run out on its own.
void ALSound::internal_update() {
  if (owner->get_playing() && AL::getSourcei(source, AL::SOURCE_STATE) == AL::STOPPED)
    owner->onended();
}

void ALSound::update_info(const rt::Value& info) {
  source = AL::genSource();
  ALHelper::default_source_setup(source);
  buffer = AL::genBuffer();
  format = ALHelper::determine_format(info);
  // When the upload reports no bytes, the buffer is left unattached.
  if (ALHelper::upload(buffer, format, rt::get(rt::get(info, "data"), "samples"),
                       ALHelper::data_int(info, "rate"),
                       ALHelper::data_int(info, "length_pcm")) > 0)
    AL::sourcei(source, AL::BUFFER, buffer);
}

int ALSound::get_position_bytes() {
  return static_cast<int>(AL::getSourcef(source, AL::SAMPLE_OFFSET));
}

double ALSound::get_position() {
  return AL::getSourcef(source, AL::SEC_OFFSET);
}

double ALSound::set_pan(double p) {
  // Trace: p = -1 gives x = cos(-2·half_pi), near -1, and z = sin(0) = 0. p = 1 gives x = cos(0) =
  // 1 and z near 0. p = 0 gives x near 0 and z near 1.
  AL::source3f(source, AL::POSITION, std::cos((p - 1) * half_pi), 0, std::sin((p + 1) * half_pi));
  return p;
}

double ALSound::set_pitch(double v) {
  AL::sourcef(source, AL::PITCH, v);
  return v;
}

double ALSound::set_volume(double v) {
  AL::sourcef(source, AL::GAIN, v);
  return v;
}

bool ALSound::set_looping(bool b) {
  AL::sourcei(source, AL::LOOPING, b ? AL::TRUE : AL::FALSE);
  return b;
}

int ALSound::set_position_bytes(int n) {
  AL::sourcef(source, AL::SAMPLE_OFFSET, n);
  return n;
}

double ALSound::set_position(double s) {
  AL::sourcef(source, AL::SEC_OFFSET, s);
  return s;
}

}  // namespace zerv::modules::openal::sound
