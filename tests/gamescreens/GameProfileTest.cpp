// The game's profile tabs: the statistics tab's rows with blackjack figures (amounts whole past
// 2^31), and the trophy row's dim colours for a trophy not earned.
#include "popups/PopupTest.h"

#include "QVTemplate/storage/model/user/CTrophy.h"
#include "QVTemplate/storage/model/user/CGameUserStat.h"
#include "QVTemplate/storage/model/user/CGeneralStat.h"
#include "blackjack/storage/CBJPlayerStat.h"
#include "QVTemplate/storage/model/shop/CItem.h"
#include "QVTemplate/storage/model/user/CUserGift.h"
#include "QVTemplate/ui/base/picture/CProfilePicSprite.h"
#include "blackjack/ui/profile/CBJPlayerProfileDetailsLayer.h"
#include "blackjack/ui/profile/CBJPlayerProfileGiftsCellLayer.h"
#include "blackjack/ui/profile/CBJPlayerProfileStatLayer.h"
#include "blackjack/ui/profile/CBJPlayerProfileTrophyCellLayer.h"
#include "engine/media/Texture2D.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Label.h"

#include <json/json.h>

#include <string>

namespace
{

// Builds the profile popup's layers straight from records filled in each test and reads their
// labels, sprites and helper results back, so the figures asserted are the ones put in. The layers
// come from the game's own MakeLayerWithData functions, which the tests hold as the template's
// abstract types or cast down to the game's. Labels are looked up by their layout names, so a
// renamed member fails the null check before its text is read. The experience share and the edit
// box offset are static functions, tested as tables of cases without a layer. The tests share no
// state beyond what the fixture gives them.
class GameProfileTest : public popuptest::PopupTest
{
};

TEST_F(GameProfileTest, TheStatisticsRowsShowTheBlackjackFigures)
{
    QVTemplate::storage::CPlayerPtr player(new QVTemplate::storage::CPlayer());
    QVTemplate::ui::CPlayerProfileStatLayerAbstract* layer =
        blackjack::ui::CBJPlayerProfileStatLayer::MakeLayerWithData(player, nullptr);
    ASSERT_NE(layer, nullptr);
    Json::Value stats;
    // Both chip amounts lie above 2147483647, the largest signed 32-bit value, so a figure
    // narrowed to an int on its way from the JSON to the label would come out wrong. The counts
    // 12, 30, 15, 3 and 4 all differ, so two rows that swap their sources are noticed.
    Json::Reader().parse(R"({"2": {"bj_win_chip": 3000000000, "bj_win_biggest_chip": 2500000000, "bj_win": 12,
        "bj_play": 30, "bj_lose": 15, "bj_push": 3, "bj_bj": 4}})", stats);
    Poco::SharedPtr<QVTemplate::storage::CGameUserStat> stat(new blackjack::storage::CBJPlayerStat(stats));
    layer->RefreshStatList(QVTemplate::storage::CGeneralStat(), stat);
    struct Row
    {
        const char* label;
        const char* shown;
    };
    // Several label names do not match the figure they carry: HandsFoldLabel shows bj_lose (15),
    // PlayersEliminatedLabel shows bj_push (3) and HandsAllinLabel shows bj_bj (4). The total is
    // shortened, 3000000000 to "3B", while the biggest win keeps all its digits with separators.
    const Row rows[] = {
        {"TotalWinningsLabel", "3B"},          {"BiggestWinLabel", "2,500,000,000"},
        {"HandsWonLabel", "12"},               {"HandsPlayedLabel", "30"},
        {"HandsFoldLabel", "15"},              {"PlayersEliminatedLabel", "3"},
        {"HandsAllinLabel", "4"},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.label);
        ASSERT_NE(layer->GetLabel(r.label), nullptr);
        EXPECT_EQ(layer->GetLabel(r.label)->getString(), r.shown);
    }
}

TEST_F(GameProfileTest, ATrophyNotEarnedIsDimmed)
{
    Poco::SharedPtr<QVTemplate::storage::CTrophy> trophy(new QVTemplate::storage::CTrophy());
    trophy->SetTid(3);
    trophy->SetName("Lucky Seven");
    // The same trophy record is shown both ways, so a difference between the two cells comes from
    // the flag alone.
    for (bool earned : {true, false})
    {
        SCOPED_TRACE(earned);
        QVTemplate::ui::CPlayerProfileTrophyCellLayerAbstract* cell =
            blackjack::ui::CBJPlayerProfileTrophyCellLayer::MakeLayerWithData(trophy, earned);
        ASSERT_NE(cell, nullptr);
        auto* name = dynamic_cast<engine::Label*>(cell->GetMember("TrophyNameLabel"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getString(), "Lucky Seven");
        // Checked in both passes: the dim sprite must be hidden for an earned trophy as well as
        // visible for the other.
        EXPECT_EQ(cell->GetMember("DimBgSprite")->isVisible(), !earned);
        auto* desc = dynamic_cast<engine::Label*>(cell->GetMember("TrophyDescLabel"));
        ASSERT_NE(desc, nullptr);
        if (!earned)
        {
            // The red channel alone stands for the dim colour, 171 for the name and 61 for the
            // description. The colours of an earned trophy are left unchecked.
            EXPECT_EQ(name->getColor().r, 171);
            EXPECT_EQ(desc->getColor().r, 61);
        }
    }
}

// A received-gift row: the sender's picture and name, the gift's picture by its item id and the
// item's name; a row filled again shows the next gift whole; a gift the shop no longer lists
// shows no name.
TEST_F(GameProfileTest, AGiftRowShowsTheSenderAndTheGiftAndARefillReplacesBoth)
{
    struct Row
    {
        const char* what;
        int iid;
        const char* sender;
        const char* fbid;
        const char* itemName; // null: no item record
        const char* picture;
        const char* shownName;
        // True builds a new cell, false calls RefreshItem on the cell of the row before. The first
        // row has to be true, because cell is still null there.
        bool freshRow;
    };
    // The order matters: the second row refills the first row's cell, so an Ann, a Rose or a
    // picture of gift 11 left over would show. The third goes back to id 11 without an item, which
    // proves that the picture follows the gift's id and not the item record.
    const Row rows[] = {
        {"a gift with its item", 11, "Ann", "100001234567890", "Rose",
         "media/BJCommon/common/gift/11/11_1.png", "Rose", true},
        {"the row filled again with another gift", 12, "Bob", "100009876543210", "Cake",
         "media/BJCommon/common/gift/12/12_1.png", "Cake", false},
        {"an item the shop no longer lists", 11, "Cy", "", nullptr, "media/BJCommon/common/gift/11/11_1.png",
         "", true},
    };
    blackjack::ui::CBJPlayerProfileGiftsCellLayer* cell = nullptr;
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.what);
        Poco::SharedPtr<QVTemplate::storage::CUserGift> gift(new QVTemplate::storage::CUserGift());
        gift->SetIid(r.iid);
        gift->SetFrmName(r.sender);
        gift->SetFrmPicFbid(r.fbid);
        // Stays null when the row has no itemName, and is handed on like that: the cell must then
        // show an empty name instead of failing.
        Poco::SharedPtr<QVTemplate::storage::CItem> item;
        if (r.itemName)
        {
            item = new QVTemplate::storage::CItem();
            item->SetIid(r.iid);
            item->SetName(r.itemName);
        }
        if (r.freshRow)
        {
            if (cell)
                cell->release();
            cell = dynamic_cast<blackjack::ui::CBJPlayerProfileGiftsCellLayer*>(
                blackjack::ui::CBJPlayerProfileGiftsCellLayer::MakeLayerWithData(gift, item));
            ASSERT_NE(cell, nullptr);
            // The test's own reference keeps the cell alive for a later row to refill. It is given
            // back when a fresh row replaces the cell, or after the loop for the last one.
            cell->retain();
        }
        else
        {
            cell->RefreshItem(gift, item);
        }
        ASSERT_NE(cell->GetSenderNameLabel(), nullptr);
        EXPECT_EQ(cell->GetSenderNameLabel()->getString(), r.sender);
        ASSERT_NE(cell->GetGiftsNameLabel(), nullptr);
        EXPECT_EQ(cell->GetGiftsNameLabel()->getString(), r.shownName);
        ASSERT_NE(cell->GetGiftPicSprite(), nullptr);
        ASSERT_NE(cell->GetGiftPicSprite()->getTexture(), nullptr);
        // A search and not an equality, so the texture's key may carry more text around the
        // expected path.
        EXPECT_NE(cell->GetGiftPicSprite()->getTexture()->getKey().find(r.picture), std::string::npos);
        ASSERT_NE(cell->GetProfilePicSprite(), nullptr);
        // An empty id is skipped by its first character, so the third row makes no claim about the
        // picture's id.
        if (*r.fbid)
            EXPECT_EQ(cell->GetProfilePicSprite()->GetFbId(), r.fbid);
    }
    cell->release();
}

TEST_F(GameProfileTest, TheExperienceBarIsTheShareOfTheLevelsExperienceWithinZeroToAHundred)
{
    struct Case
    {
        long long exp, levelExp;
        float percent;
    };
    // 50 of 200 gives 25. 300 of 200 would be 150 and is held at 100, -5 of 100 is held at 0, and
    // a level of 0 experience gives 0 and no division by zero. The last pair does not fit in 32
    // bits and must still give 50.
    const Case cases[] = {{50, 200, 25.0f}, {200, 200, 100.0f}, {300, 200, 100.0f},
                          {10, 0, 0.0f},    {-5, 100, 0.0f},    {3000000000LL, 6000000000LL, 50.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.exp);
        EXPECT_FLOAT_EQ(blackjack::ui::CBJPlayerProfileDetailsLayer::ExperiencePercentage(c.exp, c.levelExp), c.percent);
    }
}

TEST_F(GameProfileTest, TheDetailsTabBuiltThroughTheHookIsTheGamesAndAlwaysShowsPlaying)
{
    QVTemplate::storage::CPlayerPtr player(new QVTemplate::storage::CPlayer());
    player->SetVip(2);
    QVTemplate::ui::CPlayerProfileDetailsLayerAbstract* tab =
        blackjack::ui::CBJPlayerProfileDetailsLayer::MakeLayerWithData(
            player, false, QVTemplate::storage::CGetInfoUserFriendStatus::eFRIENDSTATUS_FRIEND, nullptr,
            false);
    ASSERT_NE(dynamic_cast<blackjack::ui::CBJPlayerProfileDetailsLayer*>(tab), nullptr);
    // Holds although both flags passed above are false.
    EXPECT_TRUE(tab->GetShowPlaying());
}

TEST_F(GameProfileTest, TheNameEditBoxIsPlacedForTheDevicesScreen)
{
    struct Case
    {
        const char* model;
        float x, y;
    };
    // The two small-screen models share one offset and the iPad has its own, whose y of -1 is a
    // plain offset. An empty or unlisted model such as "Pixel 7" falls back to 250, 5.
    const Case cases[] = {{"iPhone 5s", 250, 93}, {"iPod touch 5th", 250, 93}, {"iPad Air", 292, -1},
                          {"", 250, 5},           {"Pixel 7", 250, 5}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.model);
        const engine::Point offset = blackjack::ui::CBJPlayerProfileDetailsLayer::EditBoxOffset(c.model);
        EXPECT_FLOAT_EQ(offset.x, c.x);
        EXPECT_FLOAT_EQ(offset.y, c.y);
    }
}

} // namespace
