#pragma once
// The platform asset service, reduced to what start-up needs: the manifest's list of asset
// ids. The loaders grow in this class.
#include <string>
#include <vector>

#include "runtime/Object.h"

namespace zerv {
class Zerv;
}

namespace zerv::system::assets {

class Assets : public rt::Object {
 public:
  explicit Assets(zerv::Zerv* app);
  zerv::Zerv* app;
  std::vector<std::string> list;
  std::string root;
  std::string manifest_path = "manifest";

  bool listed(const std::string& id) const;
  std::string path(const std::string& id) const { return root + id; }
};

}  // namespace zerv::system::assets
