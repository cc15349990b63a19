/*
 * Adds the reflection type info of each listed component class to the shared class registry, so
 * the runtime can build and address these components by the names their classInfo gives. Each
 * classInfo builds its info once, in a function-local static, and returns a reference to it, so
 * the registry is handed the same object on every call.
 */
#include "game/components/RegisterComponentTypes.h"

#include "game/components/CityMap.h"
#include "game/components/DistributionAmount.h"
#include "game/components/MapNote.h"
#include "game/components/MessagePrompt.h"
#include "game/components/MouseEvents.h"
#include "game/components/ObjectIdentifier.h"
#include "game/components/ObjectTween.h"
#include "game/components/OpinionSmall.h"
#include "game/components/OpinionWindow.h"
#include "game/components/RepBar.h"
#include "game/components/ReturnToOriginDrop.h"
#include "game/components/ShowHideAudioPlayer.h"
#include "game/components/SpriteCursor.h"
#include "game/components/TokenStackHandler.h"
#include "game/components/Tooltip.h"
#include "game/components/TutorialOverlay.h"
#include "game/components/TweenMap.h"
#include "runtime/Reflect.h"

// The list holds 17 entries, each a pointer to one of those statics, so the loop copies no type
// info while building it. Calling classInfo here also forces each static to be built now rather
// than at its first use elsewhere.
void registerComponentTypes() {
  auto& registry = rt::ClassRegistry::instance();
  for (const rt::TypeInfo* info :
       {&components::MouseEvents::classInfo(), &components::ObjectIdentifier::classInfo(),
        &components::SpriteCursor::classInfo(), &components::ReturnToOriginDrop::classInfo(),
        &components::ObjectTween::classInfo(), &components::MessagePrompt::classInfo(),
        &components::TweenMap::classInfo(), &components::ShowHideAudioPlayer::classInfo(),
        &components::RepBar::classInfo(), &components::opinion::OpinionWindow::classInfo(),
        &components::desk::OpinionSmall::classInfo(), &components::Tooltip::classInfo(),
        &components::TutorialOverlay::classInfo(), &components::MapNote::classInfo(),
        &components::map::DistributionAmount::classInfo(),
        &components::TokenStackHandler::classInfo(), &components::map::Map::classInfo()})
    registry.add(*info);
}
