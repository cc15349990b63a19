/*
 * Tests the identity objects vesk::ID and vesk::Objects. Each takes a name and an id, and an empty
 * id is replaced by a freshly generated one. Named records every call of the name and id setters.
 * This shows that `_identify` sends the first name and id through the overridable setters, and
 * that writing by name reaches those setters only with Access::Property.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/ID.h"
#include "engine/core/Objects.h"
#include "runtime/Reflect.h"

namespace {
// Records every call of the setters that construction and renames go through.
class Named : public vesk::Objects {
 public:
  static std::shared_ptr<Named> create(const std::string& name, const std::string& id) {
    auto n = std::make_shared<Named>();
    // `_identify` runs after construction, so the overridden setters are reached. A virtual call
    // made from the base constructor would not reach them.
    n->_identify(name, id);
    return n;
  }
  std::vector<std::string> seen;
  std::string set_name(const std::string& v) override {
    seen.push_back("name:" + v);
    return Objects::set_name(v);
  }
  std::string set_id(const std::string& v) override {
    seen.push_back("id:" + v);
    return Objects::set_id(v);
  }
};
}  // namespace

TEST(CoreIdentity, NameDefaultsEmptyAndMissingIdsAreFreshAndDistinct) {
  struct Case {
    const char* name;
    const char* id;
    bool fresh;
  } cases[] = {{"", "", true}, {"menu", "", true}, {"menu", "given", false}};
  for (const auto& c : cases) {
    vesk::ID plain(c.name, c.id);
    vesk::Objects obj(c.name, c.id);
    EXPECT_EQ(plain.name, c.name);
    EXPECT_EQ(obj.get_name(), c.name);
    if (c.fresh) {
      EXPECT_FALSE(plain.id.empty());
      EXPECT_FALSE(obj.get_id().empty());
      EXPECT_NE(plain.id, obj.get_id());
    } else {
      EXPECT_EQ(plain.id, c.id);
      EXPECT_EQ(obj.get_id(), c.id);
    }
  }
}

TEST(CoreIdentity, ManyFreshIdsNeverCollide) {
  std::set<std::string> ids;
  // Twenty thousand default-built IDs must all be distinct, so the set's size equals the count.
  for (int i = 0; i < 20000; ++i) ids.insert(vesk::ID().id);
  EXPECT_EQ(ids.size(), 20000u);
}

TEST(CoreIdentity, SubclassSettersSeeTheFirstNameAndIdThroughTheFactory) {
  auto n = Named::create("desk", "");
  ASSERT_EQ(n->seen.size(), 2u);
  // The name is set before the id, and the id passed to set_id is the generated one.
  EXPECT_EQ(n->seen[0], "name:desk");
  EXPECT_EQ(n->seen[1], "id:" + n->get_id());
}

TEST(CoreIdentity, ByNameWritesGoThroughSettersOnlyAsProperties) {
  auto n = Named::create("a", "x");
  n->seen.clear();
  rt::set(*n, "name", rt::Value("b"), rt::Access::Property);
  // Access::Plain writes the field without calling set_name, yet reading it back gives the new
  // value "c".
  rt::set(*n, "name", rt::Value("c"), rt::Access::Plain);
  EXPECT_EQ(n->seen, (std::vector<std::string>{"name:b"}));
  EXPECT_EQ(rt::get(*n, "name").as_string(), "c");
  vesk::ID id("s", "t");
  // ID is writable by name with the default access, and the write changes its `name` field.
  rt::set(id, "name", rt::Value("u"));
  EXPECT_EQ(id.name, "u");
}
