#pragma once
// The papers of the week's stock not yet given to a district: a handwritten number with the
// token piles of the same count under it. The count lives in the token stack; the districts'
// amounts read it before taking papers and write the reduced count back.
#include <memory>

#include "engine/scene/Component.h"
#include "engine/visuals/Text.h"
#include "game/distribution/TokenStack.h"

namespace components::distribution {

class PapersInStock : public vesk::Component {
 public:
  static constexpr const char* NAME = "PapersInStock";
  static constexpr int FONT_SIZE = 16;
  static const calvane::Color& COLOR();

  explicit PapersInStock(double depth);

  std::shared_ptr<vesk::Text> m_text;
  std::shared_ptr<TokenStack> m_tokenStack;
  double m_depth = 0;

  void init() override {}
  void update(double) override {}
  // Builds the number and a token entity named after the owner + "_stack".
  void onadded() override;
  void onremoved() override {}
  void ondestroy() override {}

  virtual void SetTokenCount(int32_t count);
  // 0 until the display is built.
  virtual int32_t GetTokenCount();
  // Reads the four districts' counts; the stock keeps its own count, so nothing changes.
  virtual void AdjustTokenCount();
  virtual void show(const rt::Value& event);
  virtual void hide(const rt::Value& event);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();
};

}  // namespace components::distribution
