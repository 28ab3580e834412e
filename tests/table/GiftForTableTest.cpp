// Gifts at the table: one used on a seat, and the gift for the whole table offered after a won hand,
// once a table.
#include "TableFixture.h"
#include "support/PopupQueue.h"

#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/gift/CGiftForTablePopupControllerAbstract.h"
#include "QVTemplate/storage/model/shop/CItem.h"
#include "QVTemplate/storage/model/shop/CSuggestGift.h"
#include "QVTemplate/storage/store/CStaticDataProcessor.h"

namespace tabletest {
namespace {

using QVTemplate::controller::CGiftForTablePopupControllerAbstract;

std::vector<CGiftForTablePopupControllerAbstract*> GiftForTablePopups()
{
    return screentest::Queued<CGiftForTablePopupControllerAbstract>();
}

TEST_F(TableControllerTest, AGiftForTheTableIsOfferedAfterAWinOnceATable)
{
    // The static data the start-up downloads: one gift, suggested for any win.
    Poco::SharedPtr<QVTemplate::storage::CStaticDataProcessor> data = s_core->GetStaticDataProcessor();
    ASSERT_GE(data->CreateTables(false, true), 0);
    Poco::SharedPtr<QVTemplate::storage::CItem> item(new QVTemplate::storage::CItem());
    item->SetIid(5);
    item->SetName("Rose");
    item->SetDur(60);
    ASSERT_GE(data->InsertItemList(new std::vector<Poco::SharedPtr<QVTemplate::storage::CItem>>{item}), 0);
    Poco::SharedPtr<QVTemplate::storage::CSuggestGift> rule(new QVTemplate::storage::CSuggestGift());
    rule->SetIid(5);
    ASSERT_GE(data->InsertSuggestGiftList(new std::vector<Poco::SharedPtr<QVTemplate::storage::CSuggestGift>>{rule}),
              0);
    QVTemplate::controller::CPopupQueueController::ResetInstance();

    OpenTable({{"stand", "stand", "stand", "stand"}});
    MakeController();
    ASSERT_TRUE(EnterAndJoin(0)) << Join(view->log);
    const std::vector<int> win = {Code(10), Code(10), Code(10, 2), Code(7), Code(9), Code(8)};
    const std::vector<int> loss = {Code(10), Code(10), Code(10, 2), Code(7), Code(6), Code(8)};

    Emulator().ScriptDeck(tableId, loss);
    ASSERT_TRUE(PlayHand({"stand"}, 0)) << Join(view->log);
    Emulator().ScriptDeck(tableId, win);
    ASSERT_TRUE(PlayHand({"stand"}, 0)) << Join(view->log);
    EXPECT_TRUE(GiftForTablePopups().empty()) << "nothing after a lost hand";

    // The hand after the win offers the gift; its end closes the offer.
    Emulator().ScriptDeck(tableId, win);
    ASSERT_TRUE(PlayHand({"stand"}, 0)) << Join(view->log);
    std::vector<CGiftForTablePopupControllerAbstract*> offers = GiftForTablePopups();
    ASSERT_EQ(1u, offers.size());
    ASSERT_FALSE(offers[0]->GetItem().isNull());
    EXPECT_EQ(5, offers[0]->GetItem()->GetIid());
    ASSERT_FALSE(offers[0]->GetReceivers().isNull());
    EXPECT_EQ(2u, offers[0]->GetReceivers()->size()) << "the user and the bot";
    EXPECT_EQ(1, offers[0]->GetCloseCalls()) << "closed by the end of the hand";

    // Won again: no second offer at this table.
    ASSERT_TRUE(PlayHand({"stand"}, 0)) << Join(view->log);
    EXPECT_EQ(1u, GiftForTablePopups().size());
    QVTemplate::controller::CPopupQueueController::ResetInstance();
}

TEST_F(TableControllerTest, AGiftUsedAtTheTableShowsOnItsPlayersSeat)
{
    ASSERT_TRUE(SitDownToAPlainHand()) << Join(view->log);
    ASSERT_NE(0, Emulator().UseGiftAtTable(bots[0], 5, 60));
    EXPECT_TRUE(RunUntil([&] { return Count(view->log, "UseGift B1 5 60") == 1; }, 5)) << Join(view->log);
}

} // namespace
} // namespace tabletest
