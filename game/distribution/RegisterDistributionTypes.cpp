#include "game/distribution/RegisterDistributionTypes.h"

#include "game/distribution/DistrictOpinionBars.h"
#include "game/distribution/SalesDistrictPanel.h"
#include "runtime/Reflect.h"

void registerDistributionTypes() {
  auto& registry = rt::ClassRegistry::instance();
  registry.add(components::distribution::DistrictOpinion::classInfo());
  registry.add(components::distribution::SalesDistrict::classInfo());
}
