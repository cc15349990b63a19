#pragma once
// A number of papers shown as piles of paper tokens: one token per 100,000 papers (piled in
// columns of ten), one per 10,000 and one per 1,000; what lies below 1,000 is not drawn. The
// tokens hang under the owning entity's transform, standing on y = 0 and centred on x = 0, so
// the owner places the display by moving its entity. Every count change rebuilds the piles
// from sprites borrowed from the game's sprite pool, and they go back there on `clear`.
//
// Each frame name carries a number ten times smaller than the papers its token stands for:
// "papers_10000" is the 100,000 token, "papers_1000" the 10,000, "papers_100" the 1,000.
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/resources/TexturePackerData.h"
#include "engine/scene/Component.h"
#include "engine/visuals/Sprite.h"

namespace components::distribution {

class TokenStack : public vesk::Component {
 public:
  using PackPtr = vesk::importers::texturepacker::TexturePackerDataPtr;
  static constexpr const char* NAME = "TokenStack";
  static constexpr int MAX_STACK_HEIGHT = 10;
  static constexpr int STACK_OFFSET = 2;
  static constexpr int HOVER_OFFSET = 3;
  static constexpr int COLUMN_PADDING = 3;

  TokenStack(calvane::TexturePtr texture, PackPtr packData, double depth);

  calvane::TexturePtr m_texture;
  PackPtr m_packData;
  double m_depth = 0;
  std::vector<vesk::SpritePtr> m_hundredThousandStack;
  std::vector<vesk::SpritePtr> m_tenThousandStack;
  std::vector<vesk::SpritePtr> m_thousandStack;
  int32_t m_tokenCount = 0;
  int32_t m_numSelectedTokens = 0;

  void init() override;
  void onadded() override;
  void onremoved() override {}
  void ondestroy() override;

  // The last count given, as given.
  virtual int32_t get_tokenCount() const { return m_tokenCount; }
  // Tokens picked out of the piles for carrying; nothing selects any yet, so 0.
  virtual int32_t get_numSelectedTokens() const { return m_numSelectedTokens; }
  virtual void setTokenCount(int32_t count);
  // Clears the display and lays out that many tokens of each kind (none for 0 or less).
  virtual void createTokenStack(int32_t hundredThousands, int32_t tenThousands, int32_t thousands);
  // Every token back to the pool; the piles are empty afterwards.
  virtual void clear();
  virtual void mouseMove(const rt::Value&) {}
  virtual void mouseDown(const rt::Value&) {}
  virtual void mouseUp(const rt::Value&) {}
  virtual void show(const rt::Value& event);
  virtual void hide(const rt::Value& event);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  void setVisible(bool visible);
};

// Shows or hides a count display: "show" or "hide" on the stack's entity, then each visual
// made visible and active, or invisible and inactive.
void showCountDisplay(TokenStack& stack, std::initializer_list<vesk::EntityPtr> visuals,
                      bool visible);

}  // namespace components::distribution
