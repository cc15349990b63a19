#include "platform/assets/Assets.h"

#include <algorithm>

namespace zerv::system::assets {

Assets::Assets(zerv::Zerv* app) : app(app) {}

bool Assets::listed(const std::string& id) const {
  return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace zerv::system::assets
