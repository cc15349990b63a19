// The OpenAL natives against OpenAL Soft's null device.
#include <AL/al.h>
#include <AL/alc.h>

#include <set>

#include "AlTestSupport.h"
#include "PlatformTestSupport.h"
#include "platform/api/buffers/Float32Array.h"
#include "platform/api/buffers/Int32Array.h"
#include "platform/native/NativeOpenAL.h"

namespace {

using rt::Value;
using zerv::native::NativeEntryPoints;

// Looks up a native by its full registered name, including the suffix after the double underscore,
// and invokes it with the given arguments. A name that is not registered throws, so a misspelled
// name fails the test instead of dereferencing an empty lookup result.
Value call(const std::string& full, rt::Args args = {}) {
  auto fn = NativeEntryPoints::find(full);
  if (!fn) throw std::runtime_error("no native " + full);
  return (*fn)(args);
}

// Fixture that gives each test an open device with a current context, so the al* natives have a
// context to act on. TearDown undoes SetUp's steps in reverse order.
class OpenALNativeTest : public platform_test::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // An empty Value goes where a device name would go. The result is a handle Value that later
    // calls pass back unchanged; the last test shows that a name matching no device gives null
    // instead.
    device = call("alzt_alcOpenDevice__1", {Value()});
    ASSERT_FALSE(device.is_null());
    // The second argument is left empty where the attribute list would go.
    context = call("alzt_alcCreateContext__2", {device, Value()});
    ASSERT_FALSE(context.is_null());
    // The context must be current before any al* native runs, because those calls act on the
    // current context.
    ASSERT_TRUE(call("alzt_alcMakeContextCurrent__1", {context}).as_bool());
  }
  void TearDown() override {
    // The context stops being current before it is destroyed, and is destroyed before the device
    // is closed. The EXPECT below needs alcCloseDevice to succeed, and in OpenAL that fails while
    // the device still has a context.
    call("alzt_alcMakeContextCurrent__1", {Value()});
    call("alzt_alcDestroyContext__1", {context});
    EXPECT_TRUE(call("alzt_alcCloseDevice__1", {device}).as_bool());
    PlatformTest::TearDown();
  }
  // Shorthand for one fresh source name as a plain int.
  int source() { return call("alzt_GenSource__0").as_int(); }
  // Kept as Values so tests can compare them directly with what alcGetCurrentContext and
  // alcGetContextsDevice return.
  Value device, context;
};

// Compares every registered name that starts with "alzt_" against a fixed list, so any native
// added, removed or renamed without updating the list makes this fail. As the calls in this file
// use them, the suffix is the number of arguments the native takes. BufferData alone, marked MULT,
// receives its arguments packed into one array.
TEST(OpenALNativeRegistry, EveryEntryPointIsRegisteredUnderItsNameAndCount) {
  // Runs first so that the names checked below are registered when names() is read.
  zerv::register_types();
  const std::set<std::string> expected = {"alzt_DopplerFactor__1",
                                          "alzt_DopplerVelocity__1",
                                          "alzt_SpeedOfSound__1",
                                          "alzt_DistanceModel__1",
                                          "alzt_Enable__1",
                                          "alzt_Disable__1",
                                          "alzt_Listenerf__2",
                                          "alzt_Listener3f__4",
                                          "alzt_Listeneri__2",
                                          "alzt_Listener3i__4",
                                          "alzt_Sourcef__3",
                                          "alzt_Source3f__5",
                                          "alzt_Sourcei__3",
                                          "alzt_Source3i__5",
                                          "alzt_Bufferf__3",
                                          "alzt_Buffer3f__5",
                                          "alzt_Bufferi__3",
                                          "alzt_Buffer3i__5",
                                          "alzt_SourcePlay__1",
                                          "alzt_SourceStop__1",
                                          "alzt_SourceRewind__1",
                                          "alzt_SourcePause__1",
                                          "alzt_DeleteSource__1",
                                          "alzt_DeleteBuffer__1",
                                          "alzt_Listenerfv__2",
                                          "alzt_Listeneriv__2",
                                          "alzt_Sourcefv__3",
                                          "alzt_Sourceiv__3",
                                          "alzt_Bufferfv__3",
                                          "alzt_Bufferiv__3",
                                          "alzt_DeleteSources__2",
                                          "alzt_DeleteBuffers__2",
                                          "alzt_SourcePlayv__2",
                                          "alzt_SourceStopv__2",
                                          "alzt_SourceRewindv__2",
                                          "alzt_SourcePausev__2",
                                          "alzt_SourceQueueBuffers__3",
                                          "alzt_GetBoolean__1",
                                          "alzt_GetInteger__1",
                                          "alzt_GetFloat__1",
                                          "alzt_GetDouble__1",
                                          "alzt_IsEnabled__1",
                                          "alzt_GetError__0",
                                          "alzt_IsSource__1",
                                          "alzt_IsBuffer__1",
                                          "alzt_GetListenerf__1",
                                          "alzt_GetListeneri__1",
                                          "alzt_GetSourcef__2",
                                          "alzt_GetSourcei__2",
                                          "alzt_GetBufferf__2",
                                          "alzt_GetBufferi__2",
                                          "alzt_GetString__1",
                                          "alzt_IsExtensionPresent__1",
                                          "alzt_GetEnumValue__1",
                                          "alzt_GetListener3f__1",
                                          "alzt_GetListener3i__1",
                                          "alzt_GetSource3f__2",
                                          "alzt_GetSource3i__2",
                                          "alzt_GetBuffer3f__2",
                                          "alzt_GetBuffer3i__2",
                                          "alzt_GetBooleanv__2",
                                          "alzt_GetIntegerv__2",
                                          "alzt_GetFloatv__2",
                                          "alzt_GetDoublev__2",
                                          "alzt_GetListenerfv__2",
                                          "alzt_GetListeneriv__2",
                                          "alzt_GetSourcefv__3",
                                          "alzt_GetSourceiv__3",
                                          "alzt_GetBufferfv__3",
                                          "alzt_GetBufferiv__3",
                                          "alzt_GenSource__0",
                                          "alzt_GenBuffer__0",
                                          "alzt_GenSources__1",
                                          "alzt_GenBuffers__1",
                                          "alzt_SourceUnqueueBuffers__2",
                                          "alzt_BufferData__MULT",
                                          "alzt_GetProcAddress__1",
                                          "alzt_alcOpenDevice__1",
                                          "alzt_alcCloseDevice__1",
                                          "alzt_alcCreateContext__2",
                                          "alzt_alcMakeContextCurrent__1",
                                          "alzt_alcProcessContext__1",
                                          "alzt_alcSuspendContext__1",
                                          "alzt_alcDestroyContext__1",
                                          "alzt_alcGetCurrentContext__0",
                                          "alzt_alcGetContextsDevice__1",
                                          "alzt_alcGetError__1",
                                          "alzt_alcGetString__2",
                                          "alzt_alcGetIntegerv__3"};
  // Guards the literal list itself: a duplicated entry would leave the set below 89, and a stray
  // extra entry would push it above.
  ASSERT_EQ(expected.size(), 89u);
  std::set<std::string> registered;
  // rfind starting at position 0 can only match at the front, so this is a prefix test, and
  // natives that do not start with "alzt_" are left out.
  for (const auto& name : NativeEntryPoints::names())
    if (name.rfind("alzt_", 0) == 0) registered.insert(name);
  // Set equality catches both kinds of mismatch: names that are missing and names that are not
  // expected.
  EXPECT_EQ(registered, expected);
}

TEST_F(OpenALNativeTest, GeneratorsAndQueriesGiveArraysOfTheAskedLength) {
  // The plural generators return a plain array of int names rather than filling storage that the
  // caller passes in.
  Value three = call("alzt_GenSources__1", {3});
  ASSERT_TRUE(three.is_array());
  ASSERT_EQ(three.as_array()->size(), 3u);
  for (const auto& id : *three.as_array()) {
    ASSERT_TRUE(id.is_int());
    EXPECT_TRUE(call("alzt_IsSource__1", {id}).as_bool());
  }
  // A count of zero gives an empty array, not null.
  EXPECT_EQ(call("alzt_GenSources__1", {0}).as_array()->size(), 0u);

  int s = three.as_array()->at(0).as_int();
  // Arguments go in this order: source, parameter, then the three components, which accounts for
  // the __5 suffix.
  call("alzt_Source3i__5", {s, AL_POSITION, 1, 2, 3});
  EXPECT_EQ(al_test::show(call("alzt_GetSource3i__2", {s, AL_POSITION})), "[1,2,3]");
  call("alzt_Source3f__5", {s, AL_VELOCITY, 0.5, -1.25, 2.0});
  // In the expected text, 2.0 appears as 2, without a trailing zero.
  EXPECT_EQ(al_test::show(call("alzt_GetSource3f__2", {s, AL_VELOCITY})), "[0.5,-1.25,2]");
  // The vector getter takes an element count as its third argument and returns exactly that many
  // values.
  EXPECT_EQ(al_test::show(call("alzt_GetSourcefv__3", {s, AL_VELOCITY, 3})), "[0.5,-1.25,2]");
  // A count smaller than the parameter's size still cannot make OpenAL write past the storage.
  EXPECT_EQ(al_test::show(call("alzt_GetSourcefv__3", {s, AL_VELOCITY, 1})), "[0.5]");
  // Checked after the shortened query, so a rejected or faulty call above would show up here as a
  // pending AL error.
  EXPECT_EQ(call("alzt_GetError__0").as_int(), AL_NO_ERROR);
  // DeleteSources takes a count and an Int32Array view, so the three ids are copied out of the
  // generic array into typed int storage.
  call("alzt_DeleteSources__2",
       {3, Value(zerv::api::buffers::Int32Array(std::vector<int>{three.as_array()->at(0).as_int(),
                                                                 three.as_array()->at(1).as_int(),
                                                                 three.as_array()->at(2).as_int()})
                     .view())});
  // Checking one of the three is enough to show that the deletion reached OpenAL.
  EXPECT_FALSE(call("alzt_IsSource__1", {s}).as_bool());
}

TEST_F(OpenALNativeTest, ScalarQueriesAndTexts) {
  call("alzt_DopplerFactor__1", {0.3});
  Value factor = call("alzt_GetDouble__1", {AL_DOPPLER_FACTOR});
  // OpenAL stores the factor as a float, so reading it back as a double gives 0.3f widened (about
  // 0.30000001), not 0.3.
  EXPECT_EQ(factor.as_number(), static_cast<double>(0.3f));  // single precision
  // The fractional enum is cut down to its integer part. Rounding would have turned
  // AL_LINEAR_DISTANCE + 0.7 into the next enum, and the query below shows that did not happen.
  call("alzt_DistanceModel__1", {AL_LINEAR_DISTANCE + 0.7});
  EXPECT_EQ(call("alzt_GetInteger__1", {AL_DISTANCE_MODEL}).as_int(), AL_LINEAR_DISTANCE);
  EXPECT_TRUE(call("alzt_GetString__1", {AL_VERSION}).is_string());
  // GetEnumValue takes the enum's name as a string.
  EXPECT_EQ(call("alzt_GetEnumValue__1", {"AL_GAIN"}).as_int(), AL_GAIN);
  // Even for an entry point that exists, the lookup gives null, so no function pointer is handed
  // across.
  EXPECT_TRUE(call("alzt_GetProcAddress__1", {"alBufferData"}).is_null());
  EXPECT_EQ(call("alzt_GetError__0").as_int(), AL_NO_ERROR);
}

TEST_F(OpenALNativeTest, ArraySettersNeedAnArrayOfTheirKind) {
  int s = source();
  // An empty Value where the array belongs makes the setter return null. The GetError check at the
  // end shows that no AL error was raised.
  EXPECT_TRUE(call("alzt_Sourceiv__3", {s, AL_POSITION, Value()}).is_null());
  // Float storage from a float array reaches OpenAL; a generic array does not.
  call("alzt_Sourcefv__3",
       {s, AL_POSITION, Value(zerv::api::buffers::Float32Array({4, 5, 6}).view())});
  EXPECT_EQ(al_test::show(call("alzt_GetSource3f__2", {s, AL_POSITION})), "[4,5,6]");
  // A generic array of Values is ignored, so the position read back is still the 4,5,6 set from
  // the Float32Array above.
  call("alzt_Sourcefv__3", {s, AL_POSITION, Value::array({Value(1.0), Value(1.0), Value(1.0)})});
  EXPECT_EQ(al_test::show(call("alzt_GetSource3f__2", {s, AL_POSITION})), "[4,5,6]");
  EXPECT_EQ(call("alzt_GetError__0").as_int(), AL_NO_ERROR);
}

TEST_F(OpenALNativeTest, BufferDataUploadsTheGivenRangeOnlyWhenItLiesInsideTheData) {
  // 4112 bytes is 16 + 4096, so the first upload's range ends exactly at the end of the data.
  auto bytes = zerv::api::buffers::ArrayBuffer::_new(4112);
  int b = call("alzt_GenBuffer__0").as_int();
  // Each upload uses mono 16-bit samples at 22050 Hz, then reads AL_SIZE back. A refused upload
  // leaves the size of the last accepted one, so an unchanged size means the upload was refused.
  auto upload = [&](Value data, int offset, int length) {
    call("alzt_BufferData__MULT",
         {Value::array({b, AL_FORMAT_MONO16, data, offset, length, 22050})});
    return call("alzt_GetBufferi__2", {b, AL_SIZE}).as_int();
  };
  // Offset 16 + length 4096 = 4112, exactly the data's length, so the range is accepted and the
  // size becomes 4096.
  EXPECT_EQ(upload(Value(bytes), 16, 4096), 4096);
  // Six characters give six bytes, which is three whole 16-bit mono samples.
  EXPECT_EQ(upload(Value(std::string("abcdef")), 0, 6), 6);  // a string's characters
  // A range running past the data is refused before it reaches OpenAL.
  EXPECT_EQ(upload(Value(bytes), 4096, 4096), 6);
  // A negative offset is refused even though -2 + 8 = 6 stays inside the data.
  EXPECT_EQ(upload(Value(bytes), -2, 8), 6);
  EXPECT_EQ(call("alzt_GetError__0").as_int(), AL_NO_ERROR);
}

TEST_F(OpenALNativeTest, QueueAndUnqueueByIdLists) {
  int s = source();
  Value ids = call("alzt_GenBuffers__1", {2});
  std::vector<int> names = {ids.as_array()->at(0).as_int(), ids.as_array()->at(1).as_int()};
  auto pcm = al_test::tone_pcm(64, 1, 22050);
  for (int b : names)
    call("alzt_BufferData__MULT", {Value::array({b, AL_FORMAT_MONO16, Value(pcm.view()->buffer), 0,
                                                 pcm.byte_length(), 22050})});
  // A typed Int32Array view of the two names, the form the queue native reads its ids from.
  Value list(zerv::api::buffers::Int32Array(names).view());
  // A count above the list's length would read past it: nothing is queued.
  call("alzt_SourceQueueBuffers__3", {s, 3, list});
  EXPECT_EQ(call("alzt_GetSourcei__2", {s, AL_BUFFERS_QUEUED}).as_int(), 0);
  // With the count equal to the list length, both names are queued.
  call("alzt_SourceQueueBuffers__3", {s, 2, list});
  EXPECT_EQ(call("alzt_GetSourcei__2", {s, AL_BUFFERS_QUEUED}).as_int(), 2);
  call("alzt_SourcePlay__1", {s});
  call("alzt_SourceStop__1", {s});  // every buffer of a stopped source counts as played
  // Takes a count and returns the removed names in the order they were queued.
  Value taken = call("alzt_SourceUnqueueBuffers__2", {s, 2});
  EXPECT_EQ(al_test::show(taken),
            "[" + std::to_string(names[0]) + "," + std::to_string(names[1]) + "]");
  EXPECT_EQ(call("alzt_GetError__0").as_int(), AL_NO_ERROR);
}

TEST_F(OpenALNativeTest, HandlesCrossAsNumbersAndZeroMeansNone) {
  // Device and context handles cross into the runtime as numbers, so they can be compared by
  // value.
  EXPECT_TRUE(device.is_number());
  EXPECT_EQ(call("alzt_alcGetCurrentContext__0"), context);
  EXPECT_EQ(call("alzt_alcGetContextsDevice__1", {context}), device);
  EXPECT_EQ(call("alzt_alcGetError__1", {device}).as_int(), ALC_NO_ERROR);
  EXPECT_TRUE(call("alzt_alcGetString__2", {device, ALC_DEVICE_SPECIFIER}).is_string());
  // A count of 1 asks for one integer. An open device reports a positive attributes size.
  Value size = call("alzt_alcGetIntegerv__3", {device, ALC_ATTRIBUTES_SIZE, 1});
  ASSERT_EQ(size.as_array()->size(), 1u);
  EXPECT_GT(size.as_array()->at(0).as_int(), 0);

  // Captures log output, to show that the calls below that pass a 0 handle write nothing.
  platform_test::LogCapture log;
  // A 0 handle stands for no device or context. Each alc native given 0 returns null, or false
  // where it returns a bool.
  EXPECT_TRUE(call("alzt_alcCreateContext__2", {0, Value()}).is_null());
  EXPECT_TRUE(call("alzt_alcGetError__1", {0}).is_null());
  EXPECT_TRUE(call("alzt_alcGetString__2", {0, ALC_DEVICE_SPECIFIER}).is_null());
  EXPECT_TRUE(call("alzt_alcGetIntegerv__3", {0, ALC_ATTRIBUTES_SIZE, 1}).is_null());
  EXPECT_TRUE(call("alzt_alcGetContextsDevice__1", {0}).is_null());
  EXPECT_FALSE(call("alzt_alcCloseDevice__1", {0}).as_bool());
  EXPECT_FALSE(call("alzt_alcMakeContextCurrent__1", {0}).as_bool());
  EXPECT_EQ(call("alzt_alcGetCurrentContext__0"), context);  // a 0 handle does nothing
  // None of the 0-handle calls above wrote a log line.
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(OpenALNativeTest, AFailedDeviceOpenIsLoggedAndGivesNull) {
  platform_test::LogCapture log;
  // A device name that matches nothing gives null instead of a handle.
  EXPECT_TRUE(call("alzt_alcOpenDevice__1", {"no such device"}).is_null());
  // Besides the null result, the failed open writes this exact log line.
  EXPECT_TRUE(log.has("/ alzt / failed to create AL device. No audio possible :<"));
}

}  // namespace
