/*
 * Gathers the by-name tables of the model's managers, calendar, profile, journalists, document
 * importers and record types, and adds each one to the process-wide class registry. The tables are
 * handed over in a fixed order, one add call per table, so every type listed here can later be
 * found by name.
 */
#include "game/model/RegisterModelTypes.h"

#include "game/model/ArticleCSVImporter.h"
#include "game/model/ArticleManager.h"
#include "game/model/DialogCSVImporter.h"
#include "game/model/DialogManager.h"
#include "game/model/GlobalVars.h"
#include "game/model/JournalistCSVImporter.h"
#include "game/model/JournalistManager.h"
#include "game/model/LetterCSVImporter.h"
#include "game/model/LetterManager.h"
#include "game/model/PhysicsEditorJsonImporter.h"
#include "game/model/PolygonImporter.h"
#include "game/model/Profile.h"
#include "game/model/SoundCSVImporter.h"
#include "game/model/WeekManager.h"

// Must run before anything looks these types up by name. The record types are reached by calling
// type_info on a temporary instance; for SoundEventData that returns a function-local static
// table, so the pointer stays valid after the temporary is gone.
void registerModelTypes() {
  auto& registry = rt::ClassRegistry::instance();
  // The list holds pointers, so no TypeInfo is copied; each one is passed to add by reference.
  for (const rt::TypeInfo* info : {&GlobalVars::classInfo(),
                                   &WeekManager::classInfo(),
                                   &Profile::classInfo(),
                                   &personality::Journalist::classInfo(),
                                   &JournalistManager::classInfo(),
                                   &ArticleManager::classInfo(),
                                   &LetterManager::classInfo(),
                                   &DialogManager::classInfo(),
                                   &importers::ArticleCSVImporter::classInfo(),
                                   &importers::LetterCSVImporter::classInfo(),
                                   &importers::JournalistCSVImporter::classInfo(),
                                   &importers::DialogCSVImporter::classInfo(),
                                   &importers::SoundCSVImporter::classInfo(),
                                   &importers::PhysicsEditorJsonImporter::classInfo(),
                                   &utility::PolygonImporter::classInfo(),
                                   &ArticleData().type_info(),
                                   &ArticleLineData().type_info(),
                                   &LetterData().type_info(),
                                   &DialogData().type_info(),
                                   &DialogLineData().type_info(),
                                   &SoundEventData().type_info(),
                                   &DistrictData().type_info(),
                                   &WeeklyData().type_info(),
                                   &ProfileData().type_info()})
    registry.add(*info);
}
