/*
 * Keeps the coffee-break dialogs in one shared store, split at load into dialogs with some
 * requirement and dialogs with none. GetDialogByPriority counts the journalists at work, takes the
 * first requirement dialog whose checks all hold, and otherwise falls back to a random free
 * dialog. Each dialog handed out is erased, so the pools only shrink until Reset reads the
 * document again.
 */
#include "game/model/DialogManager.h"

#include <stdexcept>

#include "game/model/ByName.h"
#include "game/model/DialogCSVImporter.h"
#include "game/model/JournalistManager.h"
#include "game/model/ModelRandom.h"
#include "game/model/Profile.h"
#include "game/model/WeekManager.h"

std::shared_ptr<DialogManager> DialogManager::m_instance;

DialogManager::DialogManager() {
  sortDialogsByReq(importers::DialogCSVImporter::LoadFromCSV(DOCUMENT));
}

std::shared_ptr<DialogManager> DialogManager::Instance() {
  // Made on first use, which reads the dialog document; after Drop, the next call reads the
  // document again.
  if (!m_instance) m_instance = std::make_shared<DialogManager>();
  return m_instance;
}

DialogPtr DialogManager::GetRandomDialog() {
  return Instance()->getRandomDialog();
}
DialogPtr DialogManager::GetDialogByPriority() {
  return Instance()->getDialogByPriority();
}
void DialogManager::Reset() {
  m_instance = std::make_shared<DialogManager>();
}
void DialogManager::Drop() {
  m_instance.reset();
}

void DialogManager::sortDialogsByReq(const std::vector<DialogPtr>& dialogs) {
  for (const auto& d : dialogs) {
    // A dialog counts as free only when its id check is empty and every numeric check is -1 or
    // below.
    bool none = d->id_check == "" && !(d->loyalist_check > -1) && !(d->rebel_check > -1) &&
                !(d->week_check > -1) && !(d->employee_check > -1);
    (none ? m_noReqDialogs : m_reqDialogs).push_back(d);
  }
}

DialogPtr DialogManager::getRandomDialog() {
  if (m_noReqDialogs.empty()) return nullptr;
  // The pick is uniform over the remaining free dialogs, and erasing it means it cannot be picked
  // again before a Reset.
  int i = ModelRandom::index(static_cast<int>(m_noReqDialogs.size()));
  DialogPtr d = m_noReqDialogs[i];
  m_noReqDialogs.erase(m_noReqDialogs.begin() + i);
  return d;
}

DialogPtr DialogManager::getDialogByRequirements(int journalists) {
  for (auto it = m_reqDialogs.begin(); it != m_reqDialogs.end(); ++it) {
    const auto& d = **it;
    // Checks run in this order, and any failure moves on to the next dialog. Week and employee
    // checks need an exact match, while the rebel check needs at least its value: rebel_check 30
    // passes at a score of 30 or 45. loyalist_check takes no part in this choice.
    if (d.week_check != -1 && d.week_check != WeekManager::getWeek()) continue;
    if (d.rebel_check > -1 && !(Profile::GetRebelScore() >= d.rebel_check)) continue;
    if (d.id_check != "" && !Profile::FindID(d.id_check)) continue;
    if (d.employee_check != -1 && d.employee_check != journalists) continue;
    DialogPtr found = *it;
    // Returns right after erasing, so the erased iterator is never advanced.
    m_reqDialogs.erase(it);
    return found;
  }
  return nullptr;
}

DialogPtr DialogManager::getDialogByPriority() {
  int atWork = 0;
  // A staff list shorter than four counts the missing places as nobody at work.
  for (int i = 0; i < 4; ++i) {
    auto j = JournalistManager::Get(i);
    if (j && !j->get_resigned()) ++atWork;
  }
  if (auto d = getDialogByRequirements(atWork)) return d;
  if (auto d = getRandomDialog()) return d;
  // Reached only when no requirement dialog matches and the free pool is empty.
  throw std::runtime_error(
      "Could not find a dialog that matches current requirements. Possibly out of journalists.");
}

const rt::TypeInfo& DialogManager::classInfo() {
  using M = DialogManager;
  static const rt::TypeInfo info =
      rt::TypeBuilder<M>("DialogManager")
          .field("m_noReqDialogs", byname::objectsOf(&M::m_noReqDialogs),
                 byname::storeObjects(&M::m_noReqDialogs))
          .field("m_reqDialogs", byname::objectsOf(&M::m_reqDialogs),
                 byname::storeObjects(&M::m_reqDialogs))
          .method("sortDialogsByReq",
                  [](M& m, const rt::Args& a) {
                    m.sortDialogsByReq(byname::objectsFrom<DialogData>(rt::arg(a, 0)));
                  })
          .method("getRandomDialog",
                  [](M& m, const rt::Args&) { return rt::Value(m.getRandomDialog()); })
          .method("getDialogByPriority",
                  [](M& m, const rt::Args&) { return rt::Value(m.getDialogByPriority()); })
          .method(
              "getDialogByRequirements",
              [](M& m, const rt::Args& a) {
                return rt::Value(m.getDialogByRequirements(rt::Convert<int>::from(rt::arg(a, 0))));
              })
          .static_fn("Instance", [](const rt::Args&) { return rt::Value(Instance()); })
          .static_fn("GetRandomDialog",
                     [](const rt::Args&) { return rt::Value(GetRandomDialog()); })
          .static_fn("GetDialogByPriority",
                     [](const rt::Args&) { return rt::Value(GetDialogByPriority()); })
          .static_fn("Reset", [](const rt::Args&) { Reset(); })
          .build();
  return info;
}
