/*
 * Adds the type info of nine layout classes to the global class registry in one pass, so that they
 * can be looked up by their dotted names.
 */
#include "game/layout/RegisterLayoutTypes.h"

#include "game/layout/Employees.h"
#include "game/layout/EmployeesDesk.h"
#include "game/layout/Handbook.h"
#include "game/layout/HandbookDesk.h"
#include "game/layout/LayoutNotFullPrompt.h"
#include "game/layout/LayoutPage.h"
#include "game/layout/LayoutPaper.h"
#include "game/layout/NotEveryEmployeePrompt.h"
#include "game/layout/PrintFolder.h"
#include "runtime/Reflect.h"

void registerLayoutTypes() {
  // Types are added in list order; what add does with a name that is already present is up to the
  // registry.
  auto& registry = rt::ClassRegistry::instance();
  for (const rt::TypeInfo* info :
       {&components::LayoutPaper::classInfo(), &components::LayoutPage::classInfo(),
        &components::PrintFolder::classInfo(),
        &components::desk::NotEveryEmployeePrompt::classInfo(),
        &components::desk::LayoutNotFullPrompt::classInfo(),
        &components::desk::HandbookDesk::classInfo(),
        &components::desk::EmployeesDesk::classInfo(), &components::Handbook::classInfo(),
        &components::Employees::classInfo()})
    registry.add(*info);
}
