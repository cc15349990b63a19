/*
 * Implements the OpenAL wrapper: it checks at compile time that the class's literal constants
 * match AL/al.h, defines one EntryPoint slot per native from the shared list, fills in the error
 * texts, and writes every method as one call to its slot. Arguments go to the native unchanged,
 * except vectors, which ALValues packs into int or float arrays, and view data, which is split
 * into its buffer, offset and length. Results come back through the ALValues to_ conversions into
 * the int, double, bool, string and vector types the header declares.
 */
#include "platform/audio/openal/AL.h"

#include <AL/al.h>

#include "platform/audio/openal/ALValues.h"

namespace zerv::modules::openal {

// The constants are the published header's values.
static_assert(AL::NONE == AL_NONE);
// Each assert compares a literal from AL.h with the OpenAL macro of the same name; any mismatch
// stops the build.
static_assert(AL::FALSE == AL_FALSE);
static_assert(AL::TRUE == AL_TRUE);
static_assert(AL::SOURCE_RELATIVE == AL_SOURCE_RELATIVE);
static_assert(AL::CONE_INNER_ANGLE == AL_CONE_INNER_ANGLE);
static_assert(AL::CONE_OUTER_ANGLE == AL_CONE_OUTER_ANGLE);
static_assert(AL::PITCH == AL_PITCH);
static_assert(AL::POSITION == AL_POSITION);
static_assert(AL::DIRECTION == AL_DIRECTION);
static_assert(AL::VELOCITY == AL_VELOCITY);
static_assert(AL::LOOPING == AL_LOOPING);
static_assert(AL::BUFFER == AL_BUFFER);
static_assert(AL::GAIN == AL_GAIN);
static_assert(AL::MIN_GAIN == AL_MIN_GAIN);
static_assert(AL::MAX_GAIN == AL_MAX_GAIN);
static_assert(AL::ORIENTATION == AL_ORIENTATION);
static_assert(AL::SOURCE_STATE == AL_SOURCE_STATE);
// The source state values are asserted too, since callers compare getSourcei results against them
// directly.
static_assert(AL::INITIAL == AL_INITIAL);
static_assert(AL::PLAYING == AL_PLAYING);
static_assert(AL::PAUSED == AL_PAUSED);
static_assert(AL::STOPPED == AL_STOPPED);
static_assert(AL::BUFFERS_QUEUED == AL_BUFFERS_QUEUED);
static_assert(AL::BUFFERS_PROCESSED == AL_BUFFERS_PROCESSED);
static_assert(AL::REFERENCE_DISTANCE == AL_REFERENCE_DISTANCE);
static_assert(AL::ROLLOFF_FACTOR == AL_ROLLOFF_FACTOR);
static_assert(AL::CONE_OUTER_GAIN == AL_CONE_OUTER_GAIN);
static_assert(AL::MAX_DISTANCE == AL_MAX_DISTANCE);
static_assert(AL::SEC_OFFSET == AL_SEC_OFFSET);
static_assert(AL::SAMPLE_OFFSET == AL_SAMPLE_OFFSET);
static_assert(AL::BYTE_OFFSET == AL_BYTE_OFFSET);
static_assert(AL::SOURCE_TYPE == AL_SOURCE_TYPE);
static_assert(AL::STATIC == AL_STATIC);
static_assert(AL::STREAMING == AL_STREAMING);
static_assert(AL::UNDETERMINED == AL_UNDETERMINED);
// A wrong format number passed to bufferData would upload sample data under the wrong layout or be
// rejected, so these asserts guard every upload.
static_assert(AL::FORMAT_MONO8 == AL_FORMAT_MONO8);
static_assert(AL::FORMAT_MONO16 == AL_FORMAT_MONO16);
static_assert(AL::FORMAT_STEREO8 == AL_FORMAT_STEREO8);
static_assert(AL::FORMAT_STEREO16 == AL_FORMAT_STEREO16);
static_assert(AL::FREQUENCY == AL_FREQUENCY);
static_assert(AL::BITS == AL_BITS);
static_assert(AL::CHANNELS == AL_CHANNELS);
static_assert(AL::SIZE == AL_SIZE);
// NO_ERROR is checked as well, because getErrorMeaning falls back to its text.
static_assert(AL::NO_ERROR == AL_NO_ERROR);
static_assert(AL::INVALID_NAME == AL_INVALID_NAME);
static_assert(AL::INVALID_ENUM == AL_INVALID_ENUM);
static_assert(AL::INVALID_VALUE == AL_INVALID_VALUE);
static_assert(AL::INVALID_OPERATION == AL_INVALID_OPERATION);
static_assert(AL::OUT_OF_MEMORY == AL_OUT_OF_MEMORY);
static_assert(AL::VENDOR == AL_VENDOR);
static_assert(AL::VERSION == AL_VERSION);
static_assert(AL::RENDERER == AL_RENDERER);
static_assert(AL::EXTENSIONS == AL_EXTENSIONS);
static_assert(AL::DOPPLER_FACTOR == AL_DOPPLER_FACTOR);
static_assert(AL::SPEED_OF_SOUND == AL_SPEED_OF_SOUND);
static_assert(AL::DOPPLER_VELOCITY == AL_DOPPLER_VELOCITY);
static_assert(AL::DISTANCE_MODEL == AL_DISTANCE_MODEL);
static_assert(AL::INVERSE_DISTANCE == AL_INVERSE_DISTANCE);
static_assert(AL::INVERSE_DISTANCE_CLAMPED == AL_INVERSE_DISTANCE_CLAMPED);
static_assert(AL::LINEAR_DISTANCE == AL_LINEAR_DISTANCE);
static_assert(AL::LINEAR_DISTANCE_CLAMPED == AL_LINEAR_DISTANCE_CLAMPED);
static_assert(AL::EXPONENT_DISTANCE == AL_EXPONENT_DISTANCE);
static_assert(AL::EXPONENT_DISTANCE_CLAMPED == AL_EXPONENT_DISTANCE_CLAMPED);

// Defines one slot per list entry; for example X(Enable, 1) becomes api::EntryPoint
// AL::alzt_Enable{"zerv", "alzt_Enable", 1}; with the name stringized after the alzt_ prefix.
#define ZERV_AL_SLOT(name, count) api::EntryPoint AL::alzt_##name{"zerv", "alzt_" #name, count};
ZERV_AL_NATIVES(ZERV_AL_SLOT)
#undef ZERV_AL_SLOT

const std::string AL::INVALID_NAME_MEANING = "AL.INVALID_NAME: Invalid parameter name";
const std::string AL::INVALID_ENUM_MEANING = "AL.INVALID_ENUM: Invalid enum value";
const std::string AL::INVALID_VALUE_MEANING = "AL.INVALID_VALUE: Invalid parameter value";
const std::string AL::INVALID_OPERATION_MEANING = "AL.INVALID_OPERATION: Illegal operation or call";
const std::string AL::OUT_OF_MEMORY_MEANING = "AL.OUT_OF_MEMORY: OpenAL has run out of memory";
const std::string AL::NO_ERROR_MEANING = "AL.NO_ERROR: No Error";

namespace {
using V = ALValues;
using rt::Value;
}  // namespace

// Context setters forward the double or int straight to the native; nothing is returned, so a
// rejected value shows only through getError.
void AL::dopplerFactor(double value) {
  alzt_DopplerFactor(value);
}
void AL::dopplerVelocity(double value) {
  alzt_DopplerVelocity(value);
}
void AL::speedOfSound(double value) {
  alzt_SpeedOfSound(value);
}
void AL::distanceModel(int model) {
  alzt_DistanceModel(model);
}
// The capability is passed on unchecked; isEnabled reads it back.
void AL::enable(int capability) {
  alzt_Enable(capability);
}
void AL::disable(int capability) {
  alzt_Disable(capability);
}
bool AL::isEnabled(int capability) {
  return V::to_bool(alzt_IsEnabled(capability));
}

// The result becomes a std::string through to_text; the params meant for it are VENDOR, VERSION,
// RENDERER and EXTENSIONS.
std::string AL::getString(int param) {
  return V::to_text(alzt_GetString(param));
}
// The vector getters pass param and count on and convert the returned array; the header defaults
// count to 1.
AL::Bools AL::getBooleanv(int param, int count) {
  return V::to_bools(alzt_GetBooleanv(param, count));
}
AL::Ints AL::getIntegerv(int param, int count) {
  return V::to_ints(alzt_GetIntegerv(param, count));
}
AL::Numbers AL::getFloatv(int param, int count) {
  return V::to_numbers(alzt_GetFloatv(param, count));
}
AL::Numbers AL::getDoublev(int param, int count) {
  return V::to_numbers(alzt_GetDoublev(param, count));
}
// Single-value getters convert one result with to_bool, to_int or to_number, so getFloat and
// getDouble both give a double.
bool AL::getBoolean(int param) {
  return V::to_bool(alzt_GetBoolean(param));
}
int AL::getInteger(int param) {
  return V::to_int(alzt_GetInteger(param));
}
double AL::getFloat(int param) {
  return V::to_number(alzt_GetFloat(param));
}
double AL::getDouble(int param) {
  return V::to_number(alzt_GetDouble(param));
}
// Returns the code as an int, to compare with NO_ERROR or hand to getErrorMeaning.
int AL::getError() {
  return V::to_int(alzt_GetError());
}
// The extension name goes to the native as the same std::string.
bool AL::isExtensionPresent(const std::string& name) {
  return V::to_bool(alzt_IsExtensionPresent(name));
}
// Returns an empty Value without calling alzt_GetProcAddress, though that slot is still defined by
// the native list.
rt::Value AL::getProcAddress(const std::string&) {
  return Value();
}
int AL::getEnumValue(const std::string& name) {
  return V::to_int(alzt_GetEnumValue(name));
}

// Listener setters pass param and values straight through; the 3f and 3i forms take three separate
// values rather than a vector.
void AL::listenerf(int param, double value) {
  alzt_Listenerf(param, value);
}
void AL::listener3f(int param, double v1, double v2, double v3) {
  alzt_Listener3f(param, v1, v2, v3);
}
// Only param and the packed array go to the native; no count is sent with it.
void AL::listenerfv(int param, const Numbers& values) {
  alzt_Listenerfv(param, V::float_array(values));
}
void AL::listeneri(int param, int value) {
  alzt_Listeneri(param, value);
}
void AL::listener3i(int param, int v1, int v2, int v3) {
  alzt_Listener3i(param, v1, v2, v3);
}
void AL::listeneriv(int param, const Ints& values) {
  alzt_Listeneriv(param, V::int_array(values));
}
// Listener getters mirror the setters: the 3f and 3i forms return vectors built from the native
// result, and the fv and iv forms take the count to ask for.
double AL::getListenerf(int param) {
  return V::to_number(alzt_GetListenerf(param));
}
AL::Numbers AL::getListener3f(int param) {
  return V::to_numbers(alzt_GetListener3f(param));
}
AL::Numbers AL::getListenerfv(int param, int count) {
  return V::to_numbers(alzt_GetListenerfv(param, count));
}
int AL::getListeneri(int param) {
  return V::to_int(alzt_GetListeneri(param));
}
AL::Ints AL::getListener3i(int param) {
  return V::to_ints(alzt_GetListener3i(param));
}
AL::Ints AL::getListeneriv(int param, int count) {
  return V::to_ints(alzt_GetListeneriv(param, count));
}

// Returns the new source names as a vector of ints.
AL::Ints AL::genSources(int n) {
  return V::to_ints(alzt_GenSources(n));
}
// The count is the vector's size cast to int, so it matches the names sent; an empty vector sends
// 0.
void AL::deleteSources(const Ints& sources) {
  alzt_DeleteSources(static_cast<int>(sources.size()), V::int_array(sources));
}
bool AL::isSource(int source) {
  return V::to_bool(alzt_IsSource(source));
}
// Source setters forward source, param and value unchanged; a bad source name or param is left for
// OpenAL to report through getError.
void AL::sourcef(int source, int param, double value) {
  alzt_Sourcef(source, param, value);
}
void AL::source3f(int source, int param, double v1, double v2, double v3) {
  alzt_Source3f(source, param, v1, v2, v3);
}
// As with listenerfv, the fv and iv forms send only the packed array after source and param.
void AL::sourcefv(int source, int param, const Numbers& values) {
  alzt_Sourcefv(source, param, V::float_array(values));
}
void AL::sourcei(int source, int param, int value) {
  alzt_Sourcei(source, param, value);
}
void AL::source3i(int source, int param, int v1, int v2, int v3) {
  alzt_Source3i(source, param, v1, v2, v3);
}
void AL::sourceiv(int source, int param, const Ints& values) {
  alzt_Sourceiv(source, param, V::int_array(values));
}
// Source getters mirror the listener getters, with the source name first.
double AL::getSourcef(int source, int param) {
  return V::to_number(alzt_GetSourcef(source, param));
}
AL::Numbers AL::getSource3f(int source, int param) {
  return V::to_numbers(alzt_GetSource3f(source, param));
}
AL::Numbers AL::getSourcefv(int source, int param, int count) {
  return V::to_numbers(alzt_GetSourcefv(source, param, count));
}
int AL::getSourcei(int source, int param) {
  return V::to_int(alzt_GetSourcei(source, param));
}
AL::Ints AL::getSource3i(int source, int param) {
  return V::to_ints(alzt_GetSource3i(source, param));
}
AL::Ints AL::getSourceiv(int source, int param, int count) {
  return V::to_ints(alzt_GetSourceiv(source, param, count));
}

// Each batch call sends the vector's size as the count together with the packed names, so all
// listed sources change in one native call.
void AL::sourcePlayv(const Ints& s) {
  alzt_SourcePlayv(static_cast<int>(s.size()), V::int_array(s));
}
void AL::sourceStopv(const Ints& s) {
  alzt_SourceStopv(static_cast<int>(s.size()), V::int_array(s));
}
void AL::sourceRewindv(const Ints& s) {
  alzt_SourceRewindv(static_cast<int>(s.size()), V::int_array(s));
}
void AL::sourcePausev(const Ints& s) {
  alzt_SourcePausev(static_cast<int>(s.size()), V::int_array(s));
}
// The single-source forms call their own natives rather than the batch ones.
void AL::sourcePlay(int source) {
  alzt_SourcePlay(source);
}
void AL::sourceStop(int source) {
  alzt_SourceStop(source);
}
void AL::sourceRewind(int source) {
  alzt_SourceRewind(source);
}
void AL::sourcePause(int source) {
  alzt_SourcePause(source);
}

// n and the packed buffers are sent separately; nothing here ties n to buffers.size().
void AL::sourceQueueBuffers(int source, int n, const Ints& buffers) {
  alzt_SourceQueueBuffers(source, n, V::int_array(buffers));
}
// Returns the names the native gives back, converted to ints.
AL::Ints AL::sourceUnqueueBuffers(int source, int n) {
  return V::to_ints(alzt_SourceUnqueueBuffers(source, n));
}

AL::Ints AL::genBuffers(int n) {
  return V::to_ints(alzt_GenBuffers(n));
}
// Deleted in one call with the vector's size as the count.
void AL::deleteBuffers(const Ints& buffers) {
  alzt_DeleteBuffers(static_cast<int>(buffers.size()), V::int_array(buffers));
}
bool AL::isBuffer(int buffer) {
  return V::to_bool(alzt_IsBuffer(buffer));
}
// Sends the view's underlying buffer with its byteOffset and byteLength, so only the view's window
// is uploaded; for example, a 256-byte view at offset 1024 sends bytes 1024 to 1279 of that
// buffer.
void AL::bufferData(int buffer, int format, const api::buffers::ArrayBufferView& data,
                    int frequency) {
  alzt_BufferData(buffer, format, data.buffer, data.byteOffset, data.byteLength, frequency);
}
void AL::bufferf(int buffer, int param, double value) {
  alzt_Bufferf(buffer, param, value);
}
void AL::buffer3f(int buffer, int param, double v1, double v2, double v3) {
  alzt_Buffer3f(buffer, param, v1, v2, v3);
}
// The buffer setters and getters follow the source ones, with a buffer name first.
void AL::bufferfv(int buffer, int param, const Numbers& values) {
  alzt_Bufferfv(buffer, param, V::float_array(values));
}
void AL::bufferi(int buffer, int param, int value) {
  alzt_Bufferi(buffer, param, value);
}
void AL::buffer3i(int buffer, int param, int v1, int v2, int v3) {
  alzt_Buffer3i(buffer, param, v1, v2, v3);
}
void AL::bufferiv(int buffer, int param, const Ints& values) {
  alzt_Bufferiv(buffer, param, V::int_array(values));
}
double AL::getBufferf(int buffer, int param) {
  return V::to_number(alzt_GetBufferf(buffer, param));
}
AL::Numbers AL::getBuffer3f(int buffer, int param) {
  return V::to_numbers(alzt_GetBuffer3f(buffer, param));
}
AL::Numbers AL::getBufferfv(int buffer, int param, int count) {
  return V::to_numbers(alzt_GetBufferfv(buffer, param, count));
}
int AL::getBufferi(int buffer, int param) {
  return V::to_int(alzt_GetBufferi(buffer, param));
}
AL::Ints AL::getBuffer3i(int buffer, int param) {
  return V::to_ints(alzt_GetBuffer3i(buffer, param));
}
AL::Ints AL::getBufferiv(int buffer, int param, int count) {
  return V::to_ints(alzt_GetBufferiv(buffer, param, count));
}

// Generates one source through its own native and converts the result to int.
int AL::genSource() {
  return V::to_int(alzt_GenSource());
}
void AL::deleteSource(int source) {
  alzt_DeleteSource(source);
}
int AL::genBuffer() {
  return V::to_int(alzt_GenBuffer());
}
void AL::deleteBuffer(int buffer) {
  alzt_DeleteBuffer(buffer);
}
// Builds a one-element array from {buffer} and queues it with a count of 1.
void AL::sourceQueueBuffer(int source, int buffer) {
  alzt_SourceQueueBuffers(source, 1, V::int_array({buffer}));
}
// Asks for one buffer; an empty result becomes 0, which OpenAL never uses as a buffer name, so
// callers can test for it.
int AL::sourceUnqueueBuffer(int source) {
  Ints taken = V::to_ints(alzt_SourceUnqueueBuffers(source, 1));
  return taken.empty() ? 0 : taken[0];
}

// Checks the five error codes one by one; they are distinct, so the order does not change the
// result.
std::string AL::getErrorMeaning(int code) {
  if (code == INVALID_NAME) return INVALID_NAME_MEANING;
  if (code == INVALID_ENUM) return INVALID_ENUM_MEANING;
  if (code == INVALID_VALUE) return INVALID_VALUE_MEANING;
  if (code == INVALID_OPERATION) return INVALID_OPERATION_MEANING;
  if (code == OUT_OF_MEMORY) return OUT_OF_MEMORY_MEANING;
  // Every code not matched above, NO_ERROR and unknown values alike, gets the no-error text.
  return NO_ERROR_MEANING;
}

}  // namespace zerv::modules::openal
