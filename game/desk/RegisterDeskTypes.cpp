#include "game/desk/RegisterDeskTypes.h"

#include "game/desk/Article.h"
#include "game/desk/ArticleDeskFolder.h"
#include "game/desk/JournalistFolders.h"
#include "game/desk/NoContentPrompt.h"
#include "game/desk/RefusePrompt.h"
#include "runtime/Reflect.h"

void registerDeskTypes() {
  [[maybe_unused]] auto& registry = rt::ClassRegistry::instance();
  for (const rt::TypeInfo* info : {&components::desk::Article::classInfo(),
                                   &components::desk::RefusePrompt::classInfo(),
                                   &components::desk::NoContentPrompt::classInfo(),
                                   &components::desk::JournalistFolders::classInfo(),
                                   &components::desk::ArticleDeskFolder::classInfo()})
    registry.add(*info);
}
