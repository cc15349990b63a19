#pragma once
// The letters that reach the editor's desk: each desk week takes every letter whose
// requirements hold then; a letter handed out leaves the store for the rest of the game.
#include <memory>
#include <string>
#include <vector>

#include "game/model/LetterData.h"
#include "runtime/Object.h"
#include "runtime/Reflect.h"

class LetterManager : public rt::Object {
 public:
  // The by-name table of the class.
  static const rt::TypeInfo& classInfo();
  const rt::TypeInfo& type_info() const override { return classInfo(); }

  static constexpr const char* DOCUMENT = "assets/documents/letters_eng.csv";

  LetterManager();

  std::vector<LetterPtr> m_letters;

  static std::shared_ptr<LetterManager> Instance();
  static LetterPtr GetLetterByIndex(int index);
  static LetterPtr GetLetterByRequirements();
  static std::vector<LetterPtr> GetLettersByRequirements();
  static void Reset();
  static void Drop();

  virtual LetterPtr getLetterByRequirements();
  virtual std::vector<LetterPtr> getLettersByRequirements();
  // The staff index a sender names ("A", "Kind:F", ...), or -1 for anyone else.
  virtual int getEmployeeFromSender(const std::string& sender);

 private:
  static std::shared_ptr<LetterManager> m_instance;
  bool qualifies(const LetterData& letter);
};
