#include "game/model/GlobalVars.h"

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
