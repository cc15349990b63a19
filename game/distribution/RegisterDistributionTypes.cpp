/*
 * registerDistributionTypes gathers the TypeInfo of twelve distribution classes and adds each to
 * the single class registry in one loop. Each classInfo() builds its description in a
 * function-local static on first call, so this loop is also what first constructs any of them not
 * yet asked for.
 */
#include "game/distribution/RegisterDistributionTypes.h"

#include "game/distribution/ArticleTray.h"
#include "game/distribution/DistributionOverlay.h"
#include "game/distribution/DistributionTab.h"
#include "game/distribution/DistrictDistribution.h"
#include "game/distribution/DistrictInfo.h"
#include "game/distribution/DistrictOpinionBars.h"
#include "game/distribution/PaperOrientation.h"
#include "game/distribution/PapersInStock.h"
#include "game/distribution/Sales.h"
#include "game/distribution/SalesDistrictPanel.h"
#include "game/distribution/TokenStack.h"
#include "runtime/Reflect.h"

void registerDistributionTypes() {
  auto& registry = rt::ClassRegistry::instance();
  // The list holds the addresses of the static infos, so the registry is handed the same objects
  // classInfo() returns rather than fresh builds.
  for (const rt::TypeInfo* info : {&components::distribution::TokenStack::classInfo(),
                                   &components::distribution::PapersInStock::classInfo(),
                                   &components::distribution::DistrictInfo::classInfo(),
                                   &components::distribution::DistrictDistribution::classInfo(),
                                   &components::distribution::OrientationBar::classInfo(),
                                   &components::distribution::PaperOrientation::classInfo(),
                                   &components::distribution::DistrictOpinion::classInfo(),
                                   &components::distribution::SalesDistrict::classInfo(),
                                   &components::distribution::ArticleTray::classInfo(),
                                   &components::distribution::DistributionOverlay::classInfo(),
                                   &components::distribution::Sales::classInfo(),
                                   &components::distribution::DistributionTab::classInfo()})
    registry.add(*info);
}
