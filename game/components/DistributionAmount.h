#pragma once
// One district's paper counter on the city map: the district's name, an editable number of
// papers and a token stack of the same count. An edit moves papers between the shared stock
// ("PapersInStock" on the scene entity "district_amount_distribution") and the district; an
// increase larger than the stock holds is refused and the field shows the district's count
// again. The count, the stack entity ("<owner>_stack") and the stack exist from `onadded`.
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/visuals/Text.h"
#include "game/distribution/TokenStack.h"
#include "game/ui/NumField.h"

namespace components::map {

class DistributionAmount : public vesk::Component {
 public:
  static constexpr const char* NAME = "DistributionAmount";
  static constexpr int FONT_SIZE = 16;
  static constexpr int LABEL_FONT_SIZE = 4;

  explicit DistributionAmount(const std::string& label);

  std::shared_ptr<ui::NumField> m_text;
  std::shared_ptr<distribution::TokenStack> m_tokenStack;
  std::shared_ptr<vesk::Text> m_label;

  void init() override {}
  void update(double) override {}
  void onadded() override;
  void onremoved() override {}
  void ondestroy() override {}

  // The field's change callback: takes the change from the stock or gives it back.
  virtual void onChange(const std::shared_ptr<ui::NumField>& field);
  // Shows `count` in the field and the stack; the stock is not touched.
  virtual void setUnitCount(int32_t count);
  // 0 until the display is built.
  virtual int32_t GetTokenCount();
  virtual void show(const rt::Value& event);
  virtual void hide(const rt::Value& event);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  void showCount(int32_t count);
};

}  // namespace components::map
