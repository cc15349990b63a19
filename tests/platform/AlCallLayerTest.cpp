// The AL and ALC call layers against recording natives.
#include "AlTestSupport.h"
#include "PlatformTestSupport.h"
#include "platform/api/buffers/Uint8Array.h"
#include "platform/audio/openal/AL.h"
#include "platform/audio/openal/ALC.h"

namespace {

using rt::Value;
using zerv::modules::openal::AL;
using zerv::modules::openal::ALC;

// Each test gets a fresh AlRecorder with no calls or answers. It is built after the base SetUp
// because it wraps only the "alzt_" entry points registered when it is constructed.
class AlCallLayerTest : public platform_test::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    fake = std::make_unique<al_test::AlRecorder>();
  }
  std::unique_ptr<al_test::AlRecorder> fake;
};

// Any code outside the table, here 12345 and 777, falls back to the NO_ERROR text. The empty call
// list at the end shows these lookups make no native call.
TEST_F(AlCallLayerTest, ErrorCodesReadAsTheirTexts) {
  const std::vector<std::pair<int, std::string>> al = {
      {AL::INVALID_NAME, "AL.INVALID_NAME: Invalid parameter name"},
      {AL::INVALID_ENUM, "AL.INVALID_ENUM: Invalid enum value"},
      {AL::INVALID_VALUE, "AL.INVALID_VALUE: Invalid parameter value"},
      {AL::INVALID_OPERATION, "AL.INVALID_OPERATION: Illegal operation or call"},
      {AL::OUT_OF_MEMORY, "AL.OUT_OF_MEMORY: OpenAL has run out of memory"},
      {AL::NO_ERROR, "AL.NO_ERROR: No Error"},
      {12345, "AL.NO_ERROR: No Error"}};
  for (const auto& [code, text] : al) EXPECT_EQ(AL::getErrorMeaning(code), text) << code;
  const std::vector<std::pair<int, std::string>> alc = {
      {ALC::INVALID_DEVICE, "ALC.INVALID_DEVICE: Invalid device (or no device?)"},
      {ALC::INVALID_CONTEXT, "ALC.INVALID_CONTEXT: Invalid context (or no context?)"},
      {ALC::INVALID_ENUM, "ALC.INVALID_ENUM: Invalid enum value"},
      {ALC::INVALID_VALUE, "ALC.INVALID_VALUE: Invalid param value"},
      {ALC::OUT_OF_MEMORY, "ALC.OUT_OF_MEMORY: OpenAL has run out of memory"},
      {ALC::NO_ERROR, "ALC.NO_ERROR: No Error"},
      {777, "ALC.NO_ERROR: No Error"}};
  for (const auto& [code, text] : alc) EXPECT_EQ(ALC::getErrorMeaning(code), text) << code;
  EXPECT_TRUE(fake->calls.empty());
}

TEST_F(AlCallLayerTest, CallsReachTheirNativesWithTheirArguments) {
  fake->answer("GetIntegerv", Value::array({Value(7)}));
  fake->answer("SourceUnqueueBuffers", Value::array());
  fake->answer("GenSources", Value::array({Value(3), Value(), Value(5.9)}));
  fake->answer("IsSource", Value(2));
  EXPECT_EQ(AL::getIntegerv(AL::DISTANCE_MODEL), std::vector<int>{7});
  EXPECT_EQ(AL::sourceUnqueueBuffer(9), 0);
  EXPECT_EQ(AL::genSources(3), (std::vector<int>{3, 0, 5}));
  EXPECT_TRUE(AL::isSource(3));
  // isBuffer has no answer set, so the recorder returns null, which must read as false.
  EXPECT_FALSE(AL::isBuffer(3));  // a null answer
  // getProcAddress gives null without reaching any native; it does not appear in the recorded
  // list.
  EXPECT_TRUE(AL::getProcAddress("alGenSources").is_null());
  AL::sourceQueueBuffer(9, 4);
  AL::deleteBuffers({});
  AL::sourcePlayv({1, 2});
  AL::source3f(9, AL::POSITION, 0.5, 0, -1);
  // Single-item calls pass a count of 1 with the id wrapped in an array, e.g.
  // SourceQueueBuffers(9,1,[4]). An empty list still calls the native with 0 and [].
  EXPECT_EQ(fake->take(),
            (std::vector<std::string>{"GetIntegerv(53248,1)", "SourceUnqueueBuffers(9,1)",
                                      "GenSources(3)", "IsSource(3)", "IsBuffer(3)",
                                      "SourceQueueBuffers(9,1,[4])", "DeleteBuffers(0,[])",
                                      "SourcePlayv(2,[1,2])", "Source3f(9,4100,0.5,0,-1)"}));
}

// The native gets the whole backing buffer, the view's byte offset and its length (4112 bytes, 16,
// 4096). args[0][2] checks that it is the same ArrayBuffer object the view was made over.
TEST_F(AlCallLayerTest, BufferDataHandsOverTheViewsBufferOffsetAndLength) {
  auto bytes = zerv::api::buffers::ArrayBuffer::_new(4112);
  zerv::api::buffers::Uint8Array view(bytes, 16, 4096);
  AL::bufferData(3, AL::FORMAT_STEREO16, *view.view(), 44100);
  ASSERT_EQ(fake->calls, std::vector<std::string>{"BufferData(3,4355,bytes:4112,16,4096,44100)"});
  EXPECT_EQ(fake->args[0][2].object_as<zerv::api::buffers::ArrayBuffer>(), bytes);
}

TEST_F(AlCallLayerTest, AMissingNativeFailsOnlyItsOwnCalls) {
  // An entry with no body stands for a native that was never found.
  zerv::native::NativeEntryPoints::add_named("alzt_SourcePlay__1", rt::Function());
  try {
    AL::sourcePlay(1);
    FAIL() << "no error";
  } catch (const rt::TypeError& e) {
    EXPECT_STREQ(e.what(), "Null Function Pointer");
  }
  AL::sourceStop(1);
  EXPECT_EQ(fake->calls, std::vector<std::string>{"SourceStop(1)"});
}

// Handles are passed through untouched: the device 1234.0 returned by openDevice goes straight
// into closeDevice and getIntegerv, and prints as 1234 because show drops trailing zeros. A null
// answer reads as false or 0, and [null,4] becomes {0,4}.
TEST_F(AlCallLayerTest, AlcCallsPassHandlesThroughAndConvertResults) {
  fake->answer("alcOpenDevice", Value(1234.0));
  fake->answer("alcMakeContextCurrent", Value(1));
  fake->answer("alcGetIntegerv", Value::array({Value(), Value(4)}));
  Value device = ALC::openDevice(Value());
  EXPECT_EQ(device, Value(1234.0));
  EXPECT_TRUE(ALC::makeContextCurrent(Value(55.0)));
  EXPECT_FALSE(ALC::closeDevice(device));  // a null answer
  EXPECT_EQ(ALC::getError(Value()), 0);
  EXPECT_EQ(ALC::getIntegerv(device, ALC::ATTRIBUTES_SIZE, 2), (std::vector<int>{0, 4}));
  EXPECT_EQ(fake->take(),
            (std::vector<std::string>{"alcOpenDevice(null)", "alcMakeContextCurrent(55)",
                                      "alcCloseDevice(1234)", "alcGetError(null)",
                                      "alcGetIntegerv(1234,4098,2)"}));
}

}  // namespace
