#include "support/ScreenTest.h"

#include "QVTemplate/ui/base/label/CLabel.h"
#include "app/RegisterLoader.h"
#include "blackjack/storage/CBJPlayer.h"
#include "blackjack/storage/CBJRoom.h"
#include "blackjack/ui/CBJInGameView.h"
#include "blackjack/ui/widget/CBJButtonBlocker.h"
#include "engine/base/Director.h"
#include "engine/layout/LayoutChecker.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/nodes/Scene.h"
#include "engine/ui/Label.h"
#include "engine/ui/MenuItemImage.h"

#include <string>

namespace
{

using namespace blackjack::ui;

class InGameViewTest : public screentest::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        RegisterLoader();
        room = new blackjack::storage::CBJRoom();
        room->GetMinBet() = 1000;
        view = new CBJInGameView();
        ASSERT_TRUE(view->Init(CBJInGameViewControllerPtr(), room));
    }
    void TearDown() override
    {
        if (view)
            view->release();
        ScreenTest::TearDown();
    }

    static CBJInGameView::PlayerPtr Seated(int seat)
    {
        CBJInGameView::PlayerPtr player(new blackjack::storage::CBJPlayer());
        player->SetPosition(seat);
        return player;
    }

    std::string BetText(int seat) const
    {
        engine::Label* label = view->GetBetLabel(seat);
        return label ? label->getString() : "<none>";
    }

    Poco::AutoPtr<blackjack::storage::CBJRoom> room;
    CBJInGameView* view = nullptr;
};

TEST_F(InGameViewTest, TheTableLayoutsPassTheCheckerWithTheGamesLoaders)
{
    for (const char* path : {CBJInGameView::kCCBPath, CBJInGameView::kMaskCCBPath})
        for (const std::string& problem :
             engine::LayoutChecker::check(path, engine::NodeLoaderLibrary::getShared()))
            ADD_FAILURE() << path << ": " << problem;
}

TEST_F(InGameViewTest, InitBindsEverySeatsNodesAndHidesThePanelMask)
{
    for (int seat = 0; seat < CBJInGameView::kSeatCount; ++seat)
    {
        SCOPED_TRACE(seat);
        EXPECT_NE(view->GetBetLabel(seat), nullptr);
        EXPECT_EQ(BetText(seat), "");
    }
    EXPECT_NE(view->GetChangeBetButton(), nullptr);
    EXPECT_NE(view->GetChangeBetLayer(), nullptr);
    EXPECT_NE(view->GetChangeBetAmountLabel(), nullptr);
    ASSERT_NE(view->GetPanelMask(), nullptr) << "bound from the mask file";
    EXPECT_FALSE(view->GetPanelMask()->isVisible());
    EXPECT_EQ(view->GetPanelMask()->getParent()->getParent(), view) << "the mask file's root is on the view";

    view->EnablePanelMask(true);
    EXPECT_TRUE(view->GetPanelMask()->isVisible());
    view->EnablePanelMask(false);
    EXPECT_FALSE(view->GetPanelMask()->isVisible());
}

TEST_F(InGameViewTest, BetLabelsShowShortAmountsAndAnUpdateOfZeroEmptiesThem)
{
    struct Case
    {
        const char* what;
        bool update; // UpdateBetValue instead of Bet
        long long amount;
        std::string shown;
    };
    const Case cases[] = {
        {"bet of zero", false, 0, CBJBaseLayer::FormatBalance(0, 3)},
        {"bet", false, 1500, CBJBaseLayer::FormatBalance(1500, 3)},
        {"update", true, 2500000, CBJBaseLayer::FormatBalance(2500000, 3)},
        {"update beyond 32 bits", true, 5000000000LL, CBJBaseLayer::FormatBalance(5000000000LL, 3)},
        {"update of zero", true, 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        view->Bet(2, 777);
        if (c.update)
            view->UpdateBetValue(2, c.amount);
        else
            view->Bet(2, c.amount);
        EXPECT_EQ(BetText(2), c.shown);
        EXPECT_EQ(BetText(1), "") << "other seats keep their labels";
    }
    EXPECT_FALSE(CBJBaseLayer::FormatBalance(0, 3).empty());
}

TEST_F(InGameViewTest, SeatsOutsideTheTableChangeNothing)
{
    for (int seat : {-1, CBJInGameView::kSeatCount})
    {
        SCOPED_TRACE(seat);
        view->Bet(seat, 100);
        view->UpdateBetValue(seat, 100);
        view->ClearTableInfo(Seated(seat));
        EXPECT_EQ(view->GetBetLabel(seat), nullptr);
    }
    for (int seat = 0; seat < CBJInGameView::kSeatCount; ++seat)
        EXPECT_EQ(BetText(seat), "");
}

TEST_F(InGameViewTest, ClearingTableInfoEmptiesOneSeatOrAll)
{
    for (int seat = 0; seat < CBJInGameView::kSeatCount; ++seat)
        view->Bet(seat, 100 * (seat + 1));
    view->ClearTableInfo(Seated(3));
    EXPECT_EQ(BetText(3), "");
    EXPECT_EQ(BetText(4), CBJBaseLayer::FormatBalance(500, 3));
    view->ClearTableInfo(CBJInGameView::PlayerPtr());
    view->ClearTableInfo();
    for (int seat = 0; seat < CBJInGameView::kSeatCount; ++seat)
        EXPECT_EQ(BetText(seat), "");
}

TEST_F(InGameViewTest, AnchorsAreInWorldSpaceAndDistinctPerSeat)
{
    view->setPosition(engine::Point(10, 20));
    const engine::Point origin = view->convertToWorldSpace(engine::Point());
    for (int seat = 0; seat < CBJInGameView::kSeatCount; ++seat)
    {
        SCOPED_TRACE(seat);
        const engine::Point chips = view->GetDefaultChipBetNodePosition(seat);
        const engine::Point cards = view->GetDefaultCardsLayerPosition(seat);
        const engine::Point gift = view->GetDefaulPlayerGiftPosition(seat);
        EXPECT_FALSE(chips.nearly(origin));
        EXPECT_FALSE(cards.nearly(chips));
        EXPECT_FALSE(gift.nearly(chips));
        // World space: moving the view moves the anchors with it.
        view->setPosition(engine::Point(110, 20));
        EXPECT_FLOAT_EQ(view->GetDefaultChipBetNodePosition(seat).x, chips.x + 100);
        view->setPosition(engine::Point(10, 20));
        if (seat > 0)
        {
            EXPECT_FALSE(chips.nearly(view->GetDefaultChipBetNodePosition(seat - 1)));
        }
    }
    EXPECT_FALSE(view->GetDefaultDealerChipPosition().nearly(origin));
    for (int seat : {-1, CBJInGameView::kSeatCount})
    {
        SCOPED_TRACE(seat);
        EXPECT_TRUE(view->GetDefaultChipBetNodePosition(seat).nearly(origin));
        EXPECT_TRUE(view->GetDefaultCardsLayerPosition(seat).nearly(origin));
        EXPECT_TRUE(view->GetDefaulPlayerGiftPosition(seat).nearly(origin));
    }
}

TEST_F(InGameViewTest, AShownViewWritesTheRoomsMinimumBetOnTheChangeBetButton)
{
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(view);
    engine::Director::getInstance()->replaceScene(scene);
    Frames(2);
    EXPECT_EQ(view->GetChangeBetAmountLabel()->getString(), CBJBaseLayer::FormatBalance(1000, 3));
}

} // namespace
