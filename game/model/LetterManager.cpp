/*
 * Keeps the letters not yet handed out and picks which ones reach the desk. qualifies tests a
 * letter against the current week, the sender journalist's happiness and suspicion, and the
 * profile's scores and IDs. The pick methods remove each match from m_letters, so a letter comes
 * once. Reset reloads the whole document.
 */
#include "game/model/LetterManager.h"

#include "game/model/ByName.h"
#include "game/model/JournalistManager.h"
#include "game/model/LetterCSVImporter.h"
#include "game/model/Profile.h"
#include "game/model/WeekManager.h"
#include "runtime/Number.h"

std::shared_ptr<LetterManager> LetterManager::m_instance;

// Loading in the constructor means every new manager, including the one Reset makes, starts from
// the full document.
LetterManager::LetterManager() : m_letters(importers::LetterCSVImporter::LoadFromCSV(DOCUMENT)) {}

std::shared_ptr<LetterManager> LetterManager::Instance() {
  if (!m_instance) m_instance = std::make_shared<LetterManager>();
  return m_instance;
}

LetterPtr LetterManager::GetLetterByIndex(int index) {
  const auto& letters = Instance()->m_letters;
  // Indexes the letters still held, so a letter's index shifts down once an earlier one is handed
  // out.
  if (index < 0 || index >= static_cast<int>(letters.size())) return nullptr;
  return letters[index];
}

LetterPtr LetterManager::GetLetterByRequirements() {
  return Instance()->getLetterByRequirements();
}

std::vector<LetterPtr> LetterManager::GetLettersByRequirements() {
  return Instance()->getLettersByRequirements();
}

void LetterManager::Reset() {
  m_instance = std::make_shared<LetterManager>();
}

void LetterManager::Drop() {
  m_instance.reset();
}

int LetterManager::getEmployeeFromSender(const std::string& sender) {
  std::string code = rt::trim(sender);
  auto colon = code.find(':');
  // Drops a prefix before the colon: "Kind:F" gives "F" and so 1. A colon in first place leaves
  // the text as it is, so ":F" gives -1.
  if (colon != std::string::npos && colon >= 1) code = rt::split(code, ":")[1];
  if (code == "A") return 0;
  if (code == "F") return 1;
  if (code == "P") return 2;
  if (code == "J") return 3;
  return -1;
}

bool LetterManager::qualifies(const LetterData& letter) {
  int e = getEmployeeFromSender(letter.sender);
  // A set week_check must equal the current week exactly.
  if (letter.week_check != -1 && letter.week_check != WeekManager::getWeek()) return false;
  // A letter about a journalist the staff list does not hold never comes.
  auto journalist = e != -1 ? JournalistManager::Get(e) : nullptr;
  // The comfort and employee checks apply only when the sender is staff; for any other sender they
  // are passed over.
  if (e != -1 && letter.comfort_check != -1) {
    // Passes when happiness is at or below the check: with comfort_check 30, happiness 30 passes
    // and 31 fails.
    if (!journalist || !(journalist->get_happiness() <= letter.comfort_check)) return false;
  }
  // The rebel score passes when equal to rebel_check, but the loyalist score must be strictly
  // above loyalist_check, so a score of 5 against a check of 5 fails.
  if (letter.rebel_check != -1 && !(Profile::GetRebelScore() >= letter.rebel_check)) return false;
  if (letter.loyalist_check != -1 && !(Profile::GetLoyalistScore() > letter.loyalist_check))
    return false;
  if (e != -1 && letter.employee_loyalist_check != -1) {
    // Suspicion must be strictly above the check.
    if (!journalist || !(journalist->get_suspicion() > letter.employee_loyalist_check))
      return false;
  }
  // An empty or single-space ID check means no requirement.
  if (letter.id_check != "" && letter.id_check != " " && !Profile::FindID(letter.id_check))
    return false;
  return true;
}

LetterPtr LetterManager::getLetterByRequirements() {
  // Takes the first qualifying letter in document order and erases it. Returning straight after
  // the erase means the invalidated iterator is never used again.
  for (auto it = m_letters.begin(); it != m_letters.end(); ++it) {
    if (!qualifies(**it)) continue;
    LetterPtr letter = *it;
    m_letters.erase(it);
    return letter;
  }
  return nullptr;
}

std::vector<LetterPtr> LetterManager::getLettersByRequirements() {
  std::vector<LetterPtr> result;
  while (auto letter = getLetterByRequirements()) result.push_back(letter);
  return result;
}

const rt::TypeInfo& LetterManager::classInfo() {
  using M = LetterManager;
  static const rt::TypeInfo info =
      rt::TypeBuilder<M>("LetterManager")
          .field("m_letters", byname::objectsOf(&M::m_letters), byname::storeObjects(&M::m_letters))
          .method("getLetterByRequirements",
                  [](M& m, const rt::Args&) { return rt::Value(m.getLetterByRequirements()); })
          .method(
              "getLettersByRequirements",
              [](M& m, const rt::Args&) { return byname::objects(m.getLettersByRequirements()); })
          .method("getEmployeeFromSender",
                  [](M& m, const rt::Args& a) {
                    return rt::Value(
                        m.getEmployeeFromSender(rt::Convert<std::string>::from(rt::arg(a, 0))));
                  })
          .static_fn("Instance", [](const rt::Args&) { return rt::Value(Instance()); })
          .static_fn("GetLetterByIndex",
                     [](const rt::Args& a) {
                       return rt::Value(GetLetterByIndex(rt::Convert<int>::from(rt::arg(a, 0))));
                     })
          .static_fn("GetLetterByRequirements",
                     [](const rt::Args&) { return rt::Value(GetLetterByRequirements()); })
          .static_fn("GetLettersByRequirements",
                     [](const rt::Args&) { return byname::objects(GetLettersByRequirements()); })
          .static_fn("Reset", [](const rt::Args&) { Reset(); })
          .build();
  return info;
}
