#pragma once
// Drawable entities on the headless core: a renderer over recording GL (its default batcher is
// where visuals go unless told otherwise), a plain default scene, and textures of any size.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Vesk.h"
#include "engine/scene/Scene.h"
#include "platform/RegisterTypes.h"
#include "renderer/core/Batcher.h"
#include "renderer/core/Texture.h"
#include "renderer/geometry/Geometry.h"
#include "tests/renderer/RendererFakes.h"

class VisualTest : public rfakes::RendererTest {
 protected:
  std::shared_ptr<vesk::Scene> scene;

  void SetUp() override {
    RendererTest::SetUp();
    zerv::register_types();
    vesk::Vesk::renderer = renderer;
    scene = vesk::Scene::create("visual scene");
    vesk::Vesk::scene = scene;
  }
  void TearDown() override {
    scene->empty();
    scene = nullptr;
    vesk::Vesk::reset();
    RendererTest::TearDown();
  }

  calvane::TexturePtr texture(int width, int height, const std::string& id = "picture.png") {
    auto t = calvane::Texture::create(rt::Record::make({{"id", id}}));
    t->width = t->width_actual = width;
    t->height = t->height_actual = height;
    return t;
  }

  static bool in_batcher(const calvane::geometry::Geometry& g, const calvane::BatcherPtr& b) {
    for (const auto& weak : g.batchers)
      if (weak.lock() == b) return true;
    return false;
  }
};
