/*
 * Gives the rest of the platform OpenAL's names and calls without including AL/al.h: every
 * constant is a plain int literal, and every call takes and returns ints, doubles, bools, strings
 * or vectors of them. The ZERV_AL_NATIVES list drives both ends: expanded here it declares one
 * static EntryPoint per native, and AL.cpp expands it again to define each slot and writes every
 * method as a forward to one slot. Sources and buffers are plain int names and this class keeps no
 * record of them; isSource and isBuffer ask the native side.
 */
#pragma once
// The OpenAL 1.1 interface of the platform layer, as statics only: the constants, one call per
// OpenAL function, the texts of the error codes, and one entry-point slot per native
// ("alzt_" + the function's name without "al"). The audio module and its sounds reach OpenAL
// only through here. Nothing is checked and OpenAL's error state is never read on the
// caller's behalf: callers ask getError and turn a code into text with getErrorMeaning.
#include <string>
#include <vector>

#include "platform/EntryPoint.h"
#include "platform/api/buffers/ArrayBufferView.h"
#include "runtime/Value.h"

// Every AL native: its name after "alzt_" and its argument count (-1: one array of values).
#define ZERV_AL_NATIVES(X)                                                                         \
  X(DopplerFactor, 1)                                                                              \
  X(DopplerVelocity, 1)                                                                            \
  X(SpeedOfSound, 1)                                                                               \
  X(DistanceModel, 1) X(Enable, 1) X(Disable, 1) X(IsEnabled, 1) X(GetString, 1) X(                \
      GetBooleanv, 2) X(GetIntegerv, 2) X(GetFloatv, 2) X(GetDoublev, 2) X(GetBoolean, 1)          \
      X(GetInteger, 1) X(GetFloat, 1) X(GetDouble, 1) X(GetError, 0) X(IsExtensionPresent, 1) X(   \
          GetProcAddress, 1) X(GetEnumValue, 1) X(Listenerf, 2) X(Listener3f, 4) X(Listenerfv, 2)  \
          X(Listeneri, 2) X(Listener3i, 4) X(Listeneriv, 2) X(GetListenerf, 1) X(GetListener3f, 1) \
              X(GetListenerfv, 2) X(GetListeneri, 1) X(GetListener3i, 1) X(GetListeneriv, 2)       \
                  X(GenSources, 1) X(DeleteSources, 2) X(IsSource, 1) X(Sourcef, 3) X(Source3f, 5) \
                      X(Sourcefv, 3) X(Sourcei, 3) X(Source3i, 5) X(Sourceiv, 3) X(GetSourcef, 2)  \
                          X(GetSource3f, 2) X(GetSourcefv, 3) X(GetSourcei, 2) X(GetSource3i, 2)   \
                              X(GetSourceiv, 3) X(SourcePlayv, 2) X(SourceStopv, 2)                \
                                  X(SourceRewindv, 2) X(SourcePausev, 2) X(SourcePlay, 1)          \
                                      X(SourceStop, 1) X(SourceRewind, 1) X(SourcePause, 1)        \
                                          X(SourceQueueBuffers, 3) X(SourceUnqueueBuffers, 2) X(   \
                                              GenBuffers, 1) X(DeleteBuffers, 2) X(IsBuffer, 1)    \
                                              X(BufferData, -1) X(Bufferf, 3) X(Buffer3f, 5)       \
                                                  X(Bufferfv, 3) X(Bufferi, 3) X(Buffer3i, 5)      \
                                                      X(Bufferiv, 3) X(GetBufferf, 2)              \
                                                          X(GetBuffer3f, 2) X(GetBufferfv, 3) X(   \
                                                              GetBufferi, 2) X(GetBuffer3i, 2)     \
                                                              X(GetBufferiv, 3) X(GenSource, 0)    \
                                                                  X(DeleteSource, 1)               \
                                                                      X(GenBuffer, 0)              \
                                                                          X(DeleteBuffer, 1)

namespace zerv::modules::openal {

// Every member is static, so no instance is ever needed and each call goes straight to a native
// slot.
class AL {
 public:
  // NONE, FALSE and NO_ERROR all equal 0, so a zero result means whichever of them fits the query
  // that was made.
  static constexpr int NONE = 0;
  static constexpr int FALSE = 0;
  static constexpr int TRUE = 1;
  // Every literal from here on is matched to AL/al.h by a static_assert in AL.cpp, so a mistyped
  // value stops the build instead of sending a wrong enum to OpenAL.
  static constexpr int SOURCE_RELATIVE = 0x202;
  static constexpr int CONE_INNER_ANGLE = 0x1001;
  static constexpr int CONE_OUTER_ANGLE = 0x1002;
  static constexpr int PITCH = 0x1003;
  static constexpr int POSITION = 0x1004;
  static constexpr int DIRECTION = 0x1005;
  static constexpr int VELOCITY = 0x1006;
  static constexpr int LOOPING = 0x1007;
  static constexpr int BUFFER = 0x1009;
  static constexpr int GAIN = 0x100A;
  static constexpr int MIN_GAIN = 0x100D;
  static constexpr int MAX_GAIN = 0x100E;
  static constexpr int ORIENTATION = 0x100F;
  // SOURCE_STATE is read with getSourcei, and the answer is one of INITIAL, PLAYING, PAUSED or
  // STOPPED.
  static constexpr int SOURCE_STATE = 0x1010;
  static constexpr int INITIAL = 0x1011;
  static constexpr int PLAYING = 0x1012;
  static constexpr int PAUSED = 0x1013;
  static constexpr int STOPPED = 0x1014;
  // Both are getSourcei queries; the processed count says how many buffers sourceUnqueueBuffers
  // can take off the source.
  static constexpr int BUFFERS_QUEUED = 0x1015;
  static constexpr int BUFFERS_PROCESSED = 0x1016;
  static constexpr int REFERENCE_DISTANCE = 0x1020;
  static constexpr int ROLLOFF_FACTOR = 0x1021;
  static constexpr int CONE_OUTER_GAIN = 0x1022;
  static constexpr int MAX_DISTANCE = 0x1023;
  // The three offset queries give a source's play position in seconds, sample frames or bytes.
  static constexpr int SEC_OFFSET = 0x1024;
  static constexpr int SAMPLE_OFFSET = 0x1025;
  static constexpr int BYTE_OFFSET = 0x1026;
  // SOURCE_TYPE answers STATIC when a buffer is attached through BUFFER, STREAMING when buffers
  // are queued, and UNDETERMINED otherwise.
  static constexpr int SOURCE_TYPE = 0x1027;
  static constexpr int STATIC = 0x1028;
  static constexpr int STREAMING = 0x1029;
  static constexpr int UNDETERMINED = 0x1030;
  // Values for bufferData's format argument, by channel count and by 8-bit or 16-bit samples.
  static constexpr int FORMAT_MONO8 = 0x1100;
  static constexpr int FORMAT_MONO16 = 0x1101;
  static constexpr int FORMAT_STEREO8 = 0x1102;
  static constexpr int FORMAT_STEREO16 = 0x1103;
  // Buffer properties read back with getBufferi after bufferData.
  static constexpr int FREQUENCY = 0x2001;
  static constexpr int BITS = 0x2002;
  static constexpr int CHANNELS = 0x2003;
  static constexpr int SIZE = 0x2004;
  static constexpr int NO_ERROR = 0;
  static constexpr int INVALID_NAME = 0xA001;
  static constexpr int INVALID_ENUM = 0xA002;
  static constexpr int INVALID_VALUE = 0xA003;
  static constexpr int INVALID_OPERATION = 0xA004;
  static constexpr int OUT_OF_MEMORY = 0xA005;
  static constexpr int VENDOR = 0xB001;
  static constexpr int VERSION = 0xB002;
  static constexpr int RENDERER = 0xB003;
  static constexpr int EXTENSIONS = 0xB004;
  static constexpr int DOPPLER_FACTOR = 0xC000;
  static constexpr int SPEED_OF_SOUND = 0xC003;
  static constexpr int DOPPLER_VELOCITY = 0xC001;
  // Values for distanceModel; DISTANCE_MODEL is the getInteger query that reads the current model
  // back.
  static constexpr int DISTANCE_MODEL = 0xD000;
  static constexpr int INVERSE_DISTANCE = 0xD001;
  static constexpr int INVERSE_DISTANCE_CLAMPED = 0xD002;
  static constexpr int LINEAR_DISTANCE = 0xD003;
  static constexpr int LINEAR_DISTANCE_CLAMPED = 0xD004;
  static constexpr int EXPONENT_DISTANCE = 0xD005;
  static constexpr int EXPONENT_DISTANCE_CLAMPED = 0xD006;

  using Ints = std::vector<int>;
  using Numbers = std::vector<double>;
  using Bools = std::vector<bool>;

  // Context state.
  static void dopplerFactor(double value);
  static void dopplerVelocity(double value);
  static void speedOfSound(double value);
  static void distanceModel(int model);
  static void enable(int capability);
  static void disable(int capability);
  // Gives a C++ bool converted from the native answer.
  static bool isEnabled(int capability);

  // State queries; a vector query's count defaults to 1.
  static std::string getString(int param);
  // Bools is std::vector<bool>, so its elements come back as proxies rather than addressable
  // bools.
  static Bools getBooleanv(int param, int count = 1);
  static Ints getIntegerv(int param, int count = 1);
  static Numbers getFloatv(int param, int count = 1);
  static Numbers getDoublev(int param, int count = 1);
  static bool getBoolean(int param);
  static int getInteger(int param);
  static double getFloat(int param);
  static double getDouble(int param);
  // OpenAL clears its error when it is read, so one check after a group of calls reports only the
  // first failure since the previous check.
  static int getError();
  static bool isExtensionPresent(const std::string& name);
  // Always null; nothing is called.
  static rt::Value getProcAddress(const std::string& name);
  // Looks an enum up by its OpenAL name, such as "AL_PITCH"; the result can be compared with the
  // constants above.
  static int getEnumValue(const std::string& name);

  // Listener.
  static void listenerf(int param, double value);
  static void listener3f(int param, double v1, double v2, double v3);
  // No count is sent for the vector forms; the native gets only the array built from the vector.
  static void listenerfv(int param, const Numbers& values);
  static void listeneri(int param, int value);
  static void listener3i(int param, int v1, int v2, int v3);
  static void listeneriv(int param, const Ints& values);
  static double getListenerf(int param);
  static Numbers getListener3f(int param);
  // count is how many values to ask for; nothing here checks it against the param.
  static Numbers getListenerfv(int param, int count = 1);
  static int getListeneri(int param);
  static Ints getListener3i(int param);
  static Ints getListeneriv(int param, int count = 1);

  // Sources.
  static Ints genSources(int n);
  // Deletes every listed name in one native call, with the vector's size as the count.
  static void deleteSources(const Ints& sources);
  // Asks the native side, since this class keeps no record of the names it generated.
  static bool isSource(int source);
  static void sourcef(int source, int param, double value);
  static void source3f(int source, int param, double v1, double v2, double v3);
  static void sourcefv(int source, int param, const Numbers& values);
  // Attaching a buffer to a source is sourcei with BUFFER; a value of 0 detaches it.
  static void sourcei(int source, int param, int value);
  static void source3i(int source, int param, int v1, int v2, int v3);
  static void sourceiv(int source, int param, const Ints& values);
  static double getSourcef(int source, int param);
  static Numbers getSource3f(int source, int param);
  static Numbers getSourcefv(int source, int param, int count = 1);
  static int getSourcei(int source, int param);
  static Ints getSource3i(int source, int param);
  static Ints getSourceiv(int source, int param, int count = 1);

  // Playback.
  static void sourcePlayv(const Ints& sources);
  // The vector forms act on all listed sources at once, with the count taken from the vector's
  // size.
  static void sourceStopv(const Ints& sources);
  static void sourceRewindv(const Ints& sources);
  static void sourcePausev(const Ints& sources);
  // Playing a source that is already playing restarts it; pausing keeps its offset for the next
  // sourcePlay.
  static void sourcePlay(int source);
  static void sourceStop(int source);
  static void sourceRewind(int source);
  static void sourcePause(int source);

  // Queueing.
  static void sourceQueueBuffers(int source, int n, const Ints& buffers);
  // Returns the names taken off; asking for more than BUFFERS_PROCESSED reports is an OpenAL
  // error.
  static Ints sourceUnqueueBuffers(int source, int n);

  // Buffers. bufferData uploads the view's own bytes: byteLength bytes from byteOffset of its
  // buffer.
  static Ints genBuffers(int n);
  // A buffer still attached to or queued on a source is not deleted and leaves an error instead.
  static void deleteBuffers(const Ints& buffers);
  static bool isBuffer(int buffer);
  // format is one of the FORMAT_ constants and frequency the sample rate in hertz.
  static void bufferData(int buffer, int format, const api::buffers::ArrayBufferView& data,
                         int frequency);
  static void bufferf(int buffer, int param, double value);
  static void buffer3f(int buffer, int param, double v1, double v2, double v3);
  static void bufferfv(int buffer, int param, const Numbers& values);
  static void bufferi(int buffer, int param, int value);
  static void buffer3i(int buffer, int param, int v1, int v2, int v3);
  static void bufferiv(int buffer, int param, const Ints& values);
  static double getBufferf(int buffer, int param);
  static Numbers getBuffer3f(int buffer, int param);
  static Numbers getBufferfv(int buffer, int param, int count = 1);
  static int getBufferi(int buffer, int param);
  static Ints getBuffer3i(int buffer, int param);
  static Ints getBufferiv(int buffer, int param, int count = 1);

  // Single objects.
  static int genSource();
  // The single forms use their own natives (GenSource, DeleteSource, GenBuffer, DeleteBuffer),
  // with no vector in between.
  static void deleteSource(int source);
  static int genBuffer();
  static void deleteBuffer(int buffer);
  // Wraps the one buffer in a one-element array and queues it with count 1 through the
  // SourceQueueBuffers native.
  static void sourceQueueBuffer(int source, int buffer);
  // The buffer taken off, or 0 when none came back.
  static int sourceUnqueueBuffer(int source);

  // Maps one of the five error constants to its text; any other code, NO_ERROR included, gets the
  // no-error text.
  static std::string getErrorMeaning(int code);

  // Each text starts with the constant's name as written on this class, then says what it means.
  static const std::string INVALID_NAME_MEANING;
  static const std::string INVALID_ENUM_MEANING;
  static const std::string INVALID_VALUE_MEANING;
  static const std::string INVALID_OPERATION_MEANING;
  static const std::string OUT_OF_MEMORY_MEANING;
  static const std::string NO_ERROR_MEANING;

// Expands the native list into one static EntryPoint declaration per native, such as
// alzt_GetError; AL.cpp expands the same list to define them, so declarations and definitions
// cannot drift apart.
#define ZERV_AL_SLOT(name, count) static api::EntryPoint alzt_##name;
  ZERV_AL_NATIVES(ZERV_AL_SLOT)
#undef ZERV_AL_SLOT
};

}  // namespace zerv::modules::openal
