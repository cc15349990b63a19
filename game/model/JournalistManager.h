#pragma once
// The staff list, loaded from the journalists document, handed out by index (0 Anne, 1 Frank,
// 2 Phil, 3 Julie).
#include <memory>
#include <vector>

#include "game/model/Journalist.h"
#include "runtime/Object.h"
#include "runtime/Reflect.h"

class JournalistManager : public rt::Object {
 public:
  // The by-name table of the class.
  static const rt::TypeInfo& classInfo();
  const rt::TypeInfo& type_info() const override { return classInfo(); }

  using JournalistArray = std::vector<std::shared_ptr<personality::Journalist>>;
  static constexpr const char* DOCUMENT = "assets/documents/journalists.csv";

  JournalistManager() = default;

  // Null until the staff is first loaded.
  std::shared_ptr<JournalistArray> m_journalists;

  static std::shared_ptr<JournalistManager> Instance();
  static std::shared_ptr<personality::Journalist> Get(int index);
  static void Reset(int value = 0);
  static void ResetJournalistArticles();
  // Drops the manager (for tests).
  static void Drop();

  virtual std::shared_ptr<JournalistArray> get_journalists();
  virtual void reset(int value);
  virtual std::shared_ptr<personality::Journalist> get(int index);
  virtual void resetJournalistArticles();

 private:
  static std::shared_ptr<JournalistManager> m_instance;
};
