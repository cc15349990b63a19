/*
 * Registers the OpenAL and ALC entry points with the runtime. Small converters turn untyped
 * arguments into AL integers, floats, typed-array storage and byte ranges. Each registered lambda
 * calls one OpenAL function with those values, and results go back as scalars, arrays built by
 * array_of, or handles built by handle_value. Array inputs and vector outputs go through
 * zero-filled storage of at least kStorage elements, so a short array or a small count cannot make
 * OpenAL read or write past it. Devices and contexts cross as numbers and are turned back into
 * pointers by handle_of before any ALC call.
 */
#include "platform/native/NativeOpenAL.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/api/buffers/ArrayBufferView.h"
#include "platform/api/buffers/TypedArrayType.h"
#include "platform/native/NativeCore.h"
#include "platform/native/NativeEntryPoints.h"
#include "runtime/Reflect.h"

namespace zerv::native {

namespace {

using rt::Args;
using rt::Value;
using buffers_view = zerv::api::buffers::ArrayBufferView;
using zerv::api::buffers::TypedArrayType;

// A number is truncated by as_int and a bool becomes 1 or 0. Anything else reads as 0, so a
// wrong-typed argument turns into enum or id 0 rather than an error.
ALint I(const Args& a, size_t i) {
  const Value& v = rt::arg(a, i);
  if (v.is_number()) return v.as_int();
  if (v.is_bool()) return v.as_bool() ? 1 : 0;
  return 0;
}

ALfloat F(const Args& a, size_t i) {
  const Value& v = rt::arg(a, i);
  return v.is_number() ? static_cast<ALfloat>(v.as_number()) : 0.0f;
}

// A non-string gives empty text, which the name lookups then pass to OpenAL.
std::string text(const Args& a, size_t i) {
  const Value& v = rt::arg(a, i);
  return v.is_string() ? v.as_string() : std::string();
}

// The elements of a typed array of the given kind, or none. OpenAL reads as many values as
// the parameter has (up to six for an orientation), whatever the array holds, so the
// elements are copied into zero-padded storage that is always long enough.
constexpr size_t kStorage = 16;

// `present` tells "no usable array" apart from an empty one: data() is null only when no array of
// the right kind was given. `length` is the view's own element count, while `items` may be longer
// because of the padding.
template <typename T>
struct Storage {
  bool present = false;
  int32_t length = 0;
  std::vector<T> items;
  T* data() { return present ? items.data() : nullptr; }
};

template <typename T>
Storage<T> storage(const Value& v, int32_t kind) {
  Storage<T> s;
  // Any value that is not a typed-array view of exactly `kind` with a backing buffer gives an
  // absent Storage. An Int32 parameter handed a Float32Array is skipped, not reinterpreted.
  auto view = v.object_as<buffers_view>();
  if (!view || view->type != kind || !view->buffer) return s;
  s.present = true;
  s.length = view->length;
  // For example, a 3-element Float32Array gives 16 floats, the first 3 copied and the rest 0.0. A
  // 20-element one gives exactly 20.
  s.items.assign(std::max<size_t>(kStorage, static_cast<size_t>(view->length)), T{});
  // Only byteLength bytes are copied, so the padding stays zero. An empty array copies nothing but
  // still counts as present.
  if (view->length > 0) std::memcpy(s.items.data(), view->data(), view->byteLength);
  return s;
}

Storage<ALint> ints(const Args& a, size_t i) {
  return storage<ALint>(rt::arg(a, i), TypedArrayType::Int32);
}
Storage<ALfloat> floats(const Args& a, size_t i) {
  return storage<ALfloat>(rt::arg(a, i), TypedArrayType::Float32);
}

// Bytes of a string, a byte buffer or a byte view, with how many there are.
struct Bytes {
  const uint8_t* data = nullptr;
  int64_t size = 0;
};

// A string yields its characters, an ArrayBuffer its whole contents, and only Uint8 views are
// accepted. Any other value gives null data and size 0, which callers treat as no data.
Bytes bytes_of(const Value& v) {
  if (v.is_string()) {
    const auto& s = v.as_string();
    return {reinterpret_cast<const uint8_t*>(s.data()), static_cast<int64_t>(s.size())};
  }
  if (auto buffer = v.object_as<zerv::api::buffers::ArrayBuffer>())
    return {buffer->data(), buffer->get_length()};
  if (auto view = v.object_as<buffers_view>())
    if (view->type == TypedArrayType::Uint8 && view->buffer)
      return {view->data(), view->byteLength};
  return {};
}

// Each element is converted by its C type: ALboolean becomes a bool, other integers become int,
// and floats or doubles pass through float. An ALdouble 0.1 therefore comes back as about
// 0.10000000149.
template <typename T>
Value array_of(const T* items, int32_t n) {
  rt::Array out;
  out.reserve(static_cast<size_t>(std::max(n, 0)));
  for (int32_t i = 0; i < n; ++i) {
    if constexpr (std::is_same_v<T, ALboolean>)
      out.emplace_back(items[i] != 0);
    else if constexpr (std::is_integral_v<T>)
      out.emplace_back(static_cast<int>(items[i]));
    else
      out.emplace_back(static_cast<double>(static_cast<float>(items[i])));
  }
  return Value::array(std::move(out));
}

// A vector query: `count` values of T written by `query` into storage that is at least as long
// as any OpenAL parameter, so a count that is too small cannot make OpenAL write past it.
template <typename T, typename Q>
Value vector_query(int32_t count, Q query) {
  // A negative count gives an empty array, but the query still runs against the 16-slot storage.
  count = std::max(count, 0);
  std::vector<T> out(std::max<size_t>(kStorage, static_cast<size_t>(count)), T{});
  query(out.data());
  return array_of(out.data(), count);
}

// An id list of `n` ids from the array; none when the array holds fewer than n (OpenAL would
// read past it).
bool id_list(const Args& a, size_t n_at, size_t list_at, ALsizei& n, Storage<ALint>& list) {
  // The count and list are read even when the check fails. Callers must test the result before
  // using them.
  n = I(a, n_at);
  list = ints(a, list_at);
  // For example, n = 3 with a 2-element Int32Array fails and OpenAL is never called. n = 0 with
  // any Int32Array passes.
  return list.present && n >= 0 && n <= list.length;
}

// A triple query of the listener (by enum) or of an object (by id and enum).
template <typename T>
Value triple(void (*fn)(ALenum, T*, T*, T*), ALenum e) {
  // The values are zero-initialised, so a query that fails without writing answers [0, 0, 0].
  T v[3] = {0, 0, 0};
  fn(e, &v[0], &v[1], &v[2]);
  return array_of(v, 3);
}
template <typename T>
Value triple(void (*fn)(ALuint, ALenum, T*, T*, T*), ALuint id, ALenum e) {
  T v[3] = {0, 0, 0};
  fn(id, e, &v[0], &v[1], &v[2]);
  return array_of(v, 3);
}

void add(const char* name, int n, rt::Function fn) {
  NativeEntryPoints::add(name, n, std::move(fn));
}

// The body goes in as __VA_ARGS__ so statements containing commas survive macro argument
// splitting. (void)a keeps lambdas that ignore their arguments free of unused warnings, and every
// setter answers null.
#define ALZT_SET(NAME, N, ...)              \
  add("alzt_" #NAME, N, [](const Args& a) { \
    (void)a;                                \
    __VA_ARGS__;                            \
    return Value();                         \
  })

// The getter form returns the single expression given. The AL function name is stringised after
// the "alzt_" prefix.
#define ALZT_GET(NAME, N, ...)                       \
  add("alzt_" #NAME, N, [](const Args& a) -> Value { \
    (void)a;                                         \
    return __VA_ARGS__;                              \
  })

// The value is zero-initialised, so a query OpenAL rejects without writing answers 0 rather than
// garbage.
template <typename T, typename Q>
T scalar(Q query) {
  T v{};
  query(&v);
  return v;
}

void register_al() {
  // Context state.
  ALZT_SET(DopplerFactor, 1, alDopplerFactor(F(a, 0)));
  ALZT_SET(DopplerVelocity, 1, alDopplerVelocity(F(a, 0)));
  ALZT_SET(SpeedOfSound, 1, alSpeedOfSound(F(a, 0)));
  ALZT_SET(DistanceModel, 1, alDistanceModel(I(a, 0)));
  ALZT_SET(Enable, 1, alEnable(I(a, 0)));
  ALZT_SET(Disable, 1, alDisable(I(a, 0)));

  // Listener, source and buffer setters.
  ALZT_SET(Listenerf, 2, alListenerf(I(a, 0), F(a, 1)));
  ALZT_SET(Listener3f, 4, alListener3f(I(a, 0), F(a, 1), F(a, 2), F(a, 3)));
  ALZT_SET(Listeneri, 2, alListeneri(I(a, 0), I(a, 1)));
  ALZT_SET(Listener3i, 4, alListener3i(I(a, 0), I(a, 1), I(a, 2), I(a, 3)));
  ALZT_SET(Sourcef, 3, alSourcef(I(a, 0), I(a, 1), F(a, 2)));
  ALZT_SET(Source3f, 5, alSource3f(I(a, 0), I(a, 1), F(a, 2), F(a, 3), F(a, 4)));
  ALZT_SET(Sourcei, 3, alSourcei(I(a, 0), I(a, 1), I(a, 2)));
  ALZT_SET(Source3i, 5, alSource3i(I(a, 0), I(a, 1), I(a, 2), I(a, 3), I(a, 4)));
  ALZT_SET(Bufferf, 3, alBufferf(I(a, 0), I(a, 1), F(a, 2)));
  ALZT_SET(Buffer3f, 5, alBuffer3f(I(a, 0), I(a, 1), F(a, 2), F(a, 3), F(a, 4)));
  ALZT_SET(Bufferi, 3, alBufferi(I(a, 0), I(a, 1), I(a, 2)));
  ALZT_SET(Buffer3i, 5, alBuffer3i(I(a, 0), I(a, 1), I(a, 2), I(a, 3), I(a, 4)));

  // Single-object actions.
  ALZT_SET(SourcePlay, 1, alSourcePlay(I(a, 0)));
  ALZT_SET(SourceStop, 1, alSourceStop(I(a, 0)));
  ALZT_SET(SourceRewind, 1, alSourceRewind(I(a, 0)));
  ALZT_SET(SourcePause, 1, alSourcePause(I(a, 0)));
  // The id is copied into a local ALuint so its address can be passed as a one-element id list.
  ALZT_SET(DeleteSource, 1, ALuint id = I(a, 0); alDeleteSources(1, &id));
  ALZT_SET(DeleteBuffer, 1, ALuint id = I(a, 0); alDeleteBuffers(1, &id));

  // Array setters: nothing is called without an array of the right kind.
  ALZT_SET(Listenerfv, 2, auto s = floats(a, 1); if (s.present) alListenerfv(I(a, 0), s.data()));
  // The padded storage keeps a short array usable for vector parameters longer than it, such as a
  // six-float orientation. The unread tail is zero.
  ALZT_SET(Listeneriv, 2, auto s = ints(a, 1); if (s.present) alListeneriv(I(a, 0), s.data()));
  ALZT_SET(Sourcefv, 3, auto s = floats(a, 2);
           if (s.present) alSourcefv(I(a, 0), I(a, 1), s.data()));
  ALZT_SET(Sourceiv, 3, auto s = ints(a, 2); if (s.present) alSourceiv(I(a, 0), I(a, 1), s.data()));
  ALZT_SET(Bufferfv, 3, auto s = floats(a, 2);
           if (s.present) alBufferfv(I(a, 0), I(a, 1), s.data()));
  ALZT_SET(Bufferiv, 3, auto s = ints(a, 2); if (s.present) alBufferiv(I(a, 0), I(a, 1), s.data()));

  // Id-list actions.
  using ListFn = void (*)(ALsizei, const ALuint*);
  // Each entry becomes a two-argument entry point (count, Int32Array of ids) sharing one lambda
  // that validates through id_list.
  static const std::pair<const char*, ListFn> lists[] = {
      {"alzt_DeleteSources", alDeleteSources}, {"alzt_DeleteBuffers", alDeleteBuffers},
      {"alzt_SourcePlayv", alSourcePlayv},     {"alzt_SourceStopv", alSourceStopv},
      {"alzt_SourceRewindv", alSourceRewindv}, {"alzt_SourcePausev", alSourcePausev}};
  for (const auto& [name, fn] : lists) {
    // The function pointer is copied into a plain local so the lambda captures the pointer itself
    // by value.
    ListFn call = fn;
    add(name, 2, [call](const Args& a) {
      ALsizei n;
      Storage<ALint> list;
      // ALint storage is read as ALuint ids of the same width, so id bits pass through unchanged.
      if (id_list(a, 0, 1, n, list)) call(n, reinterpret_cast<const ALuint*>(list.data()));
      return Value();
    });
  }
  // Here the source id comes first, so the count and list sit at arguments 1 and 2 instead of 0
  // and 1.
  ALZT_SET(SourceQueueBuffers, 3, ALsizei n; Storage<ALint> list; if (id_list(a, 1, 2, n, list))
               alSourceQueueBuffers(I(a, 0), n, reinterpret_cast<const ALuint*>(list.data())));

  // Scalar queries.
  ALZT_GET(GetBoolean, 1, Value(alGetBoolean(I(a, 0)) != AL_FALSE));
  ALZT_GET(GetInteger, 1, Value(static_cast<int>(alGetInteger(I(a, 0)))));
  ALZT_GET(GetFloat, 1, Value(static_cast<double>(alGetFloat(I(a, 0)))));
  // The double result is narrowed through float, matching how array_of treats doubles.
  ALZT_GET(GetDouble, 1, Value(static_cast<double>(static_cast<float>(alGetDouble(I(a, 0))))));
  ALZT_GET(IsEnabled, 1, Value(alIsEnabled(I(a, 0)) != AL_FALSE));
  ALZT_GET(GetError, 0, Value(static_cast<int>(alGetError())));
  ALZT_GET(IsSource, 1, Value(alIsSource(I(a, 0)) != AL_FALSE));
  ALZT_GET(IsBuffer, 1, Value(alIsBuffer(I(a, 0)) != AL_FALSE));
  // The query lambdas capture `a` by reference so the arguments are read inside the call that
  // scalar makes.
  ALZT_GET(
      GetListenerf, 1,
      Value(static_cast<double>(scalar<ALfloat>([&](ALfloat* v) { alGetListenerf(I(a, 0), v); }))));
  ALZT_GET(GetListeneri, 1,
           Value(static_cast<int>(scalar<ALint>([&](ALint* v) { alGetListeneri(I(a, 0), v); }))));
  ALZT_GET(GetSourcef, 2, Value(static_cast<double>(scalar<ALfloat>([&](ALfloat* v) {
             alGetSourcef(I(a, 0), I(a, 1), v);
           }))));
  ALZT_GET(
      GetSourcei, 2,
      Value(static_cast<int>(scalar<ALint>([&](ALint* v) { alGetSourcei(I(a, 0), I(a, 1), v); }))));
  ALZT_GET(GetBufferf, 2, Value(static_cast<double>(scalar<ALfloat>([&](ALfloat* v) {
             alGetBufferf(I(a, 0), I(a, 1), v);
           }))));
  ALZT_GET(
      GetBufferi, 2,
      Value(static_cast<int>(scalar<ALint>([&](ALint* v) { alGetBufferi(I(a, 0), I(a, 1), v); }))));

  // Texts and names.
  ALZT_GET(GetString, 1, [&] {
    // A null string from OpenAL, as for an unknown enum, becomes a null value.
    const ALchar* s = alGetString(I(a, 0));
    return s ? Value(std::string(s)) : Value();
  }());
  ALZT_GET(IsExtensionPresent, 1, Value(alIsExtensionPresent(text(a, 0).c_str()) != AL_FALSE));
  ALZT_GET(GetEnumValue, 1, Value(static_cast<int>(alGetEnumValue(text(a, 0).c_str()))));

  // Triple queries.
  ALZT_GET(GetListener3f, 1, triple(alGetListener3f, I(a, 0)));
  ALZT_GET(GetListener3i, 1, triple(alGetListener3i, I(a, 0)));
  ALZT_GET(GetSource3f, 2, triple(alGetSource3f, I(a, 0), I(a, 1)));
  ALZT_GET(GetSource3i, 2, triple(alGetSource3i, I(a, 0), I(a, 1)));
  ALZT_GET(GetBuffer3f, 2, triple(alGetBuffer3f, I(a, 0), I(a, 1)));
  ALZT_GET(GetBuffer3i, 2, triple(alGetBuffer3i, I(a, 0), I(a, 1)));

  // Vector queries: the count is the last argument.
  ALZT_GET(GetBooleanv, 2,
           vector_query<ALboolean>(I(a, 1), [&](ALboolean* v) { alGetBooleanv(I(a, 0), v); }));
  ALZT_GET(GetIntegerv, 2,
           vector_query<ALint>(I(a, 1), [&](ALint* v) { alGetIntegerv(I(a, 0), v); }));
  ALZT_GET(GetFloatv, 2,
           vector_query<ALfloat>(I(a, 1), [&](ALfloat* v) { alGetFloatv(I(a, 0), v); }));
  // Here too each element comes back at float precision, and the storage holds at least 16 doubles
  // whatever count is asked for.
  ALZT_GET(GetDoublev, 2,
           vector_query<ALdouble>(I(a, 1), [&](ALdouble* v) { alGetDoublev(I(a, 0), v); }));
  ALZT_GET(GetListenerfv, 2,
           vector_query<ALfloat>(I(a, 1), [&](ALfloat* v) { alGetListenerfv(I(a, 0), v); }));
  ALZT_GET(GetListeneriv, 2,
           vector_query<ALint>(I(a, 1), [&](ALint* v) { alGetListeneriv(I(a, 0), v); }));
  ALZT_GET(GetSourcefv, 3,
           vector_query<ALfloat>(I(a, 2), [&](ALfloat* v) { alGetSourcefv(I(a, 0), I(a, 1), v); }));
  ALZT_GET(GetSourceiv, 3,
           vector_query<ALint>(I(a, 2), [&](ALint* v) { alGetSourceiv(I(a, 0), I(a, 1), v); }));
  ALZT_GET(GetBufferfv, 3,
           vector_query<ALfloat>(I(a, 2), [&](ALfloat* v) { alGetBufferfv(I(a, 0), I(a, 1), v); }));
  ALZT_GET(GetBufferiv, 3,
           vector_query<ALint>(I(a, 2), [&](ALint* v) { alGetBufferiv(I(a, 0), I(a, 1), v); }));

  // Generators and unqueueing.
  ALZT_GET(GenSource, 0,
           Value(static_cast<int>(scalar<ALuint>([](ALuint* v) { alGenSources(1, v); }))));
  // A generation that fails leaves the zero from scalar, so the caller receives 0.
  ALZT_GET(GenBuffer, 0,
           Value(static_cast<int>(scalar<ALuint>([](ALuint* v) { alGenBuffers(1, v); }))));
  // The same clamped count sizes the result and is passed to OpenAL. A request for 3 fills 3 of 16
  // slots and returns those 3 names.
  ALZT_GET(GenSources, 1, vector_query<ALuint>(I(a, 0), [&](ALuint* v) {
             alGenSources(std::max(I(a, 0), 0), v);
           }));
  ALZT_GET(GenBuffers, 1, vector_query<ALuint>(I(a, 0), [&](ALuint* v) {
             alGenBuffers(std::max(I(a, 0), 0), v);
           }));
  // The count is clamped to zero or more, and the returned array holds the ids OpenAL wrote into
  // the first `count` slots.
  ALZT_GET(SourceUnqueueBuffers, 2, vector_query<ALuint>(I(a, 1), [&](ALuint* v) {
             alSourceUnqueueBuffers(I(a, 0), std::max(I(a, 1), 0), v);
           }));

  // Buffer data: (buffer, format, data, byte offset, byte length, frequency). A range that
  // does not lie inside the data is not handed to OpenAL.
  add("alzt_BufferData", NativeEntryPoints::MULT, [](const Args& outer) {
    // When argument 0 is an array, its items are the six values; otherwise the six are read
    // positionally from the call itself.
    const Value& list = rt::arg(outer, 0);
    const Args& a = list.is_array() ? *list.as_array() : outer;
    Bytes bytes = bytes_of(rt::arg(a, 2));
    int64_t offset = I(a, 3), length = I(a, 4);
    // The sum is taken in 64 bits, so two 32-bit values cannot overflow it. With a 100-byte
    // buffer, offset 40 and length 60 pass, while length 61 or offset -1 returns without calling
    // OpenAL.
    if (!bytes.data || offset < 0 || length < 0 || offset + length > bytes.size) return Value();
    alBufferData(I(a, 0), I(a, 1), bytes.data + offset, static_cast<ALsizei>(length), I(a, 5));
    return Value();
  });

  // Always answers null; no function pointer is handed to the runtime.
  ALZT_GET(GetProcAddress, 1, Value());
}

// Both helpers turn a number argument back into a pointer through handle_of. Anything but a
// positive number gives null, which each ALC lambda checks first.
ALCdevice* device_of(const Args& a, size_t i) {
  return static_cast<ALCdevice*>(NativeOpenAL::handle_of(rt::arg(a, i)));
}
ALCcontext* context_of(const Args& a, size_t i) {
  return static_cast<ALCcontext*>(NativeOpenAL::handle_of(rt::arg(a, i)));
}

void register_alc() {
  add("alzt_alcOpenDevice", 1, [](const Args& a) {
    const Value& name = rt::arg(a, 0);
    std::string chars = name.is_string() ? name.as_string() : std::string();
    // A null argument asks OpenAL for its default device. A non-null value that is not a string
    // passes an empty name.
    ALCdevice* device = alcOpenDevice(name.is_null() ? nullptr : chars.c_str());
    if (!device)
      zerv::log(NativeCore::LOG_ERROR, "/ alzt / failed to create AL device. No audio possible :<");
    return NativeOpenAL::handle_value(device);
  });
  add("alzt_alcCloseDevice", 1, [](const Args& a) {
    ALCdevice* device = device_of(a, 0);
    // An argument that is not a handle answers false without calling OpenAL.
    return Value(device ? alcCloseDevice(device) != ALC_FALSE : false);
  });
  add("alzt_alcCreateContext", 2, [](const Args& a) {
    ALCdevice* device = device_of(a, 0);
    if (!device) return Value();
    // A missing or non-Int32 attribute array passes null. The zero padding in the storage ends a
    // short list.
    auto attributes = ints(a, 1);
    ALCcontext* context = alcCreateContext(device, attributes.data());
    if (!context)
      zerv::log(NativeCore::LOG_ERROR, "/ alzt / failed to create AL context %d",
                alcGetError(device));
    return NativeOpenAL::handle_value(context);
  });
  add("alzt_alcMakeContextCurrent", 1, [](const Args& a) {
    // A null argument clears the current context; any other argument must convert to a handle or
    // the answer is false.
    if (rt::arg(a, 0).is_null()) return Value(alcMakeContextCurrent(nullptr) != ALC_FALSE);
    ALCcontext* context = context_of(a, 0);
    return Value(context ? alcMakeContextCurrent(context) != ALC_FALSE : false);
  });
  using ContextFn = void (*)(ALCcontext*);
  static const std::pair<const char*, ContextFn> contexts[] = {
      {"alzt_alcProcessContext", alcProcessContext},
      {"alzt_alcSuspendContext", alcSuspendContext},
      {"alzt_alcDestroyContext", alcDestroyContext}};
  for (const auto& [name, fn] : contexts) {
    // The pointer is copied to a local for by-value capture, as in the id-list table.
    ContextFn call = fn;
    add(name, 1, [call](const Args& a) {
      if (ALCcontext* context = context_of(a, 0)) call(context);
      return Value();
    });
  }
  // With no current context, handle_value turns the null pointer into a null value.
  add("alzt_alcGetCurrentContext", 0,
      [](const Args&) { return NativeOpenAL::handle_value(alcGetCurrentContext()); });
  add("alzt_alcGetContextsDevice", 1, [](const Args& a) {
    ALCcontext* context = context_of(a, 0);
    return context ? NativeOpenAL::handle_value(alcGetContextsDevice(context)) : Value();
  });
  add("alzt_alcGetError", 1, [](const Args& a) {
    ALCdevice* device = device_of(a, 0);
    return device ? Value(static_cast<int>(alcGetError(device))) : Value();
  });
  add("alzt_alcGetString", 2, [](const Args& a) {
    ALCdevice* device = device_of(a, 0);
    if (!device) return Value();
    const ALCchar* s = alcGetString(device, I(a, 1));
    return s ? Value(std::string(s)) : Value();
  });
  add("alzt_alcGetIntegerv", 3, [](const Args& a) {
    ALCdevice* device = device_of(a, 0);
    if (!device) return Value();
    // The clamped size is both the storage length floor and the count OpenAL may write, so OpenAL
    // cannot write past the storage.
    ALCsizei size = std::max(I(a, 2), 0);
    return vector_query<ALCint>(size, [&](ALCint* v) { alcGetIntegerv(device, I(a, 1), size, v); });
  });
}

#undef ALZT_SET
#undef ALZT_GET

}  // namespace

Value NativeOpenAL::handle_value(const void* handle) {
  if (!handle) return Value();
  // The address becomes a double, which holds it exactly only while it fits in 53 bits.
  return Value(static_cast<double>(reinterpret_cast<uintptr_t>(handle)));
}

void* NativeOpenAL::handle_of(const Value& value) {
  if (!value.is_number()) return nullptr;
  double n = value.as_number();
  // Written as !(n > 0) so zero, negatives and NaN all give null. A fractional value is truncated.
  if (!(n > 0)) return nullptr;
  return reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<uint64_t>(n)));
}

void NativeOpenAL::register_entry_points() {
  register_al();
  register_alc();
}

}  // namespace zerv::native
