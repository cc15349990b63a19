#pragma once
// The coffee-break dialogs: a dialog whose requirements hold comes first, otherwise a random
// one without requirements. A dialog handed out leaves the store.
#include <memory>
#include <vector>

#include "game/model/DialogData.h"
#include "runtime/Object.h"
#include "runtime/Reflect.h"

class DialogManager : public rt::Object {
 public:
  // The by-name table of the class.
  static const rt::TypeInfo& classInfo();
  const rt::TypeInfo& type_info() const override { return classInfo(); }

  static constexpr const char* DOCUMENT = "assets/documents/dialogs_eng.csv";

  DialogManager();

  std::vector<DialogPtr> m_noReqDialogs;
  std::vector<DialogPtr> m_reqDialogs;

  static std::shared_ptr<DialogManager> Instance();
  static DialogPtr GetRandomDialog();
  static DialogPtr GetDialogByPriority();
  static void Reset();
  static void Drop();

  virtual void sortDialogsByReq(const std::vector<DialogPtr>& dialogs);
  virtual DialogPtr getRandomDialog();
  virtual DialogPtr getDialogByPriority();
  virtual DialogPtr getDialogByRequirements(int journalists);

 private:
  static std::shared_ptr<DialogManager> m_instance;
};
