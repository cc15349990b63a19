/*
 * Holds one Profile that is created on first use, behind static accessors. Every static getter and
 * setter calls Instance(), so the first use builds a profile seeded from GlobalVars, and Reset can
 * replace it. The score getters convert the stored double to int, and the district accessors check
 * the index. Weekly data is held by shared pointer, so every caller that fetches it reads and
 * changes the same object. classInfo exposes the field and the statics by name, reading integer
 * arguments through one converter.
 */
#include "game/model/Profile.h"

#include <algorithm>
#include <cmath>

#include "game/model/ByName.h"
#include "game/model/GlobalVars.h"
#include "runtime/Number.h"

std::shared_ptr<Profile> Profile::m_instance;

namespace {
// NaN reads as 0; any other value is converted by rt::to_int32_nan_min.
int scoreToInt(double v) {
  return std::isnan(v) ? 0 : rt::to_int32_nan_min(v);
}

std::shared_ptr<DistrictData> makeDistrict(double opinion) {
  auto d = std::make_shared<DistrictData>();
  d->opinion = opinion;
  return d;
}
}  // namespace

// Loyalist suspicion and the paper count start from GlobalVars, sensation starts at 1.0, and the
// other counters start at 0.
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
  // Two passes over the four opinions make eight districts, ordered north, west, east, south, then
  // the same four again. District 4 therefore starts with the same opinion as district 0.
  for (int round = 0; round < 2; ++round)
    for (double opinion : opinions) p.districtsData.push_back(makeDistrict(opinion));
  // Only this week's data gets four zeroed entries in each list; lastWeekData starts with empty
  // lists.
  p.weeklyData->districtsPop.assign(4, 0.0);
  p.weeklyData->districtsOp.assign(4, 0.0);
}

std::shared_ptr<Profile> Profile::Instance() {
  // The first caller creates the profile, and every later call returns that same pointer until
  // Reset replaces it.
  if (!m_instance) m_instance = std::make_shared<Profile>();
  return m_instance;
}

void Profile::Reset(bool fresh) {
  // Reset(false) keeps an existing profile, so only Reset(true) discards progress. Anyone still
  // holding the old pointer keeps the old object.
  if (fresh || !m_instance) m_instance = std::make_shared<Profile>();
}

int Profile::GetRebelScore() {
  return scoreToInt(Instance()->profileData.rebelScore);
}
void Profile::SetRebelScore(int value) {
  // The setters take ints, but a by-name write to profileData.rebelScore can still store a
  // fraction, which the getter then converts.
  Instance()->profileData.rebelScore = value;
}
int Profile::GetLoyalistScore() {
  return scoreToInt(Instance()->profileData.loyalistScore);
}
void Profile::SetLoyalistScore(int value) {
  Instance()->profileData.loyalistScore = value;
}
int Profile::GetPaperTokenCount() {
  return Instance()->profileData.paperTokens;
}
void Profile::SetPaperTokenCount(int value) {
  Instance()->profileData.paperTokens = value;
}

DistrictData* Profile::district(int index) {
  auto& d = Instance()->profileData.districtsData;
  // The bound is the vector's current size, so a by-name write that replaces districtsData changes
  // which indexes are valid.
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

void Profile::PushID(const std::string& id) {
  // Duplicates are kept; FindID only asks whether the id appears at least once.
  Instance()->profileData.ids.push_back(id);
}

bool Profile::FindID(const std::string& id) {
  const auto& ids = Instance()->profileData.ids;
  // Searches the pushed ids one by one, in order.
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::shared_ptr<WeeklyData> Profile::GetWeeklyData() {
  return Instance()->profileData.weeklyData;
}
void Profile::SetWeeklyData(std::shared_ptr<WeeklyData> data) {
  // Replaces the shared pointer; the old WeeklyData stays alive for anyone still holding it.
  Instance()->profileData.weeklyData = std::move(data);
}
std::shared_ptr<WeeklyData> Profile::GetLastWeekData() {
  // Goes through the virtual member functions, whereas GetWeeklyData reads the field directly.
  return Instance()->getLastWeekData();
}
void Profile::SetLastWeekData(std::shared_ptr<WeeklyData> data) {
  Instance()->setLastWeekData(std::move(data));
}

void Profile::TraceIDs() {
  Instance();
}
void Profile::SaveToFile() {
  Instance();
}
void Profile::LoadFromFile() {}

std::shared_ptr<WeeklyData> Profile::createWeeklyData(std::vector<double> districtsPop,
                                                      std::vector<double> districtsOp) {
  // Both lists are taken by value and moved in, so any length is accepted; nothing pads them to
  // four districts.
  auto w = std::make_shared<WeeklyData>();
  w->districtsPop = std::move(districtsPop);
  w->districtsOp = std::move(districtsOp);
  return w;
}

void Profile::setLastWeekData(std::shared_ptr<WeeklyData> data) {
  profileData.lastWeekData = std::move(data);
}
std::shared_ptr<WeeklyData> Profile::getLastWeekData() {
  return profileData.lastWeekData;
}

const rt::TypeInfo& Profile::classInfo() {
  using P = Profile;
  // Reads argument 0 as an int. It is reused for the district indexes and for the score and
  // paper-count setters.
  auto index = [](const rt::Args& a) { return rt::Convert<int>::from(rt::arg(a, 0)); };
  static const rt::TypeInfo info =
      rt::TypeBuilder<P>("Profile")
          .factory([](const rt::Args&) { return std::make_shared<P>(); })
          .field("profileData",
                 [](P& p) {
                   // Shares ownership with the profile (when it is shared), so writes by
                   // name reach it.
                   return rt::Value(
                       std::shared_ptr<ProfileData>(p.weak_from_this().lock(), &p.profileData));
                 })
          .method("setLastWeekData",
                  [](P& p, const rt::Args& a) {
                    // An argument that is not a WeeklyData gives a null pointer, which is stored,
                    // so getLastWeekData then returns null.
                    p.setLastWeekData(rt::arg(a, 0).object_as<WeeklyData>());
                  })
          .method("getLastWeekData",
                  [](P& p, const rt::Args&) { return rt::Value(p.getLastWeekData()); })
          .static_fn("Instance", [](const rt::Args&) { return rt::Value(Instance()); })
          .static_fn("Reset", [](const rt::Args& a) { Reset(rt::arg(a, 0).to_flag()); })
          .static_fn("GetRebelScore", [](const rt::Args&) { return rt::Value(GetRebelScore()); })
          .static_fn("SetRebelScore", [index](const rt::Args& a) { SetRebelScore(index(a)); })
          .static_fn("GetLoyalistScore",
                     [](const rt::Args&) { return rt::Value(GetLoyalistScore()); })
          .static_fn("SetLoyalistScore", [index](const rt::Args& a) { SetLoyalistScore(index(a)); })
          .static_fn("GetPaperTokenCount",
                     [](const rt::Args&) { return rt::Value(GetPaperTokenCount()); })
          .static_fn("SetPaperTokenCount",
                     [index](const rt::Args& a) { SetPaperTokenCount(index(a)); })
          .static_fn("GetDistrictOpinion",
                     [index](const rt::Args& a) { return rt::Value(GetDistrictOpinion(index(a))); })
          .static_fn("SetDistrictOpinion",
                     [index](const rt::Args& a) {
                       // The value is read with to_number, so it keeps fractions, unlike the
                       // values of the int score setters.
                       SetDistrictOpinion(index(a), rt::arg(a, 1).to_number());
                     })
          .static_fn(
              "GetDistrictPopularity",
              [index](const rt::Args& a) { return rt::Value(GetDistrictPopularity(index(a))); })
          .static_fn("SetDistrictPopularity",
                     [index](const rt::Args& a) {
                       SetDistrictPopularity(index(a), rt::arg(a, 1).to_number());
                     })
          .static_fn(
              "PushID",
              [](const rt::Args& a) { PushID(rt::Convert<std::string>::from(rt::arg(a, 0))); })
          .static_fn("FindID",
                     [](const rt::Args& a) {
                       return rt::Value(FindID(rt::Convert<std::string>::from(rt::arg(a, 0))));
                     })
          .static_fn("GetWeeklyData", [](const rt::Args&) { return rt::Value(GetWeeklyData()); })
          .static_fn(
              "SetWeeklyData",
              [](const rt::Args& a) { SetWeeklyData(rt::arg(a, 0).object_as<WeeklyData>()); })
          .static_fn("GetLastWeekData",
                     [](const rt::Args&) { return rt::Value(GetLastWeekData()); })
          .static_fn(
              "SetLastWeekData",
              [](const rt::Args& a) { SetLastWeekData(rt::arg(a, 0).object_as<WeeklyData>()); })
          .static_fn("TraceIDs", [](const rt::Args&) { TraceIDs(); })
          .static_fn("SaveToFile", [](const rt::Args&) { SaveToFile(); })
          .static_fn("LoadFromFile", [](const rt::Args&) { LoadFromFile(); })
          .static_fn("createWeeklyData",
                     [](const rt::Args& a) {
                       // Both lists are converted by byname::numbersFrom, the same converter
                       // WeeklyData's by-name list setters use.
                       return rt::Value(createWeeklyData(byname::numbersFrom(rt::arg(a, 0)),
                                                         byname::numbersFrom(rt::arg(a, 1))));
                     })
          .build();
  return info;
}
