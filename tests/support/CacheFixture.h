#pragma once
// A platform object with real IO and asset services, an engine resource cache reached through
// the resource hooks, and a scratch folder for files: what tests of loaded resources share.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/resources/ResourceHooks.h"
#include "engine/resources/Resources.h"
#include "platform/RegisterTypes.h"
#include "platform/Zerv.h"
#include "platform/api/Promises.h"
#include "platform/assets/Assets.h"
#include "platform/assets/IO.h"
#include "platform/native/NativeEntryPoints.h"
#include "tests/support/ScratchDir.h"

class CacheFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    zerv::register_types();
    zerv::native::NativeEntryPoints::reset();
    app = std::make_shared<zerv::Zerv>();
    app->io = std::make_shared<zerv::system::io::IO>(app.get());
    app->assets = std::make_shared<zerv::system::assets::Assets>(app.get());
    cache = std::make_shared<vesk::Resources>();
    vesk::ResourceHooks::set_resources([this] { return cache; });
    vesk::ResourceHooks::assets = [this] { return app->assets; };
    folder = scratch.root();
  }
  void TearDown() override {
    cache.reset();
    zerv::api::Promises::reset();
    vesk::ResourceHooks::reset();
    zerv::Zerv::reset_statics();
  }
  std::string write(const std::string& name, const std::string& content) {
    std::string p = (folder / name).string();
    std::ofstream(p, std::ios::binary) << content;
    return p;
  }
  // Loads complete over a few steps of the promise queue.
  static void settle() {
    for (int i = 0; i < 8; ++i) zerv::api::Promises::step();
  }
  std::shared_ptr<zerv::Zerv> app;
  std::shared_ptr<vesk::Resources> cache;
  testsupport::ScratchDir scratch;
  std::filesystem::path folder;
};
