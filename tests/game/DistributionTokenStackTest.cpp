// Paper tokens: how a count splits into piles, where the piles stand, that rebuilding borrows
// no more sprites than it shows, and the stock display and the token-carrying handler built on
// them.
#include "DistributionTestSupport.h"
#include "game/components/TokenStackHandler.h"
#include "game/distribution/PapersInStock.h"
#include "game/distribution/TokenStack.h"
#include "game/utility/EntityEvents.h"

using components::TokenStackHandler;
using components::distribution::PapersInStock;
using components::distribution::TokenStack;
using distribution_support::HUNDRED_W;
using distribution_support::ONE_W;
using distribution_support::TEN_W;

namespace {

// The gap between pile columns; with the 20-wide hundred-thousand token it sets every x the layout
// tests expect, so the tests read it rather than repeat a number.
constexpr double PAD = TokenStack::COLUMN_PADDING;

// Each test starts with one stack on the entity "tokens" at the origin, built from the fake
// "print" pack with base depth 10.
class TokenStackTest : public DistributionTest {
 public:
  std::shared_ptr<vesk::Entity> owner;
  std::shared_ptr<TokenStack> stack;

  void SetUp() override {
    DistributionTest::SetUp();
    owner = entity("tokens");
    stack = makeStack(owner, 10);
  }

  // Needs DistributionTest::SetUp to have run first, since the "print" pack it looks up is only
  // registered there. The cast gives back the component that the entity's add returned.
  static std::shared_ptr<TokenStack> makeStack(const std::shared_ptr<vesk::Entity>& on,
                                               double depth) {
    auto print = ParcelManager::findTexturePackerBundle("print");
    return std::dynamic_pointer_cast<TokenStack>(
        on->add(std::make_shared<TokenStack>(print->texture, print->packData, depth)));
  }

  // Pile order is kept, so index i is the i-th token laid down.
  static std::vector<double> xs(const std::vector<vesk::SpritePtr>& pile) {
    std::vector<double> out;
    for (const auto& s : pile) out.push_back(s->get_pos()->x);
    return out;
  }
};

// Each token stands for a whole 100,000, 10,000 or 1,000 and any remainder is dropped. For
// example, 123456 gives one hundred-thousand, two ten-thousand and three thousand tokens, and the
// 456 shows nothing. Counts below 1,000, including negative ones, show no tokens but are still
// stored as given.
TEST_F(TokenStackTest, ACountSplitsIntoWholeTokensAndKeepsTheCountAsGiven) {
  struct Case {
    int32_t count;
    size_t hundreds, tens, ones;
  } cases[] = {
      {0, 0, 0, 0},       {999, 0, 0, 0},      {1000, 0, 0, 1},        {45500, 0, 4, 5},
      {80000, 0, 8, 0},   {123456, 1, 2, 3},   {1150000, 11, 5, 0},    {-5000, 0, 0, 0},
  };
  for (const Case& c : cases) {
    stack->setTokenCount(c.count);
    EXPECT_EQ(stack->get_tokenCount(), c.count);
    EXPECT_EQ(stack->m_hundredThousandStack.size(), c.hundreds) << c.count;
    EXPECT_EQ(stack->m_tenThousandStack.size(), c.tens) << c.count;
    EXPECT_EQ(stack->m_thousandStack.size(), c.ones) << c.count;
    EXPECT_EQ(stack->get_numSelectedTokens(), 0);
  }
}

TEST_F(TokenStackTest, AFullColumnOfHundredThousandsLeavesAnEmptyColumnBeforeTheNextPile) {
  // Ten hundred-thousand tokens fill one column exactly. Each token sits 2 higher than the one
  // below it, its depth is the base plus its index, and its origin is at the frame's 6-high
  // bottom.
  stack->setTokenCount(1000000);
  // Width used for centring: the wrap already moved on one column, then one more.
  const double width = 2 * (HUNDRED_W + PAD);
  for (size_t i = 0; i < 10; ++i) {
    const auto& token = stack->m_hundredThousandStack[i];
    EXPECT_DOUBLE_EQ(token->get_pos()->x, -width / 2);
    EXPECT_DOUBLE_EQ(token->get_pos()->y, -2.0 * i);
    EXPECT_DOUBLE_EQ(token->depth, 10 + i);
    EXPECT_DOUBLE_EQ(token->get_origin()->y, 6);
    EXPECT_EQ(token->transform->get_parent(), owner->transform);
  }
  // The column lies wholly left of the origin, from -(w + 3) to -3.
  EXPECT_DOUBLE_EQ(-width / 2 + HUNDRED_W, -PAD);

  // One ten-thousand token joins, and its pile starts after the two columns the hundreds took up.
  stack->setTokenCount(1010000);
  const double total = 2 * (HUNDRED_W + PAD) + TEN_W + PAD;
  EXPECT_EQ(xs(stack->m_tenThousandStack), std::vector<double>{2 * (HUNDRED_W + PAD) - total / 2});
}

// 1,150,000 gives eleven hundred-thousand tokens, so the eleventh opens a second column at height
// 0. The five ten-thousand tokens stand in a third column, and the whole row is centred by
// subtracting half its total width.
TEST_F(TokenStackTest, PilesStandSideBySideCentredOnTheEntity) {
  stack->setTokenCount(1150000);
  const double column = HUNDRED_W + PAD;
  const double total = 2 * column + TEN_W + PAD;
  const auto hundreds = xs(stack->m_hundredThousandStack);
  ASSERT_EQ(hundreds.size(), 11u);
  EXPECT_EQ(std::count(hundreds.begin(), hundreds.end(), -total / 2), 10);
  EXPECT_DOUBLE_EQ(hundreds[10], column - total / 2);
  EXPECT_DOUBLE_EQ(stack->m_hundredThousandStack[10]->get_pos()->y, 0);
  EXPECT_EQ(xs(stack->m_tenThousandStack), std::vector<double>(5, 2 * column - total / 2));
  // Depths restart for every pile.
  EXPECT_DOUBLE_EQ(stack->m_tenThousandStack[4]->depth, 14);

  // With no hundred-thousand tokens, no column is kept for them: the ten-thousand pile starts the
  // row.
  stack->setTokenCount(12000);
  const double small = TEN_W + PAD + ONE_W + PAD;
  EXPECT_EQ(xs(stack->m_tenThousandStack), std::vector<double>{-small / 2});
  EXPECT_EQ(xs(stack->m_thousandStack),
            std::vector<double>(2, TEN_W + PAD - small / 2));
}

// GlobalPool::Available counts the sprites waiting in the pool. Three tokens and then two leave
// one fewer borrowed than a rebuild that kept the old three would.
TEST_F(TokenStackTest, RebuildingGivesTheOldTokensBackBeforeTakingNewOnes) {
  const int waiting = GlobalPool::Available();
  stack->setTokenCount(30000);
  auto first = stack->m_tenThousandStack;
  stack->setTokenCount(20000);
  EXPECT_EQ(GlobalPool::Available(), waiting - 2);
  // The two tokens shown are sprites of the first build, not new ones.
  for (const auto& s : stack->m_tenThousandStack)
    EXPECT_NE(std::find(first.begin(), first.end(), s), first.end());
  // Destroying the entity hands every token back and empties the piles.
  owner->destroy();
  EXPECT_EQ(GlobalPool::Available(), waiting);
  EXPECT_TRUE(stack->m_tenThousandStack.empty());
}

// Setting a count, even the same one, rebuilds the piles visible after a hide.
TEST_F(TokenStackTest, HideOnTheEntityHidesTokensAndANewCountShowsThemAgain) {
  stack->setTokenCount(21000);
  utility::fire(owner, "hide");
  for (auto* pile : {&stack->m_tenThousandStack, &stack->m_thousandStack})
    for (const auto& s : *pile) EXPECT_FALSE(s->visible);
  utility::fire(owner, "show");
  EXPECT_TRUE(stack->m_thousandStack[0]->visible);
  utility::fire(owner, "hide");
  stack->setTokenCount(21000);
  for (auto* pile : {&stack->m_tenThousandStack, &stack->m_thousandStack})
    for (const auto& s : *pile) EXPECT_TRUE(s->visible);
}

// ---- The stock display.

class PapersInStockTest : public DistributionTest {
 public:
  std::shared_ptr<vesk::Entity> owner;
  std::shared_ptr<PapersInStock> stock;
  // PapersInStock is built with 7. The text it creates sits at depth 10 and its token stack at
  // depth 9, both under the owner.
  void SetUp() override {
    DistributionTest::SetUp();
    owner = entity("district_amount_distribution");
    stock = std::dynamic_pointer_cast<PapersInStock>(owner->add(std::make_shared<PapersInStock>(7)));
  }
};

TEST_F(PapersInStockTest, TheCountShowsAsTextAndAsTokens) {
  EXPECT_EQ(stock->m_text->get_text(), "0");
  EXPECT_EQ(stock->GetTokenCount(), 0);
  // The stack gets its own child entity, named after the owner with "_stack" added.
  EXPECT_EQ(stock->m_tokenStack->get_entity()->name, "district_amount_distribution_stack");
  EXPECT_EQ(stock->m_tokenStack->get_entity()->transform->get_parent(), owner->transform);
  EXPECT_EQ(stock->m_text->transform->get_parent(), owner->transform);
  EXPECT_DOUBLE_EQ(stock->m_text->depth, 10);
  EXPECT_DOUBLE_EQ(stock->m_tokenStack->m_depth, 9);

  // The text shows the exact count, while the tokens show whole thousands: 4 + 5 for 45500.
  stock->SetTokenCount(45500);
  EXPECT_EQ(stock->m_text->get_text(), "45500");
  EXPECT_EQ(stock->GetTokenCount(), 45500);
  EXPECT_EQ(stock->m_tokenStack->m_tenThousandStack.size(), 4u);
  EXPECT_EQ(stock->m_tokenStack->m_thousandStack.size(), 5u);

  stock->SetTokenCount(0);
  EXPECT_EQ(stock->m_text->get_text(), "0");
  EXPECT_TRUE(stock->m_tokenStack->m_tenThousandStack.empty());
}

TEST_F(PapersInStockTest, HideThenShowRestoresTextAndTokens) {
  stock->SetTokenCount(3000);
  utility::fire(owner, "hide");
  EXPECT_FALSE(stock->m_text->visible);
  EXPECT_FALSE(stock->m_text->get_active());
  EXPECT_FALSE(stock->m_tokenStack->m_thousandStack[0]->visible);
  utility::fire(owner, "show");
  EXPECT_TRUE(stock->m_text->visible);
  EXPECT_TRUE(stock->m_text->get_active());
  for (const auto& s : stock->m_tokenStack->m_thousandStack) EXPECT_TRUE(s->visible);
}

TEST_F(PapersInStockTest, AdjustingWithoutTheDistrictsChangesNothingAndLogsOnce) {
  stock->SetTokenCount(5000);
  // The second call adds no report lines because utility::forgetReports is only called in SetUp
  // and TearDown.
  stock->AdjustTokenCount();
  stock->AdjustTokenCount();
  EXPECT_EQ(stock->GetTokenCount(), 5000);
  EXPECT_EQ(reports.size(), 4u);  // one line for each missing district, once
}

// ---- Carrying tokens between stacks.

class TokenStackHandlerTest : public TokenStackTest {
 public:
  std::shared_ptr<TokenStackHandler> handler;
  std::shared_ptr<vesk::Entity> mouseEntity;
  std::shared_ptr<TokenStack> mouse;

  // The mouse stack sits on its own entity at depth 0. The handler carries picked tokens in it
  // from a press until a release.
  void SetUp() override {
    TokenStackTest::SetUp();
    mouseEntity = entity("mouse_tokens");
    mouse = makeStack(mouseEntity, 0);
    auto handlerEntity = entity("handler");
    handler = std::dynamic_pointer_cast<TokenStackHandler>(
        handlerEntity->add(std::make_shared<TokenStackHandler>()));
    handler->setMouseTokenStack(mouse);
    start();
  }

  // A stack on its own entity at (x, y) holding `count` with `selected` of them picked.
  std::shared_ptr<TokenStack> stackAt(double x, double y, int32_t count, int32_t selected = 0) {
    // Setting m_numSelectedTokens directly picks that many tokens without any clicks, so the next
    // press takes them.
    auto e = entity("stack");
    e->set_pos(calvane::Vector::create(x, y));
    auto s = makeStack(e, 0);
    s->setTokenCount(count);
    s->m_numSelectedTokens = selected;
    handler->addTokenStack(s);
    return s;
  }
};

// Even with no stacks registered, the mouse stack's entity follows the pointer.
TEST_F(TokenStackHandlerTest, WithoutStacksAPressAndReleaseChangeNothingButTheMouseStackMoves) {
  down(10, 10);
  move(120, 80);
  EXPECT_DOUBLE_EQ(mouseEntity->get_pos()->x, 120);
  EXPECT_DOUBLE_EQ(mouseEntity->get_pos()->y, 80);
  up(120, 80);
  EXPECT_EQ(mouse->get_tokenCount(), 0);
}

// The press takes the 300 picked tokens out of the first stack. On release they go to a stack at
// most 40 away, so 240 lands on the target at x 200 but 240.5 does not. Otherwise they go back to
// the stack they came from.
TEST_F(TokenStackHandlerTest, ReleaseDropsWithinFortyPixelsInclusiveOtherwiseReturns) {
  struct Case {
    double releaseX;
    int32_t from, target;
  } cases[] = {
      {240, 700, 500},  // exactly 40 from the target at (200, 0)
      {240.5, 1000, 200},
      {400, 1000, 200},
  };
  for (const Case& c : cases) {
    auto from = stackAt(0, 0, 1000, 300);
    auto target = stackAt(200, 0, 200);
    down(0, 0);
    EXPECT_EQ(from->get_tokenCount(), 700);
    EXPECT_EQ(mouse->get_tokenCount(), 300);
    // The selection is cleared before the release, so the counts checked afterwards come only from
    // the drop.
    from->m_numSelectedTokens = 0;
    up(c.releaseX, 0);
    EXPECT_EQ(from->get_tokenCount(), c.from) << c.releaseX;
    EXPECT_EQ(target->get_tokenCount(), c.target) << c.releaseX;
    EXPECT_EQ(mouse->get_tokenCount(), 0);
    // Clearing the handler's list stops stacks from earlier cases, which stay at the same places,
    // from catching this case's drop.
    handler->m_tokenStacks.clear();
  }
}

// A release at 105 is 5 from both stacks. The one registered first takes all 2000 tokens.
TEST_F(TokenStackHandlerTest, TheFirstRegisteredStackNearEnoughReceivesTheTokens) {
  auto from = stackAt(0, 0, 5000, 2000);
  auto first = stackAt(100, 0, 0);
  auto second = stackAt(110, 0, 0);
  down(0, 0);
  from->m_numSelectedTokens = 0;
  up(105, 0);
  EXPECT_EQ(first->get_tokenCount(), 2000);
  EXPECT_EQ(second->get_tokenCount(), 0);
}

// A release with no press before it leaves the mouse stack empty, so there is nothing to drop.
TEST_F(TokenStackHandlerTest, AnEmptyMouseStackDroppedNearAStackAddsNothing) {
  auto target = stackAt(50, 50, 4000);
  up(50, 50);
  EXPECT_EQ(target->get_tokenCount(), 4000);
  EXPECT_EQ(mouse->get_tokenCount(), 0);
}

// A single press collects the picks of every registered stack, 300 + 400 into the mouse. A release
// far from every stack returns each stack exactly the share it gave.
TEST_F(TokenStackHandlerTest, TokensPickedFromTwoStacksAreAllCarriedAndEachGetsItsOwnBack) {
  auto a = stackAt(0, 0, 1000, 300);
  auto b = stackAt(500, 0, 2000, 400);
  down(0, 0);
  EXPECT_EQ(a->get_tokenCount(), 700);
  EXPECT_EQ(b->get_tokenCount(), 1600);
  EXPECT_EQ(mouse->get_tokenCount(), 700);
  a->m_numSelectedTokens = b->m_numSelectedTokens = 0;
  up(250, 250);
  EXPECT_EQ(a->get_tokenCount(), 1000);
  EXPECT_EQ(b->get_tokenCount(), 2000);
  EXPECT_EQ(mouse->get_tokenCount(), 0);
}

// A stack placed at the release point takes all 700 picked tokens, and the total of 3000 is kept.
TEST_F(TokenStackHandlerTest, TokensPickedFromTwoStacksAllLandOnTheDropStack) {
  auto a = stackAt(0, 0, 1000, 300);
  auto b = stackAt(500, 0, 2000, 400);
  auto target = stackAt(250, 250, 0);
  down(0, 0);
  a->m_numSelectedTokens = b->m_numSelectedTokens = 0;
  up(250, 250);
  EXPECT_EQ(a->get_tokenCount() + b->get_tokenCount() + target->get_tokenCount(), 3000);
  EXPECT_EQ(target->get_tokenCount(), 700);
}

}  // namespace
