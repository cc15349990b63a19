// The packed asset file: what the builder writes the game reads back exactly, anything else is
// refused naming the file, and an unpacked pack turns its items into cached resources, fonts
// after the pictures they draw with.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Audio.h"
#include "engine/core/Vesk.h"
#include "engine/resources/BytesResource.h"
#include "engine/resources/ResourceHooks.h"
#include "engine/resources/Resources.h"
#include "game/assets/Pack.h"
#include "game/assets/Packer.h"
#include "game/model/ParcelManager.h"
#include "game/utility/GameLog.h"
#include "platform/assets/AssetBytes.h"
#include "platform/assets/AssetRecords.h"
#include "platform/assets/Assets.h"
#include "platform/assets/NativeAssets.h"
#include "platform/assets/ReadAhead.h"
#include "platform/types/EventTypes.h"
#include "platform/audio/Sound.h"
#include "renderer/core/BitmapFont.h"
#include "renderer/core/Texture.h"
#include "runtime/Zlib.h"
#include "tests/game/ModelTestSupport.h"
#include "tests/renderer/GlFakeSupport.h"
#include "tests/support/ScratchDir.h"

namespace {

std::vector<uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

class PackTest : public ::testing::Test {
 protected:
  std::vector<std::string> printed;
  std::vector<std::string> warnings;
  MemoryDocuments documents;

  void SetUp() override {
    Packer::print = [this](const std::string& line) { printed.push_back(line); };
    GameLog::setSink([this](const std::string& line) { warnings.push_back(line); });
    documents.publish();
    vesk::ResourceHooks::assets = [this] { return documents.assets; };
  }
  void TearDown() override {
    Pack::resetPrefetch();
    Pack::forgetPictures();
    vesk::Vesk::audio = nullptr;
    vesk::ResourceHooks::reset();
    Packer::reset();
    GameLog::setSink({});
    MemoryDocuments::unpublish();
  }

  // The packed bytes as the preload leaves them: a bytes resource in the cache.
  void cachePack(const std::string& id, const std::vector<uint8_t>& packed) {
    zerv::api::buffers::Uint8Array view(static_cast<double>(packed.size()));
    if (!packed.empty()) std::memcpy(view.data(), packed.data(), packed.size());
    auto asset = std::make_shared<zerv::system::assets::AssetBytes>(documents.assets, id, view);
    auto resource = vesk::resource::Resource::create<vesk::resource::BytesResource>(
        rt::Record::make({{"id", id}, {"system", rt::Value(documents.cache)}, {"asset", rt::Value(asset)}}));
    resource->set_state(vesk::ResourceState::loaded);
    documents.cache->add(resource);
  }
};

TEST_F(PackTest, WhatIsPackedUnpacksExactlyWithAndWithoutZip) {
  PackRecord pack;
  pack.id = "data";
  pack.items["assets/documents/a.csv"] = bytes("a;b\n");
  pack.items["assets/textures/packs/x.png"] = {0x89, 'P', 'N', 'G', 0, '\n', 0xFF, '\r', 0};
  pack.items["assets/empty.txt"] = {};
  // An id and content that look like the layout's own lines must not confuse the reader.
  pack.items["assets/9 9\n.txt"] = bytes("12 3\nOSTREVEL-PACK 1\n");
  for (bool zip : {true, false}) {
    Packer::use_zip = zip;
    const auto packed = Packer::compress_pack(pack);
    const PackRecord back = Packer::uncompress_pack(packed, "data.parcel");
    EXPECT_EQ(back.id, pack.id) << zip;
    EXPECT_EQ(back.items, pack.items) << zip;
    // Deflated data starts with a zlib header; otherwise the layout's first line shows.
    EXPECT_EQ(packed[0] == 0x78, zip);
  }
}

TEST_F(PackTest, PackingAndUnpackingEachPrintOneLineWithCountAndSizes) {
  PackRecord pack{"data", {{"assets/a.txt", std::vector<uint8_t>(2048, 'a')}}};
  Packer::uncompress_pack(Packer::compress_pack(pack));
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_EQ(printed[0].rfind("data: packed 1 items / before:2.", 0), 0u) << printed[0];
  EXPECT_NE(printed[0].find(" Kb / after:"), std::string::npos) << printed[0];
  EXPECT_EQ(printed[1].rfind("data: unpacked 1 items / before:", 0), 0u) << printed[1];
  EXPECT_NE(printed[1].find(" / after:2."), std::string::npos) << printed[1];
}

TEST_F(PackTest, AMalformedPackIsRefusedNamingTheFileAndTheProblem) {
  Packer::use_zip = false;
  const std::string head = "OSTREVEL-PACK 1\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "not a pack (bad header)"},
      {"PK\x03\x04 something else", "not a pack (bad header)"},
      {head + "4 1\ndata", "bad length line of an item"},
      {head + "4 x\ndata", "bad length line of the pack id"},
      {head + "99 0\ndata", "the pack id runs past the end of the pack"},
      {head + "4 1\ndata5 100\nabcdeshort", "item \"abcde\" runs past the end of the pack"},
      {head + "4 2\ndata1 1\nax1 1\nay", "item \"a\" is packed twice"},
      {head + "4 0\ndataextra", "bytes after the last item"},
      {head + "4 1\ndata-1 0\n", "bad length line of an item"},
      {head + "4 1\ndata99999999999999999999999 0\n", "bad length line of an item"},
  };
  for (const auto& [text, problem] : cases) {
    try {
      Packer::uncompress_pack(bytes(text), "assets/data.parcel");
      ADD_FAILURE() << "accepted " << text;
    } catch (const Packer::PackError& e) {
      EXPECT_EQ(std::string(e.what()), "assets/data.parcel: " + problem) << text;
    }
  }
  // A zipped pack whose stream is cut short.
  Packer::use_zip = true;
  auto packed = Packer::compress_pack(PackRecord{"data", {{"a.txt", bytes("hello")}}});
  packed.resize(packed.size() / 2);
  try {
    Packer::uncompress_pack(packed, "assets/data.parcel");
    ADD_FAILURE() << "accepted a cut stream";
  } catch (const Packer::PackError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("assets/data.parcel: ", 0), 0u) << e.what();
  }
}

// Records the order in which the creators run instead of making resources.
class RecordingPack : public Pack {
 public:
  using Pack::Pack;
  std::vector<std::string> calls;
  void create_font(const std::string& id) override { calls.push_back("font " + id); }
  void create_text(const std::string& id) override { calls.push_back("text " + id); }
  void create_json(const std::string& id) override { calls.push_back("json " + id); }
  void create_sound(const std::string& id) override { calls.push_back("sound " + id); }
  void create_texture(const std::string& id) override { calls.push_back("texture " + id); }
};

TEST_F(PackTest, PreloadMakesEachKindByExtensionAndFontsLast) {
  // "a.fnt" sorts before "a.png" and "b.txt": the font still comes after both.
  PackRecord pack{"data",
                  {{"assets/a.fnt", {}},
                   {"assets/a.png", {}},
                   {"assets/b.txt", {}},
                   {"assets/c.json", {}},
                   {"assets/d.csv", {}},
                   {"assets/e.jpg", {}},
                   {"assets/f.ogg", {}},
                   {"assets/LICENSES.md", {}},
                   {"assets/noextension", {}}}};
  cachePack("assets/data.parcel", Packer::compress_pack(pack));
  RecordingPack unpacked("assets/data.parcel", {}, false);
  EXPECT_TRUE(unpacked.calls.empty());
  unpacked.preload();
  EXPECT_EQ(unpacked.calls,
            (std::vector<std::string>{"texture assets/a.png", "text assets/b.txt",
                                      "json assets/c.json", "text assets/d.csv",
                                      "texture assets/e.jpg", "sound assets/f.ogg",
                                      "font assets/a.fnt"}));
}

TEST_F(PackTest, DocumentsOfThePackAreFoundInTheCacheAndABrokenOneIsReportedAndSkipped) {
  cachePack("assets/data.parcel",
            Packer::compress_pack(PackRecord{"data",
                                             {{"assets/documents/x.csv", bytes("a;b")},
                                              {"assets/documents/v.json", bytes(R"({"k": 2})")},
                                              {"assets/documents/bad.json", bytes("{nope")}}}));
  int called = 0;
  Pack pack("assets/data.parcel", [&called](Pack& p) { called = static_cast<int>(p.pack.items.size()); });
  EXPECT_EQ(called, 3);
  auto text = ParcelManager::findText("assets/documents/x.csv");
  ASSERT_TRUE(text && text->asset);
  EXPECT_EQ(text->asset->text, "a;b");
  auto json = ParcelManager::findJson("assets/documents/v.json");
  ASSERT_TRUE(json && json->asset);
  EXPECT_EQ(rt::get(json->asset->json, "k").as_int(), 2);
  EXPECT_EQ(ParcelManager::findJson("assets/documents/bad.json"), nullptr);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind("asset pack: assets/documents/bad.json: not valid JSON", 0), 0u)
      << warnings[0];
  // A creator for an id the pack lacks does nothing.
  pack.create_text("assets/documents/none.csv");
  EXPECT_EQ(ParcelManager::findText("assets/documents/none.csv"), nullptr);
}

// What the pack could not make is kept with what is wrong with it, for whoever needs the item to
// say so, while the rest is made as before.
TEST_F(PackTest, TheItemsThatCouldNotBeMadeAreKeptWithWhatIsWrongWithThem) {
  const std::string orphan = "info face=\"f\" size=8\ncommon lineHeight=8 base=6\npage id=0 file=\"gone.png\"\n";
  cachePack("assets/data.parcel",
            Packer::compress_pack(PackRecord{"data",
                                             {{"assets/documents/v.json", bytes(R"({"k": 2})")},
                                              {"assets/documents/bad.json", bytes("{nope")},
                                              {"assets/fonts/f.fnt", bytes(orphan)}}}));
  Pack pack("assets/data.parcel");
  ASSERT_EQ(pack.unusable.size(), 2u);
  EXPECT_EQ(pack.unusable[0].file(), "assets/documents/bad.json");
  EXPECT_EQ(pack.unusable[0].problem(), "not valid JSON");
  ASSERT_EQ(pack.unusable[0].details().size(), 1u) << "the parser's words";
  EXPECT_STREQ(pack.unusable[1].what(),
               "assets/fonts/f.fnt: its page assets/fonts/gone.png is not in the pack");
  EXPECT_TRUE(ParcelManager::findJson("assets/documents/v.json"));
  EXPECT_EQ(warnings.size(), 2u) << "each is reported as before";
}

// The pack file read and unpacked while the window opens: the pack made from the very bytes
// the platform's load took is not inflated again and makes the same resources; bytes from
// anywhere else are unpacked as usual.
TEST_F(PackTest, APackUnpackedAheadIsTakenOnlyForTheBytesReadAhead) {
  testsupport::ScratchDir dir;
  const PackRecord record{"data",
                          {{"assets/documents/x.csv", bytes("a;b")},
                           {"assets/documents/v.json", bytes(R"({"k": 2})")},
                           {"assets/documents/bad.json", bytes("{nope")}}};
  const std::string path = dir.write("data.parcel", Packer::compress_pack(record));
  struct Case {
    const char* cached;
    bool taken;
  };
  for (const Case& c : {Case{"the buffer read ahead", true}, Case{"a copy of it", false}}) {
    warnings.clear();
    printed.clear();
    Pack::prefetch("assets/data.parcel", path);
    auto read = zerv::system::io::ReadAhead::take(path);  // what the platform's load does
    ASSERT_TRUE(read && *read) << c.cached;
    if (c.taken) {
      auto asset = std::make_shared<zerv::system::assets::AssetBytes>(
          documents.assets, "assets/data.parcel", zerv::api::buffers::Uint8Array(*read));
      auto resource = vesk::resource::Resource::create<vesk::resource::BytesResource>(
          rt::Record::make({{"id", "assets/data.parcel"},
                            {"system", rt::Value(documents.cache)},
                            {"asset", rt::Value(asset)}}));
      resource->set_state(vesk::ResourceState::loaded);
      documents.cache->add(resource);
    } else {
      cachePack("assets/data.parcel", std::vector<uint8_t>((*read)->data(),
                                                           (*read)->data() + (*read)->get_length()));
    }
    // Inflating now would misread the deflated bytes: only a pack unpacked ahead comes out.
    Packer::use_zip = false;
    if (!c.taken) {
      EXPECT_THROW(Pack pack("assets/data.parcel"), Packer::PackError) << c.cached;
      Packer::use_zip = true;
      continue;
    }
    Pack pack("assets/data.parcel");
    Packer::use_zip = true;
    EXPECT_EQ(pack.pack.items, record.items);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].rfind("data: unpacked 3 items / before:", 0), 0u) << printed[0];
    EXPECT_EQ(documents.cache->bytes("assets/data.parcel"), nullptr);
    auto json = ParcelManager::findJson("assets/documents/v.json");
    ASSERT_TRUE(json && json->asset);
    EXPECT_EQ(rt::get(json->asset->json, "k").as_int(), 2);
    EXPECT_EQ(ParcelManager::findText("assets/documents/x.csv")->asset->text, "a;b");
    // A document that does not parse is reported as when the pack is unpacked here.
    EXPECT_EQ(ParcelManager::findJson("assets/documents/bad.json"), nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("asset pack: assets/documents/bad.json: not valid JSON", 0), 0u)
        << warnings[0];
  }
}

TEST_F(PackTest, APackThatWasNotLoadedOrIsNoPackIsAnErrorNamingIt) {
  EXPECT_THROW(
      {
        try {
          Pack pack("assets/data.parcel");
        } catch (const Packer::PackError& e) {
          EXPECT_STREQ(e.what(), "assets/data.parcel: the asset pack was not loaded");
          throw;
        }
      },
      Packer::PackError);
  cachePack("assets/data.parcel", bytes("garbage"));
  EXPECT_THROW(Pack pack("assets/data.parcel"), Packer::PackError);
}

TEST_F(PackTest, ThePackedBytesLeaveTheCacheOnceUnpacked) {
  cachePack("assets/data.parcel",
            Packer::compress_pack(PackRecord{"data", {{"assets/documents/x.csv", bytes("a;b")}}}));
  Pack pack("assets/data.parcel");
  EXPECT_EQ(pack.pack.items.at("assets/documents/x.csv"), bytes("a;b"));
  EXPECT_EQ(documents.cache->bytes("assets/data.parcel"), nullptr);
  ASSERT_TRUE(ParcelManager::findText("assets/documents/x.csv"));
  // What the pack made stays; the pack itself is not there to unpack twice.
  EXPECT_THROW(Pack again("assets/data.parcel"), Packer::PackError);
}

// A decoder that notes, for each picture it is asked to decode, how many of the pack's pictures
// had already settled (uploaded or failed); the bytes "broken" do not decode.
class NotingDecoder : public zerv::core::native::assets::Assets {
 public:
  NotingDecoder() : Assets(nullptr) {}
  std::function<int()> settled;
  std::vector<std::string> decoded;

  zerv::api::PromisePtr image_info_from_bytes(const std::optional<std::string>& id,
                                              const zerv::api::buffers::Uint8Array& bytes,
                                              int32_t) override {
    decoded.push_back(*id + " after " + std::to_string(settled()));
    const bool broken = bytes.byte_length() == 6;
    return zerv::api::Promise::create([id, broken](const zerv::api::PromiseCallback& resolve,
                                                   const zerv::api::PromiseCallback& reject) {
      if (broken) return reject(rt::Value(std::string("not a picture")));
      auto image = std::make_shared<zerv::types::ImageDesc>();
      image->id = *id;
      image->width = image->height = image->width_actual = image->height_actual = 2;
      image->pixels = zerv::api::buffers::Uint8Array(16.0);
      resolve(rt::Value(image));
    });
  }
};

// Pictures and fonts are looked up in the cache by kind: the renderer's kinds are known to it.
class PackPictureTest : public PackTest, public testsupport::FakeGl {
 protected:
  void SetUp() override {
    PackTest::SetUp();
    vesk::Resources::install_renderer_loaders();
  }
  void TearDown() override {
    vesk::Resources::reset_loaders();
    PackTest::TearDown();
  }
};

// No picture is decoded before something asks for it; those asked for are decoded in the order
// asked, one at a time, each uploaded before the next begins, and a broken one holds none up.
TEST_F(PackPictureTest, PicturesWaitUntilAskedForThenDecodeOneAtATimeInTheOrderAsked) {
  const std::vector<std::string> ids = {"assets/a.png", "assets/b.png", "assets/c.jpg",
                                        "assets/never.png"};
  auto decoder = std::make_shared<NotingDecoder>();
  decoder->settled = [this, &ids] {
    int settled = 0;
    for (const auto& id : ids) {
      auto texture = documents.cache->get(id);
      if (texture && (texture->get_state() == vesk::ResourceState::loaded ||
                      texture->get_state() == vesk::ResourceState::failed))
        ++settled;
    }
    return settled;
  };
  documents.assets->module = decoder;
  cachePack("assets/data.parcel",
            Packer::compress_pack(PackRecord{"data",
                                             {{ids[0], bytes("pic")},
                                              {ids[1], bytes("broken")},
                                              {ids[2], bytes("pic")},
                                              {ids[3], bytes("pic")}}}));
  { Pack pack("assets/data.parcel"); }
  for (int i = 0; i < 20; ++i) zerv::api::Promises::step();
  EXPECT_TRUE(decoder->decoded.empty());
  for (const auto& id : ids) EXPECT_EQ(documents.cache->get(id)->get_state(), vesk::ResourceState::loading) << id;

  // Through the cache (as a load list does) and by lookup (as a screen does).
  auto c = documents.cache->load_texture(ids[2]);
  auto a = documents.cache->load_texture(ids[0]);
  ParcelManager::findTexture(ids[1]);
  EXPECT_EQ(a->state, zerv::api::PromiseState::pending);
  for (int i = 0; i < 20; ++i) zerv::api::Promises::step();

  EXPECT_EQ(decoder->decoded, (std::vector<std::string>{"assets/c.jpg after 0", "assets/a.png after 1",
                                                        "assets/b.png after 2"}));
  ASSERT_EQ(a->state, zerv::api::PromiseState::fulfilled);
  auto texture = a->result.object_as<calvane::Texture>();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture, documents.cache->get(ids[0]));
  EXPECT_EQ(texture->get_state(), vesk::ResourceState::loaded);
  EXPECT_EQ(texture->width, 2);
  EXPECT_EQ(c->state, zerv::api::PromiseState::fulfilled);
  EXPECT_EQ(documents.cache->get(ids[1])->get_state(), vesk::ResourceState::failed);
  EXPECT_EQ(documents.cache->get(ids[3])->get_state(), vesk::ResourceState::loading);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "asset pack: assets/b.png: not a picture");
  // Asked for again, a decoded picture is not decoded twice.
  documents.cache->load_texture(ids[0]);
  ParcelManager::findTexture(ids[2]);
  for (int i = 0; i < 20; ++i) zerv::api::Promises::step();
  EXPECT_EQ(decoder->decoded.size(), 3u);
  documents.assets->module = nullptr;
}

// A font's page is decoded when the font is asked for, and a request for the font waits for it.
TEST_F(PackPictureTest, AFontsPagesAreDecodedWhenTheFontIsAskedForAndWaitedFor) {
  auto decoder = std::make_shared<NotingDecoder>();
  decoder->settled = [] { return 0; };
  documents.assets->module = decoder;
  const std::string font = "info face=\"f\" size=8\ncommon lineHeight=8 base=6\npage id=0 file=\"f.png\"\n";
  cachePack("assets/data.parcel",
            Packer::compress_pack(PackRecord{"data",
                                             {{"assets/fonts/f.fnt", bytes(font)},
                                              {"assets/fonts/f.png", bytes("pic")}}}));
  { Pack pack("assets/data.parcel"); }
  for (int i = 0; i < 20; ++i) zerv::api::Promises::step();
  EXPECT_TRUE(decoder->decoded.empty());

  auto asked = documents.cache->load_font("assets/fonts/f.fnt");
  for (int i = 0; i < 20; ++i) zerv::api::Promises::step();
  EXPECT_EQ(decoder->decoded, (std::vector<std::string>{"assets/fonts/f.png after 0"}));
  ASSERT_EQ(asked->state, zerv::api::PromiseState::fulfilled);
  auto found = asked->result.object_as<calvane::BitmapFont>();
  ASSERT_TRUE(found);
  EXPECT_EQ(found, ParcelManager::findFont("f"));
  ASSERT_TRUE(found->pages.count(0) && found->pages.at(0));
  EXPECT_EQ(found->pages.at(0)->get_state(), vesk::ResourceState::loaded);
  documents.assets->module = nullptr;
}

// Decodes bytes starting with "big" as 512 x 512 (1 MiB of pixels) and any others as 2 x 2,
// through a promise as a load does and at once as a picture let go is decoded again, noting the
// latter; "big, gone" does not decode a second time.
class SizingDecoder : public zerv::core::native::assets::Assets {
 public:
  SizingDecoder() : Assets(nullptr) {}
  std::vector<std::string> again;

  zerv::api::PromisePtr image_info_from_bytes(const std::optional<std::string>& id,
                                              const zerv::api::buffers::Uint8Array& bytes,
                                              int32_t) override {
    auto image = decode(*id, bytes);
    return zerv::api::Promise::create(
        [image](const zerv::api::PromiseCallback& resolve, const zerv::api::PromiseCallback&) {
          resolve(rt::Value(image));
        });
  }
  zerv::types::ImageDescPtr image_decode_from_bytes(const std::string& id,
                                                    const zerv::api::buffers::Uint8Array& bytes,
                                                    int32_t) override {
    again.push_back(id);
    if (text(bytes) == "big, gone")
      throw zerv::types::Error(zerv::types::Error::error, "not a picture any more");
    return decode(id, bytes);
  }

 private:
  static std::string text(const zerv::api::buffers::Uint8Array& bytes) {
    std::string out;
    for (int i = 0; i < bytes.byte_length(); ++i) out += static_cast<char>(bytes[i]);
    return out;
  }
  static zerv::types::ImageDescPtr decode(const std::string& id,
                                          const zerv::api::buffers::Uint8Array& bytes) {
    const int side = text(bytes).rfind("big", 0) == 0 ? 512 : 2;
    auto image = std::make_shared<zerv::types::ImageDesc>();
    image->id = id;
    image->width = image->height = image->width_actual = image->height_actual = side;
    image->pixels = zerv::api::buffers::Uint8Array(4.0 * side * side);
    return image;
  }
};

// A large picture the screen on show has not drawn is let go and decoded again from its packed
// bytes the first time it is drawn; one drawn, or small, is kept; one that no longer decodes is
// reported naming it, and draws as nothing instead of failing the frame.
TEST_F(PackPictureTest, LargePicturesTheScreenDoesNotDrawAreLetGoAndDecodedAgainWhenDrawn) {
  auto decoder = std::make_shared<SizingDecoder>();
  documents.assets->module = decoder;
  const std::vector<std::string> ids = {"assets/drawn.png", "assets/undrawn.png",
                                        "assets/small.png", "assets/gone.png"};
  cachePack("assets/data.parcel",
            Packer::compress_pack(PackRecord{"data",
                                             {{ids[0], bytes("big")},
                                              {ids[1], bytes("big")},
                                              {ids[2], bytes("small")},
                                              {ids[3], bytes("big, gone")}}}));
  { Pack pack("assets/data.parcel"); }
  for (const auto& id : ids) documents.cache->load_texture(id);
  for (int i = 0; i < 20; ++i) zerv::api::Promises::step();
  std::map<std::string, std::shared_ptr<calvane::Texture>> t;
  for (const auto& id : ids) {
    t[id] = std::dynamic_pointer_cast<calvane::Texture>(documents.cache->get(id));
    ASSERT_TRUE(t[id] && t[id]->get_state() == vesk::ResourceState::loaded) << id;
  }

  Pack::screenEntered();
  t[ids[0]]->bind();
  Pack::letGoUndrawnPictures();
  EXPECT_FALSE(t[ids[0]]->storage_released());
  EXPECT_TRUE(t[ids[1]]->storage_released());
  EXPECT_FALSE(t[ids[2]]->storage_released());
  EXPECT_TRUE(t[ids[3]]->storage_released());
  EXPECT_TRUE(decoder->again.empty());

  forget();
  t[ids[1]]->bind();
  EXPECT_EQ(decoder->again, std::vector<std::string>{ids[1]});
  EXPECT_FALSE(t[ids[1]]->storage_released());
  EXPECT_EQ(gl.count("zerv_gl_create_texture"), 1u);
  ASSERT_EQ(gl.count("zerv_gl_tex_image_2d"), 1u);
  EXPECT_EQ(gl.named("zerv_gl_tex_image_2d")[0].args[3], rt::Value(512));
  EXPECT_EQ(t[ids[1]]->get_state(), vesk::ResourceState::loaded);

  t[ids[3]]->bind();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "asset pack: assets/gone.png: decoding it again: not a picture any more");

  // On the next screen, what that one does not draw goes, the picture drawn before too.
  Pack::screenEntered();
  Pack::letGoUndrawnPictures();
  EXPECT_TRUE(t[ids[0]]->storage_released());
  EXPECT_TRUE(t[ids[1]]->storage_released());
  Pack::forgetPictures();
  documents.assets->module = nullptr;
}

// Notes every sound made from bytes; a sound made is found by its name.
class NotingAudio : public vesk::Audio {
 public:
  NotingAudio() : vesk::Audio(nullptr) {}
  std::vector<std::string> made;
  std::map<std::string, std::shared_ptr<zerv::system::audio::Sound>> sounds;
  std::shared_ptr<zerv::system::audio::Sound> create_from_bytes(
      const std::string& name, const zerv::api::buffers::Uint8Array& bytes,
      std::optional<int> format) override {
    made.push_back(name + " " + std::to_string(bytes.byte_length()) + " bytes format " +
                   std::to_string(format.value_or(-1)));
    return sounds[name] = std::make_shared<zerv::system::audio::Sound>(nullptr, name);
  }
  std::shared_ptr<zerv::system::audio::Sound> create_stream_from_bytes(
      const std::string& name, const zerv::api::buffers::Uint8Array& bytes,
      std::optional<int> format) override {
    made.push_back(name + " " + std::to_string(bytes.byte_length()) + " bytes format " +
                   std::to_string(format.value_or(-1)) + " streamed");
    return sounds[name] = std::make_shared<zerv::system::audio::Sound>(nullptr, name, true);
  }
  std::shared_ptr<zerv::system::audio::Sound> get(const std::string& name) override {
    auto found = sounds.find(name);
    return found == sounds.end() ? nullptr : found->second;
  }
};

// A sound no load list names is made at once under its file name; one a list names waits for
// that list's request and is made once, under the list's name, from the packed bytes, streamed
// when the list marks it as music. Requests for sounds the pack does not carry go where they
// went before.
TEST_F(PackTest, ListedSoundsAreMadeOnceWhenTheirListAsksAndUnderItsName) {
  auto audio = std::make_shared<NotingAudio>();
  vesk::Vesk::audio = audio;
  std::vector<std::string> passed;
  vesk::ResourceHooks::audio_create = [&passed](const rt::Value& id, const rt::Value&,
                                                const rt::Value&) {
    passed.push_back(id.as_string());
    return zerv::api::Promise::resolve(rt::Value());
  };
  cachePack("assets/data.parcel",
            Packer::compress_pack(PackRecord{"data",
                                             {{"assets/sounds/button_hover.wav", bytes("hover")},
                                              {"assets/music/dunmarra_menu-loop.ogg", bytes("loop")},
                                              {"assets/sounds/erase.wav", bytes("erase!")}}}));
  { Pack pack("assets/data.parcel"); }
  EXPECT_EQ(audio->made, (std::vector<std::string>{"button_hover 5 bytes format 2"}));

  const std::string loop = "assets/music/dunmarra_menu-loop.ogg";
  for (int i = 0; i < 2; ++i) {
    auto made = vesk::ResourceHooks::audio_create(rt::Value(loop), rt::Value("menu_music"), rt::Value());
    zerv::api::Promises::step();
    ASSERT_EQ(made->state, zerv::api::PromiseState::fulfilled);
    EXPECT_EQ(made->result.object_as<zerv::system::audio::Sound>(), audio->get("menu_music"));
  }
  vesk::ResourceHooks::audio_create(rt::Value("assets/sounds/erase.wav"), rt::Value("erase"), rt::Value());
  EXPECT_EQ(audio->made, (std::vector<std::string>{"button_hover 5 bytes format 2",
                                                   "menu_music 4 bytes format 1 streamed",
                                                   "erase 6 bytes format 2"}));
  EXPECT_EQ(audio->get("dunmarra_menu-loop"), nullptr);
  vesk::ResourceHooks::audio_create(rt::Value("assets/sounds/elsewhere.wav"), rt::Value("x"), rt::Value());
  EXPECT_EQ(passed, (std::vector<std::string>{"assets/sounds/elsewhere.wav"}));
}

// The lists' music is what streams; their effects, and sounds no list names, are made whole.
TEST(PackSounds, TheMusicIsWhatTheLoadListsMarkAsMusic) {
  const auto music = Pack::music();
  const struct {
    const char* id;
    bool music;
  } cases[] = {
      {"assets/music/dunmarra_menu-loop.ogg", true},
      {"assets/music/ink_and_cigarettes.ogg", true},
      {"assets/music/projector.ogg", true},
      {"assets/sounds/erase.wav", false},
      {"assets/sounds/button_hover.wav", false},
  };
  for (const auto& c : cases) EXPECT_EQ(music.count(c.id) != 0, c.music) << c.id;
}

TEST(PackSounds, NamesAndFormatsComeFromTheFileName) {
  const struct {
    const char* id;
    const char* name;
    int format;
  } cases[] = {
      {"assets/sounds/erase.wav", "erase", zerv::types::AudioFormatType::wav},
      {"assets/music/dunmarra_menu-loop.ogg", "dunmarra_menu-loop", zerv::types::AudioFormatType::ogg},
      {"assets/music/x.pcm", "x", zerv::types::AudioFormatType::unknown},
      {"paper-sound_2.wav", "paper-sound_2", zerv::types::AudioFormatType::wav},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Pack::soundName(c.id), c.name) << c.id;
    EXPECT_EQ(Pack::soundFormat(c.id), c.format) << c.id;
  }
}

}  // namespace
