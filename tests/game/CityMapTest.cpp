// The city map and its districts' paper counters: what the map builds and where, show and hide
// passing down to every counter, and an edited counter moving papers to and from the stock.
#include "DistributionTestSupport.h"
#include "game/components/CityMap.h"
#include "game/components/DistributionAmount.h"
#include "game/distribution/PapersInStock.h"
#include "game/utility/EntityEvents.h"

using components::distribution::PapersInStock;
using components::map::DistributionAmount;
using components::map::Map;

namespace {

// Builds a map entity at (100, 135) carrying a Map component. It also builds a separate entity
// whose PapersInStock starts at 0 papers; the district counters' edits draw from that stock and
// return to it.
class CityMapTest : public DistributionTest {
 public:
  std::shared_ptr<vesk::Entity> mapEntity;
  std::shared_ptr<Map> map;
  std::shared_ptr<PapersInStock> stock;

  void SetUp() override {
    DistributionTest::SetUp();
    mapEntity = entity("map_entity");
    mapEntity->set_pos(calvane::Vector::create(100, 135));
    map = std::dynamic_pointer_cast<Map>(mapEntity->add(std::make_shared<Map>()));
    auto stockEntity = entity("district_amount_distribution");
    stock = std::dynamic_pointer_cast<PapersInStock>(
        stockEntity->add(std::make_shared<PapersInStock>(0)));
  }

  // Child 0 of the map is its picture and children 1 to 4 are the districts, hence district + 1.
  // at() throws for any district above 3.
  std::shared_ptr<DistributionAmount> amount(size_t district) {
    return std::dynamic_pointer_cast<DistributionAmount>(
        map->m_children.at(district + 1)->get(DistributionAmount::NAME));
  }

  // One edit of the field, as the field makes it: the old value kept, the new one shown, then
  // the callback.
  static void edit(const std::shared_ptr<ui::NumField>& field, double to) {
    field->oldValue = field->value;
    field->set_text(std::to_string(static_cast<int>(to)));
    field->set_value(to);
    field->onChange(field);
  }
};

TEST_F(CityMapTest, TheMapAndItsFourDistrictsStandWhereTheyBelong) {
  // Exactly five children: the picture, then north, west, east and south in that order.
  ASSERT_EQ(map->m_children.size(), 5u);
  const auto& picture = map->m_children[0];
  EXPECT_EQ(picture->name, "map");
  EXPECT_DOUBLE_EQ(map->width, 300);
  EXPECT_DOUBLE_EQ(picture->get_origin()->y, 100);  // the middle of its left edge
  EXPECT_DOUBLE_EQ(picture->depth, 53);
  EXPECT_EQ(picture->transform->get_parent(), mapEntity->transform);
  struct Case {
    const char* name;
    const char* label;
    double x, y;
  } cases[] = {
      {"district_amount_north", "NORTHERN\nSUBURBS", 80, 70},
      {"district_amount_west", "WESTERN\nDISTRICTS", 150, 110},
      {"district_amount_east", "EASTERN\nFACTORIES", 232, 157},
      {"district_amount_south", "SOUTHERN\nDOCKS", 90, 177},
  };
  for (size_t i = 0; i < 4; ++i) {
    const auto& district = map->m_children[i + 1];
    EXPECT_EQ(district->name, cases[i].name);
    EXPECT_DOUBLE_EQ(district->get_pos()->x, cases[i].x);
    EXPECT_DOUBLE_EQ(district->get_pos()->y, cases[i].y);
    EXPECT_DOUBLE_EQ(district->get_origin()->x, 30);  // centred
    EXPECT_DOUBLE_EQ(district->get_origin()->y, 15);
    // Districts sit one depth above the picture's 53 and hang from its transform, so they move
    // with it.
    EXPECT_DOUBLE_EQ(district->depth, 54);
    EXPECT_EQ(district->transform->get_parent(), picture->transform);
    auto counter = amount(i);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->m_label->get_text(), cases[i].label);
    EXPECT_EQ(counter->m_tokenStack->get_entity()->name, std::string(cases[i].name) + "_stack");
    EXPECT_DOUBLE_EQ(counter->m_tokenStack->get_entity()->get_pos()->x, 30);
  }
}

TEST_F(CityMapTest, HideAndShowReachEverySpriteAndEveryCounter) {
  // 20000 papers make two ten-thousand tokens, so indexes 0 and 1 of that stack exist to be hidden
  // and shown.
  amount(2)->setUnitCount(20000);
  utility::fire(mapEntity, "hide");
  for (const auto& sprite : map->m_children) {
    EXPECT_FALSE(sprite->visible);
    EXPECT_FALSE(sprite->get_active());
  }
  EXPECT_FALSE(amount(0)->m_text->visible);
  EXPECT_FALSE(amount(0)->m_label->visible);
  EXPECT_FALSE(amount(2)->m_tokenStack->m_tenThousandStack[0]->visible);
  utility::fire(mapEntity, "show");
  for (const auto& sprite : map->m_children) {
    EXPECT_TRUE(sprite->visible);
    EXPECT_TRUE(sprite->get_active());
  }
  EXPECT_TRUE(amount(0)->m_text->visible);
  EXPECT_TRUE(amount(2)->m_tokenStack->m_tenThousandStack[1]->visible);
}

TEST_F(CityMapTest, TheMapPictureLosesItsTutorialMarks) {
  // setValuesToWeeklyData switches the picture to the "map_no_tut" frame of the "print" bundle.
  // Comparing one uv coordinate checks that the frame took.
  map->setValuesToWeeklyData();
  EXPECT_DOUBLE_EQ(map->m_children[0]->uv->x,
                   ParcelManager::findTexturePackerBundle("print")->packData->frame("map_no_tut")->uv->x);
}

TEST_F(CityMapTest, AnEditTakesItsChangeFromTheStockUnlessTheStockIsShort) {
  struct Case {
    int32_t stock;
    int32_t startCount;  // set without touching the stock
    double editTo;
    int32_t count;       // the district's count afterwards
    int32_t stockAfter;
  } cases[] = {
      {500, 0, 500, 500, 0},
      {500, 0, 600, 0, 500},      // refused: the field shows the district's count again
      {0, 300, 100, 100, 200},    // giving papers back always works
      {5000, 250, 300, 300, 4950},
      {1000, 0, 250.9, 250, 750}, // fractions are cut toward zero
      {1000, 500, 499.5, 499, 1000},
  };
  // Traced: editing to 500 from a stock of 500 takes all of it. Editing to 600 needs 600 of 500,
  // so it is refused and the count stays 0. Lowering 300 to 100 puts 200 back, even into an empty
  // stock. Raising 250 to 300 takes 50, leaving 4950.
  for (const Case& c : cases) {
    auto counter = amount(1);
    // Stock and count are both set directly, so each case starts from its own numbers whatever
    // earlier cases left.
    stock->SetTokenCount(c.stock);
    counter->setUnitCount(c.startCount);
    EXPECT_EQ(stock->GetTokenCount(), c.stock);
    edit(counter->m_text, c.editTo);
    EXPECT_EQ(counter->GetTokenCount(), c.count) << c.editTo;
    EXPECT_EQ(stock->GetTokenCount(), c.stockAfter) << c.editTo;
    // Only where the count is not the edited value cut to an int, that is a refused edit, must the
    // field be rewritten to show the district's count.
    if (c.count != static_cast<int32_t>(c.editTo)) {
      EXPECT_EQ(counter->m_text->get_text(), std::to_string(c.count));
      EXPECT_DOUBLE_EQ(counter->m_text->value, c.count);
    }
  }
}

TEST_F(CityMapTest, TypingDigitByDigitMakesOneChangePerDigit) {
  stock->SetTokenCount(500);
  auto field = amount(3)->m_text;
  // "6" takes 6 and "60" 54 more; "600" would need 540 of the 440 left and is refused.
  for (int digit : {6, 0, 0}) field->softKeyboardInput(digit);
  EXPECT_EQ(amount(3)->GetTokenCount(), 60);
  EXPECT_EQ(stock->GetTokenCount(), 440);
  EXPECT_EQ(field->get_text(), "60");
}

TEST_F(CityMapTest, AnEditWithoutAStockInTheSceneIsRefusedAndLoggedOnce) {
  // With the stock entity gone from the scene, the counter has nothing to draw papers from.
  mapEntity->get_scene()->remove(stock->get_entity());
  auto counter = amount(0);
  edit(counter->m_text, 100);
  edit(counter->m_text, 200);
  EXPECT_EQ(counter->GetTokenCount(), 0);
  EXPECT_EQ(counter->m_text->get_text(), "0");
  // Two refused edits produce a single report.
  EXPECT_EQ(reports.size(), 1u);
}

}  // namespace
