// The trophy tab of a core that supports several games: the game groups first, then the trophies
// of the chosen group, lit where earned, and back to a fresh group grid.
#include "ProfileTestSupport.h"
#include "support/ScreenTest.h"
#include "support/SeenRequests.h"

#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/CProfilePopupControllerAbstract.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/storage/model/user/CUser.h"
#include "QVTemplate/storage/store/CStaticDataProcessor.h"
#include "QVTemplate/ui/profile/CProfilePopupAbstract.h"
#include "engine/base/Director.h"
#include "engine/media/Texture2D.h"
#include "engine/nodes/NodeFinder.h"
#include "engine/nodes/Sprite.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/ui/Label.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

namespace
{

using QVTemplate::controller::CProfilePopupControllerAbstract;
using QVTemplate::storage::CGetInfoUserFriendStatus;
using QVTemplate::ui::CPlayerProfileGridTabLayer;
using QVTemplate::ui::CPlayerProfileTrophyAllInOneDetailLayerAbstract;
using QVTemplate::ui::CPlayerProfileTrophyAllInOneLayerAbstract;
using QVTemplate::ui::CPlayerProfileTrophyAllInOneLayerCellAbstract;
using QVTemplate::ui::CPlayerProfileTrophyCellLayerAbstract;
using QVTemplate::ui::CProfilePopupAbstract;

// A core for the four games of the groups.
class AllInOneCore : public QVTemplate::manager::CCoreExt
{
public:
    // Makes the profile popup choose the grouped trophy tab instead of the plain grid; SetUp()
    // asserts it, so a wrong core stops the tests early.
    bool IsAllInOne() override { return true; }
    // Both the const and the non-const overload are overridden, since which one runs depends on
    // how the caller holds the core. They have to give the same list.
    std::vector<int> GetSupportedGambleIdList() const override { return {0, 1, 2, 3}; }
    std::vector<int> GetSupportedGambleIdList() override { return {0, 1, 2, 3}; }
};

// Signs a user in, stores five trophies spread over four gamble ids, and offers helpers to open
// the popup, tap grid cells and read what the detail grid shows.
class AllInOneTrophies : public screentest::ScreenTest
{
protected:
    // The factory is set before the base suite set-up, so that the core the suite runs on is an
    // AllInOneCore.
    static void SetUpTestSuite()
    {
        s_fpMakeCore = [] {
            return QVTemplate::manager::CCore::GetInstance<AllInOneCore>()
                .cast<QVTemplate::manager::CCoreExt>();
        };
        ScreenTest::SetUpTestSuite();
    }

    // Fills three places that have to agree: the account's caches, the test server's record of
    // earned trophies, and the static trophy table that gives each trophy its game.
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_TRUE(s_core->IsAllInOne());
        m_user = new QVTemplate::storage::CUser();
        m_user->SetPid(SignIn());
        m_user->SetName("Myself");
        Poco::AutoPtr<QVTemplate::manager::CAccountManager> accounts = s_core->GetAccountManager();
        accounts->SetCurrentUser(m_user);
        // The cache and the server's list below hold the same two ids, so the fill from the cache
        // and the one from the reply light the same trophies.
        accounts->SetUserTrophyCacheList(new std::vector<int>{11, 21});
        accounts->SetUserGiftList(new QVTemplate::storage::CUserGiftList());
        accounts->SetGeneralStat(new QVTemplate::storage::CGeneralStat());
        accounts->SetJsonValue(new Json::Value());
        {
            // The server's own threads read this world while they answer requests, so it is
            // changed only under its mutex.
            std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
            s_world->social(m_user->GetPid()).trophies = {11, 21};
        }
        // Trophies of every game, in their static order: tid, gamble id.
        QVTemplate::storage::CStaticDataProcessor& store = *s_core->GetStaticDataProcessor();
        ASSERT_EQ(store.CreateTables(true, true), 0);
        QVTemplate::storage::CStaticDataProcessor::ListPtr<QVTemplate::storage::CTrophy> list(
            new std::vector<Poco::SharedPtr<QVTemplate::storage::CTrophy>>);
        // By gamble id: 0 has trophy 10, 1 has 20, 2 has 11 and 21, 3 has 30. The earned ones, 11
        // and 21, both belong to id 2, so a lit trophy in another group would be a mistake.
        const std::pair<int, int> trophies[] = {{10, 0}, {11, 2}, {20, 1}, {21, 2}, {30, 3}};
        int order = 0;
        for (const auto& t : trophies)
        {
            Poco::SharedPtr<QVTemplate::storage::CTrophy> trophy(new QVTemplate::storage::CTrophy());
            trophy->SetTid(t.first);
            trophy->SetGambleId(t.second);
            trophy->SetName("Trophy " + std::to_string(t.first));
            // Orders run from 1 to 5 in the sequence of the table above, which is also the order
            // the detail grid is expected to keep.
            trophy->SetOrder(++order);
            list->push_back(trophy);
        }
        ASSERT_EQ(store.InsertTrophyList(list), 0);
    }
    void TearDown() override
    {
        // Popups are closed while the scene still exists; the base tear-down comes after.
        profiletest::CloseEverything(Running(), Scene(), &Advance);
        ScreenTest::TearDown();
    }

    // Makes the controller, queues it and waits until it is on screen. The result is the
    // controller's raw popup pointer, which the test checks for null before use.
    CProfilePopupAbstract* Open()
    {
        m_controller = CProfilePopupControllerAbstract::MakeController(
            m_user, false, CGetInfoUserFriendStatus::eFRIENDSTATUS_UNKNOWN, nullptr, true);
        // The second argument true makes the pointer add a reference of its own, so the queue and
        // m_controller each hold one. Without it both would release the same reference.
        QVTemplate::controller::CPopupQueueController::GetInstance()->AddPopup(
            Poco::AutoPtr<QVTemplate::controller::CBasePopupController>(m_controller.get(), true),
            new QVTemplate::storage::CBaseInfo(), true);
        Advance(0.5);
        return m_controller->GetPopup();
    }

    // Taps the middle of a grid cell (a cell node has no size of its own).
    static engine::TouchDelegate* TapCell(engine::TableView* grid, unsigned index)
    {
        // A missing grid or a cell that is not there gives null, which the caller's comparison
        // with the grid then reports as a failed tap.
        engine::TableViewCell* cell = grid ? grid->cellAtIndex(index) : nullptr;
        if (!cell)
            return nullptr;
        // With no size, the cell's centre is its corner, so the offset of 130 by 65 moves the tap
        // inside the picture. The result is the delegate that took the touch.
        return engine::Director::getInstance()->getTouchDispatcher()->tap(cell->getWorldCenter() +
                                                                          engine::Point(130, 65));
    }

    // The grid's cells are plain wrappers; the layer with the content is the child under the
    // shared tag. Null means no grid, no such cell, or content of another type.
    template <class T> static T* RowAt(engine::TableView* grid, unsigned index)
    {
        engine::TableViewCell* cell = grid ? grid->cellAtIndex(index) : nullptr;
        return cell ? dynamic_cast<T*>(cell->getChildByTag(CPlayerProfileGridTabLayer::kCellLayerTag))
                    : nullptr;
    }

    // The trophy ids the detail grid shows and whether each is lit.
    static std::vector<std::pair<int, bool>> Shown(CPlayerProfileTrophyAllInOneDetailLayerAbstract* detail)
    {
        // Reads the grid back from its own nodes instead of from the data handed to it, so the
        // check covers what a player would see. Without a grid the list is empty.
        std::vector<std::pair<int, bool>> out;
        engine::TableView* grid = detail->GetGridView();
        for (unsigned i = 0; grid && i < detail->numberOfCellsInTableView(grid); ++i)
            if (auto* row = RowAt<CPlayerProfileTrophyCellLayerAbstract>(grid, i))
            {
                auto* name = dynamic_cast<engine::Label*>(row->GetMember("TrophyNameLabel"));
                // SetUp() names trophies "Trophy " plus the id. That prefix is 7 characters long,
                // so "Trophy 11" leaves "11" and gives 11. Lit is read from the visibility of the
                // normal background.
                out.push_back(
                    {std::stoi(name->getString().substr(7)), row->GetMember("NormalBgSprite")->isVisible()});
            }
        return out;
    }

    QVTemplate::storage::CUserPtr m_user;
    Poco::AutoPtr<CProfilePopupControllerAbstract> m_controller;
};

TEST_F(AllInOneTrophies, GroupsFirstThenTheChosenGamesTrophiesLitWhereEarnedAndBackToFreshGroups)
{
    CProfilePopupAbstract* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->SwitchToTab(QVTemplate::ui::ePROFILE_TAB_TROPHY);
    // The two kinds of trophy tab exclude each other: on this core the plain layer must not even
    // be made.
    EXPECT_EQ(popup->GetPlayerProfileTrophyLayer(), nullptr) << "not the plain grid";
    CPlayerProfileTrophyAllInOneLayerAbstract* groups = popup->GetAllInOneLayer();
    ASSERT_NE(groups, nullptr);
    Frames(2);
    ASSERT_NE(groups->GetGridView(), nullptr);
    const std::string titles[] = {"Overall", "Hold'em Table", "Blackjack", "Slot Machine"};
    const std::string pictures[] = {"Overall", "Hold_em_table", "Black_Jack", "slot_machine"};
    // The cell index doubles as the group number, so the order of the two arrays above is part of
    // what is checked.
    for (unsigned i = 0; i < 4; ++i)
    {
        auto* cell = RowAt<CPlayerProfileTrophyAllInOneLayerCellAbstract>(groups->GetGridView(), i);
        ASSERT_NE(cell, nullptr) << i;
        EXPECT_EQ(cell->GetTitle()->getString(), titles[i]);
        EXPECT_EQ(cell->GetIcon()->getTexture()->getKey(),
                  "media/BJCommon/popup/8ci_Profile_Trophy/" + pictures[i] + ".png");
    }

    struct Row
    {
        unsigned group;
        std::vector<std::pair<int, bool>> trophies;
    };
    int asked = 0;
    // Each row taps a group and lists the exact trophies in order. Group 2 shows 11 and 21, both
    // earned; groups 0 and 3 show one unearned trophy each.
    const Row rows[] = {
        {2, {{11, true}, {21, true}}},
        {0, {{10, false}}}, // only gamble id 0: not a union of the others
        {3, {{30, false}}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(titles[row.group]);
        // The layer is fetched anew in each round: the tap takes the old one away and the back
        // button makes another, so a pointer kept from the last round must not be used.
        groups = popup->GetAllInOneLayer();
        ASSERT_NE(groups, nullptr);
        Frames(2);
        // The grid itself has to be what took the tap; any other value means something lay over
        // the cell or the cell was missing.
        EXPECT_EQ(TapCell(groups->GetGridView(), row.group), groups->GetGridView());
        EXPECT_EQ(popup->GetAllInOneLayer(), nullptr) << "the groups gave way";
        CPlayerProfileTrophyAllInOneDetailLayerAbstract* detail = popup->GetAllInOneDetailLayer();
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->GetGroupIds(), std::vector<int>{static_cast<int>(row.group)});
        ASSERT_TRUE(Pump([&] { return detail->GetRefreshCount() >= 2; })) << "the cache, then the reply";
        // Only the detail layers asked: one request each, none for the groups.
        ASSERT_TRUE(
            Pump([&] { return seenrequests::CountQuery(s_api->seen(), "user_trophy_list") >= ++asked; }));
        Frames(2);
        EXPECT_EQ(seenrequests::CountQuery(s_api->seen(), "user_trophy_list"), asked);
        EXPECT_EQ(Shown(detail), row.trophies);
        // A detail layer left over from an earlier round would make this 2 or more.
        EXPECT_EQ(engine::NodeFinder::allOf<CPlayerProfileTrophyAllInOneDetailLayerAbstract>(popup).size(),
                  1u);
        Frames(2);
        ASSERT_TRUE(TapNamed("BackButton"));
        ASSERT_NE(popup->GetAllInOneLayer(), nullptr) << "a fresh group grid";
        EXPECT_TRUE(popup->GetAllInOneLayer()->isVisible());
        // Going back hides the detail layer but keeps the node alive for now, which is why the
        // pointer may still be read here.
        EXPECT_FALSE(detail->isVisible());
    }
}

} // namespace
