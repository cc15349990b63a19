/*
 * Adds the type information of nine desk components to the process-wide class registry, one
 * `registry.add` per type, so the registry can find each of them by its dotted name once
 * `registerDeskTypes` has run.
 */
#include "game/desk/RegisterDeskTypes.h"

#include "game/desk/Article.h"
#include "game/desk/ArticleDeskFolder.h"
#include "game/desk/DeskMat.h"
#include "game/desk/JournalistFolders.h"
#include "game/desk/Letter.h"
#include "game/desk/LetterDeskBundle.h"
#include "game/desk/LetterTray.h"
#include "game/desk/NoContentPrompt.h"
#include "game/desk/RefusePrompt.h"
#include "runtime/Reflect.h"

void registerDeskTypes() {
  auto& registry = rt::ClassRegistry::instance();
  // The calls run in the order of this list; each entry is the address of that class's
  // `classInfo()` result, dereferenced for `add`.
  for (const rt::TypeInfo* info :
       {&components::desk::Article::classInfo(), &components::desk::RefusePrompt::classInfo(),
        &components::desk::NoContentPrompt::classInfo(),
        &components::desk::JournalistFolders::classInfo(),
        &components::desk::ArticleDeskFolder::classInfo(),
        &components::desk::DeskMat::classInfo(), &components::desk::LetterTray::classInfo(),
        &components::desk::Letter::classInfo(),
        &components::desk::LetterDeskBundle::classInfo()})
    registry.add(*info);
}
