/*
 * Wraps each ALC function as a static call that hands its untyped arguments to the matching
 * entry-point slot. Results come back as opaque handles, or converted through ALValues into a
 * bool, int, text or int list. The constant checks stop the build if any value drifts from the
 * OpenAL header. The slot definitions below and the header's declarations both expand the same
 * ZERV_ALC_NATIVES list, so a native added to that list is declared and defined together.
 */
#include "platform/audio/openal/ALC.h"

#include <AL/alc.h>

#include "platform/audio/openal/ALValues.h"

namespace zerv::modules::openal {

// The constants are the published header's values.
static_assert(ALC::FALSE == ALC_FALSE && ALC::TRUE == ALC_TRUE);
static_assert(ALC::FREQUENCY == ALC_FREQUENCY && ALC::REFRESH == ALC_REFRESH &&
              ALC::SYNC == ALC_SYNC && ALC::MONO_SOURCES == ALC_MONO_SOURCES &&
              ALC::STEREO_SOURCES == ALC_STEREO_SOURCES);
static_assert(ALC::NO_ERROR == ALC_NO_ERROR && ALC::INVALID_DEVICE == ALC_INVALID_DEVICE &&
              ALC::INVALID_CONTEXT == ALC_INVALID_CONTEXT &&
              ALC::INVALID_ENUM == ALC_INVALID_ENUM && ALC::INVALID_VALUE == ALC_INVALID_VALUE &&
              ALC::OUT_OF_MEMORY == ALC_OUT_OF_MEMORY);
static_assert(ALC::ATTRIBUTES_SIZE == ALC_ATTRIBUTES_SIZE &&
              ALC::ALL_ATTRIBUTES == ALC_ALL_ATTRIBUTES &&
              ALC::DEFAULT_DEVICE_SPECIFIER == ALC_DEFAULT_DEVICE_SPECIFIER &&
              ALC::DEVICE_SPECIFIER == ALC_DEVICE_SPECIFIER && ALC::EXTENSIONS == ALC_EXTENSIONS);
static_assert(ALC::ENUMERATE_ALL_EXT == ALC_ENUMERATE_ALL_EXT &&
              ALC::DEFAULT_ALL_DEVICES_SPECIFIER == ALC_DEFAULT_ALL_DEVICES_SPECIFIER &&
              ALC::ALL_DEVICES_SPECIFIER == ALC_ALL_DEVICES_SPECIFIER);

// Each (name, count) pair defines one static slot. For example, X(alcGetString, 2) becomes
// ALC::alzt_alcGetString{"zerv", "alzt_alcGetString", 2}. The count equals the number of arguments
// the wrapper below passes to that slot.
#define ZERV_ALC_SLOT(name, count) api::EntryPoint ALC::alzt_##name{"zerv", "alzt_" #name, count};
ZERV_ALC_NATIVES(ZERV_ALC_SLOT)
#undef ZERV_ALC_SLOT

const std::string ALC::INVALID_DEVICE_MEANING =
    "ALC.INVALID_DEVICE: Invalid device (or no device?)";
const std::string ALC::INVALID_CONTEXT_MEANING =
    "ALC.INVALID_CONTEXT: Invalid context (or no context?)";
const std::string ALC::INVALID_ENUM_MEANING = "ALC.INVALID_ENUM: Invalid enum value";
const std::string ALC::INVALID_VALUE_MEANING = "ALC.INVALID_VALUE: Invalid param value";
const std::string ALC::OUT_OF_MEMORY_MEANING = "ALC.OUT_OF_MEMORY: OpenAL has run out of memory";
const std::string ALC::NO_ERROR_MEANING = "ALC.NO_ERROR: No Error";

// The device handle goes through unread, and the result is a context handle, or null when none was
// made.
rt::Value ALC::createContext(const rt::Value& device, const rt::Value& attributes) {
  return alzt_alcCreateContext(device, attributes);
}
bool ALC::makeContextCurrent(const rt::Value& context) {
  // A null or non-number result converts to false, so only a nonzero number or true reports
  // success.
  return ALValues::to_bool(alzt_alcMakeContextCurrent(context));
}
void ALC::processContext(const rt::Value& context) {
  alzt_alcProcessContext(context);
}
void ALC::suspendContext(const rt::Value& context) {
  alzt_alcSuspendContext(context);
}
void ALC::destroyContext(const rt::Value& context) {
  alzt_alcDestroyContext(context);
}
rt::Value ALC::getCurrentContext() {
  return alzt_alcGetCurrentContext();
}
rt::Value ALC::getContextsDevice(const rt::Value& context) {
  return alzt_alcGetContextsDevice(context);
}
rt::Value ALC::openDevice(const rt::Value& name) {
  return alzt_alcOpenDevice(name);
}
bool ALC::closeDevice(const rt::Value& device) {
  return ALValues::to_bool(alzt_alcCloseDevice(device));
}
// A result that is not a number converts to 0, which equals NO_ERROR.
int ALC::getError(const rt::Value& device) {
  return ALValues::to_int(alzt_alcGetError(device));
}
// A result that is not a string gives the empty text.
std::string ALC::getString(const rt::Value& device, int param) {
  return ALValues::to_text(alzt_alcGetString(device, param));
}
// The result may be a generic array or an Int32 or Float32 typed array. Any other kind gives an
// empty vector, so the vector's length need not equal size.
std::vector<int> ALC::getIntegerv(const rt::Value& device, int param, int size) {
  return ALValues::to_ints(alzt_alcGetIntegerv(device, param, size));
}

// The codes are tested in order. Any code not listed, such as NO_ERROR or an unknown value, falls
// through to the no-error text. For example, 0xA003 returns the INVALID_ENUM text.
std::string ALC::getErrorMeaning(int code) {
  if (code == INVALID_DEVICE) return INVALID_DEVICE_MEANING;
  if (code == INVALID_CONTEXT) return INVALID_CONTEXT_MEANING;
  if (code == INVALID_ENUM) return INVALID_ENUM_MEANING;
  if (code == INVALID_VALUE) return INVALID_VALUE_MEANING;
  if (code == OUT_OF_MEMORY) return OUT_OF_MEMORY_MEANING;
  return NO_ERROR_MEANING;
}

}  // namespace zerv::modules::openal
