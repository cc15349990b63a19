#pragma once
// A hover motion: while the pointer is over the entity it slides to the hover position, and
// when the pointer leaves it slides back to where it stood when the component was added. Both
// moves take half a second. The hover position is (0, 0) until `set_hoverTween` is called,
// which must happen after the component has been added.
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/tween/actuators/IGenericActuator.h"
#include "renderer/math/Forward.h"

namespace components {

class ObjectTween : public vesk::Component {
 public:
  static constexpr const char* NAME = "ObjectTween";
  static constexpr double DURATION = 0.5;

  ObjectTween();

  calvane::VectorPtr m_hoverTween;
  calvane::VectorPtr m_originTween;
  std::string m_triggerFrom;
  vesk::tween::actuators::IGenericActuatorPtr m_tween;

  void init() override;
  void update(double dt) override {}
  void onadded() override;
  void onremoved() override {}
  void ondestroy() override;

  // Copies x and y through the vector's setters; z and w are kept.
  virtual calvane::VectorPtr set_hoverTween(const calvane::VectorPtr& position);
  virtual calvane::VectorPtr get_hoverTween() const;
  virtual calvane::VectorPtr get_originTween() const;
  // Kept for whoever sets it; the motion does not depend on it.
  virtual std::string get_triggerFrom() const;
  virtual std::string set_triggerFrom(const std::string& value);
  // "mouse.on_enter" and "mouse.on_exit"; payloads are not read. Before the component has been
  // added there is nowhere to go, and both do nothing.
  virtual void onEnter(const rt::Value& event);
  virtual void onExit(const rt::Value& event);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& classInfo();

 private:
  void slideTo(const calvane::Vector& target);
  void stopTween();
};

}  // namespace components
