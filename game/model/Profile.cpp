#include "game/model/Profile.h"

#include <algorithm>
#include <cmath>

#include "game/model/GlobalVars.h"
#include "runtime/Number.h"

std::shared_ptr<Profile> Profile::m_instance;

namespace {
int scoreToInt(double v) { return std::isnan(v) ? 0 : rt::to_int32_nan_min(v); }
}  // namespace

Profile::Profile() {
  auto& p = profileData;
  p.weeklyData = createWeeklyData({}, {});
  p.lastWeekData = createWeeklyData({}, {});
  p.rebelScore = 0;
  p.loyalistScore = GlobalVars::LOYALIST_SUSPICION;
  p.currency = 0;
  p.sensationScore = 1.0;
  p.currentWeek = 0;
  p.paperTokens = GlobalVars::STARTING_PAPERS;
  const double opinions[4] = {GlobalVars::NORTH_REBEL, GlobalVars::WEST_REBEL,
                              GlobalVars::EAST_REBEL, GlobalVars::SOUTH_REBEL};
  for (int round = 0; round < 2; ++round)
    for (double opinion : opinions)
      p.districtsData.push_back(std::make_shared<DistrictData>(DistrictData{0.0, opinion}));
  p.weeklyData->districtsPop.assign(4, 0.0);
  p.weeklyData->districtsOp.assign(4, 0.0);
}

std::shared_ptr<Profile> Profile::Instance() {
  if (!m_instance) m_instance = std::make_shared<Profile>();
  return m_instance;
}

void Profile::Reset(bool fresh) {
  if (fresh || !m_instance) m_instance = std::make_shared<Profile>();
}

int Profile::GetRebelScore() { return scoreToInt(Instance()->profileData.rebelScore); }
void Profile::SetRebelScore(int value) { Instance()->profileData.rebelScore = value; }
int Profile::GetLoyalistScore() { return scoreToInt(Instance()->profileData.loyalistScore); }
void Profile::SetLoyalistScore(int value) { Instance()->profileData.loyalistScore = value; }
int Profile::GetPaperTokenCount() { return Instance()->profileData.paperTokens; }
void Profile::SetPaperTokenCount(int value) { Instance()->profileData.paperTokens = value; }

DistrictData* Profile::district(int index) {
  auto& d = Instance()->profileData.districtsData;
  if (index < 0 || index >= static_cast<int>(d.size())) return nullptr;
  return d[index].get();
}

double Profile::GetDistrictOpinion(int index) {
  auto* d = district(index);
  return d ? d->opinion : 0.0;
}
void Profile::SetDistrictOpinion(int index, double value) {
  if (auto* d = district(index)) d->opinion = value;
}
double Profile::GetDistrictPopularity(int index) {
  auto* d = district(index);
  return d ? d->popularity : 0.0;
}
void Profile::SetDistrictPopularity(int index, double value) {
  if (auto* d = district(index)) d->popularity = value;
}

void Profile::PushID(const std::string& id) { Instance()->profileData.ids.push_back(id); }

bool Profile::FindID(const std::string& id) {
  const auto& ids = Instance()->profileData.ids;
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::shared_ptr<WeeklyData> Profile::GetWeeklyData() { return Instance()->profileData.weeklyData; }
void Profile::SetWeeklyData(std::shared_ptr<WeeklyData> data) {
  Instance()->profileData.weeklyData = std::move(data);
}
std::shared_ptr<WeeklyData> Profile::GetLastWeekData() { return Instance()->getLastWeekData(); }
void Profile::SetLastWeekData(std::shared_ptr<WeeklyData> data) {
  Instance()->setLastWeekData(std::move(data));
}

void Profile::TraceIDs() { Instance(); }
void Profile::SaveToFile() { Instance(); }
void Profile::LoadFromFile() {}

std::shared_ptr<WeeklyData> Profile::createWeeklyData(std::vector<double> districtsPop,
                                                      std::vector<double> districtsOp) {
  auto w = std::make_shared<WeeklyData>();
  w->districtsPop = std::move(districtsPop);
  w->districtsOp = std::move(districtsOp);
  return w;
}

void Profile::setLastWeekData(std::shared_ptr<WeeklyData> data) {
  profileData.lastWeekData = std::move(data);
}
std::shared_ptr<WeeklyData> Profile::getLastWeekData() { return profileData.lastWeekData; }
