#include "game/model/GlobalVars.h"

#include "game/model/ByName.h"

double GlobalVars::TWEEN_SCALE = 1.0;
double GlobalVars::DISTRICT_MULTIPLIER = 1.0;
int GlobalVars::STARTING_PAPERS = 80000;
int GlobalVars::STARTING_WEEK = 0;
int GlobalVars::LOYALIST_SUSPICION = 0;
std::string GlobalVars::START_STATE = "menu";
double GlobalVars::NORTH_REBEL = 0.0;
double GlobalVars::WEST_REBEL = 0.0;
double GlobalVars::EAST_REBEL = 0.0;
double GlobalVars::SOUTH_REBEL = 0.0;
rt::Value GlobalVars::IDS;
double GlobalVars::LOYALIST_POSITIVE_MULTIPLIER = 0.0;
double GlobalVars::LOYALIST_NEGATIVE_MULTIPLIER = 0.0;

void GlobalVars::reset() {
  TWEEN_SCALE = 1.0;
  DISTRICT_MULTIPLIER = 1.0;
  STARTING_PAPERS = 80000;
  STARTING_WEEK = 0;
  LOYALIST_SUSPICION = 0;
  START_STATE = "menu";
  NORTH_REBEL = WEST_REBEL = EAST_REBEL = SOUTH_REBEL = 0.0;
  IDS = rt::Value();
  LOYALIST_POSITIVE_MULTIPLIER = 0.0;
  LOYALIST_NEGATIVE_MULTIPLIER = 0.0;
}

const rt::TypeInfo& GlobalVars::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<GlobalVars>("GlobalVars")
          .static_fn("TWEEN_SCALE", byname::staticValue(TWEEN_SCALE))
          .static_fn("DISTRICT_MULTIPLIER", byname::staticValue(DISTRICT_MULTIPLIER))
          .static_fn("STARTING_PAPERS", byname::staticValue(STARTING_PAPERS))
          .static_fn("STARTING_WEEK", byname::staticValue(STARTING_WEEK))
          .static_fn("LOYALIST_SUSPICION", byname::staticValue(LOYALIST_SUSPICION))
          .static_fn("START_STATE", byname::staticValue(START_STATE))
          .static_fn("NORTH_REBEL", byname::staticValue(NORTH_REBEL))
          .static_fn("WEST_REBEL", byname::staticValue(WEST_REBEL))
          .static_fn("EAST_REBEL", byname::staticValue(EAST_REBEL))
          .static_fn("SOUTH_REBEL", byname::staticValue(SOUTH_REBEL))
          .static_fn("IDS", byname::staticValue(IDS))
          .static_fn("LOYALIST_POSITIVE_MULTIPLIER",
                     byname::staticValue(LOYALIST_POSITIVE_MULTIPLIER))
          .static_fn("LOYALIST_NEGATIVE_MULTIPLIER",
                     byname::staticValue(LOYALIST_NEGATIVE_MULTIPLIER))
          .build();
  return info;
}
