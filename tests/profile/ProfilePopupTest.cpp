// The profile popup on the real core: the own profile filled from the account's caches with
// background refreshes, another player's tabs behind the loading overlay, the table-join rules,
// the give/like/rename actions and the replies that open another profile.
#include "ProfileTestSupport.h"
#include "support/ScreenFixtures.h"
#include "support/SeenRequests.h"

#include "engine/base/Director.h"
#include "engine/touch/TouchDispatcher.h"

#include "QVTemplate/controller/gift/CGiftShopPopupControllerAbstract.h"
#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/CProfilePopupControllerAbstract.h"
#include "QVTemplate/controller/CStorePopupControllerAbstract.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/storage/action/game/CActionGameGetTable.h"
#include "QVTemplate/storage/model/game/CInGamePlayer.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVTemplate/storage/model/user/CUser.h"
#include "QVTemplate/storage/model/user/CTpUserStat.h"
#include "QVTemplate/storage/model/user/CUserGift.h"
#include "QVTemplate/ui/CGenericPopup.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/profile/CProfilePopupAbstract.h"
#include "engine/nodes/NodeFinder.h"
#include "engine/ui/Label.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

#include "QVTemplate/server/api/CServerAPIRequest.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserGiftList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserInfo.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserStatList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserTrophyList.h"
#include "QVTemplate/storage/action/user/CActionUserAddFriend.h"
#include "QVTemplate/task/CTaskOperatorImplAndroid.h"
#include "QVTemplate/task/CWorkerContainer.h"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <atomic>
#include <mutex>
#include <thread>

namespace
{

using screentest::Queued;
using QVTemplate::controller::CProfilePopupControllerAbstract;
using QVTemplate::storage::CGetInfoUserFriendStatus;
using QVTemplate::ui::CProfilePopupAbstract;
typedef CGetInfoUserFriendStatus::EFriendStatus EFriendStatus;

// Counts the game's table entry, which this class leaves to its subclasses.
class JoiningController : public CProfilePopupControllerAbstract
{
public:
    using CProfilePopupControllerAbstract::CProfilePopupControllerAbstract;
    // Only counts, so the joining rules can be checked without a game to enter.
    void GoToGame() override { ++m_iGoToGame; }
    int m_iGoToGame = 0;
};

// Global because the factory hook is a plain function with no place for state. SetUp() sets it
// back to 0 for each test.
int g_made = 0;
// Counts and then makes the ordinary controller, so that a test can tell how many profiles were
// asked for while the popups behave as usual.
Poco::AutoPtr<CProfilePopupControllerAbstract>
CountingFactory(QVTemplate::storage::CPlayerPtr player, bool liked, EFriendStatus status,
                const Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>& identity, bool showPlaying)
{
    ++g_made;
    return QVTemplate::controller::CreateProfilePopupController(player, liked, status, identity, showPlaying);
}

// Signs in one user with filled account caches and picks one other player known to the server.
// Tests open either profile through the real queue, or hand replies straight to the controller.
class ProfilePopup : public screentest::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        g_made = 0;
        m_pid = SignIn();
        m_user = new QVTemplate::storage::CUser();
        m_user->SetPid(m_pid);
        m_user->SetName("Myself");
        Poco::AutoPtr<QVTemplate::manager::CAccountManager> accounts = s_core->GetAccountManager();
        accounts->SetCurrentUser(m_user);
        // The caches start empty but present. Tests that need cached data replace them before
        // opening the profile.
        accounts->SetUserTrophyCacheList(new std::vector<int>());
        accounts->SetUserGiftList(new QVTemplate::storage::CUserGiftList());
        accounts->SetGeneralStat(new QVTemplate::storage::CGeneralStat());
        accounts->SetJsonValue(new Json::Value());
        {
            // The server's threads use the same world, so it is read under its mutex too.
            std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
            m_other = s_world->npc(0);
        }
    }
    void TearDown() override
    {
        // The hook goes back first, so a profile that is still made while everything closes comes
        // from the ordinary factory, and the next test starts with it.
        CProfilePopupControllerAbstract::s_fpProfilePopupController =
            &QVTemplate::controller::CreateProfilePopupController;
        profiletest::CloseEverything(Running(), Scene(), &Advance);
        ScreenTest::TearDown();
    }

    // A new record on each call, with the id the server knows. The name is local to this record,
    // so a test can check for "Rival" in labels and messages.
    QVTemplate::storage::CPlayerPtr Other(const std::string& name = "Rival")
    {
        QVTemplate::storage::CPlayerPtr player(new QVTemplate::storage::CPlayer());
        player->SetPid(m_other);
        player->SetName(name);
        return player;
    }

    // Queues the profile the way its openers do and lets it show.
    CProfilePopupAbstract*
    Open(QVTemplate::storage::CPlayerPtr player, EFriendStatus status,
         const Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>& identity = nullptr)
    {
        // Made through the replaceable factory hook, which is why a test that counts profiles sees
        // this one as the first. The controller kept from an earlier Open() is let go here.
        m_controller = CProfilePopupControllerAbstract::MakeController(player, false, status, identity, true);
        // The queue gets a reference of its own; m_controller keeps the other, so a test can go on
        // calling the controller after its popup has closed.
        QVTemplate::controller::CPopupQueueController::GetInstance()->AddPopup(
            Poco::AutoPtr<QVTemplate::controller::CBasePopupController>(m_controller.get(), true),
            new QVTemplate::storage::CBaseInfo(), true);
        Advance(0.5);
        return m_controller->GetPopup();
    }

    // Tells three cases apart: the text of the first popup with this title, an empty string when
    // that popup has no message label, and "(none)" when no popup has the title.
    static std::string MessageOf(const std::string& title)
    {
        for (auto* popup : engine::NodeFinder::allOf<QVTemplate::ui::CGenericPopup>(Running()))
            if (popup->GetTitleLabel() && popup->GetTitleLabel()->getString() == title)
                return popup->GetMessageLabel() ? popup->GetMessageLabel()->getString() : "";
        return "(none)";
    }
    // Holds one entry for each message popup on screen, so comparing the whole list also proves
    // that no further popup is up.
    static std::vector<std::string> Messages()
    {
        std::vector<std::string> out;
        for (auto* popup : engine::NodeFinder::allOf<QVTemplate::ui::CGenericPopup>(Running()))
            out.push_back(popup->GetMessageLabel() ? popup->GetMessageLabel()->getString() : "");
        return out;
    }
    // The other player's profile takes the old one's place once the old one has gone and the queue
    // has moved on (later replies may still be on their way): until it alone shows, scaled in.
    bool NextProfileShown()
    {
        return Pump(
            [&]
            {
                Advance(0.1);
                auto profiles = engine::NodeFinder::allOf<CProfilePopupAbstract>(Running());
                // Two profiles at once, a popup whose details tab is not built yet, or one that
                // still shows the old player all mean that the change is not finished.
                if (profiles.size() != 1 || !profiles[0]->GetPlayerProfileDetailsLayer() ||
                    profiles[0]->GetPlayerProfileDetailsLayer()->GetPlayer()->GetPid() != m_other)
                    return false;
                // Reached only once the right profile shows alone: it lets the scale-in end before
                // the caller goes on.
                Advance(0.5);
                return true;
            });
    }
    // Counts action commands such as "user/like"; Asked() below counts queries such as
    // "user_stats". Both look at what the server has noted since the last clearSeen().
    static int Sent(const std::string& command) { return seenrequests::CountCommand(s_api->seen(), command); }
    static int Asked(const std::string& query) { return seenrequests::CountQuery(s_api->seen(), query); }

    long long m_pid = 0;
    long long m_other = 0;
    QVTemplate::storage::CUserPtr m_user;
    Poco::AutoPtr<CProfilePopupControllerAbstract> m_controller;
};

// Holds the profile tabs' replies at the server until released, so a check of what the popup
// shows before a reply holds however slowly the frames run (a sanitizer build, a loaded machine).
// The hold's state is shared with the server's threads, which may still be inside a handler.
class HeldProfileReplies
{
public:
    // Wraps the handlers of the three queries the tabs use. From now until Release(), a server
    // thread that answers one of them waits inside the wrapper.
    explicit HeldProfileReplies(testserver::GameApi* api) : m_api(api)
    {
        for (const char* name : {"user_stats", "user_trophy_list", "user_gift_list"})
        {
            testserver::GameApi::QueryHandler original = m_api->queryHandler(name);
            // Kept so that the destructor can put the very same handlers back.
            m_originals.emplace_back(name, original);
            // The handler captures its own shared reference, not this object, so a thread that is
            // still inside when the holder is gone finds the mutex and flags alive.
            std::shared_ptr<State> state = m_state;
            m_api->addQuery(name, [state, original](testserver::GameApiCall& call, const Json::Value& params) {
                {
                    std::unique_lock<std::mutex> lock(state->mutex);
                    // Counted before the wait, so the destructor knows how many threads are still
                    // inside a wrapper.
                    ++state->inside;
                    // The wait gives the mutex up, so all held queries can wait together and
                    // Release() can get in. After 30 seconds the reply goes out anyway, which
                    // keeps a failed test from blocking the server for good.
                    state->changed.wait_for(lock, std::chrono::seconds(30), [&] { return state->released; });
                }
                // The real handler runs without the hold's mutex. It may take locks of its own,
                // and the other held replies need not wait for it.
                Json::Value reply = original(call, params);
                std::lock_guard<std::mutex> lock(state->mutex);
                // Lowered once the original handler has returned; the notification wakes a
                // destructor waiting for the count to reach 0.
                --state->inside;
                state->changed.notify_all();
                return reply;
            });
        }
    }
    // The order matters: first let the waiting threads go, then put the old handlers back so that
    // new requests no longer enter the wrapper, and last wait for those still inside.
    ~HeldProfileReplies()
    {
        Release();
        for (const auto& entry : m_originals)
            m_api->addQuery(entry.first, entry.second);
        std::unique_lock<std::mutex> lock(m_state->mutex);
        m_state->changed.wait_for(lock, std::chrono::seconds(30), [&] { return m_state->inside == 0; });
    }
    // Cannot be undone: once released, later queries pass straight through. A test that needs
    // another hold makes a new object. Calling it twice, as the destructor may, does no harm.
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->released = true;
        m_state->changed.notify_all();
    }

private:
    struct State
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool released = false;
        int inside = 0;
    };
    testserver::GameApi* m_api;
    // Shared with the wrapped handlers; it lives until the last of them is gone.
    std::shared_ptr<State> m_state = std::make_shared<State>();
    std::vector<std::pair<std::string, testserver::GameApi::QueryHandler>> m_originals;
};

TEST_F(ProfilePopup, OwnProfileShowsTheCachesAtOnceAndRefreshesThemWithoutTouchingOtherOverlays)
{
    // Made before the profile opens, since the details tab sends its request as soon as it shows.
    HeldProfileReplies held(s_api);
    Poco::AutoPtr<QVTemplate::manager::CAccountManager> accounts = s_core->GetAccountManager();
    // The cache has trophies 1 and 2 while the server also has 9, so the lists tell which of the
    // two a tab is showing.
    accounts->SetUserTrophyCacheList(new std::vector<int>{1, 2});
    accounts->SetUserGiftList(new QVTemplate::storage::CUserGiftList{new QVTemplate::storage::CUserGift()});
    {
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        s_world->social(m_pid).trophies = {1, 2, 9};
    }
    CProfilePopupAbstract* popup = Open(m_user, CGetInfoUserFriendStatus::eFRIENDSTATUS_UNKNOWN);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetPlayerProfileDetailsLayer(), nullptr) << "the popup opens on the details tab";
    // With the replies held, an update can only have come from the account's cache.
    EXPECT_EQ(popup->GetPlayerProfileDetailsLayer()->GetUpdateStatCount(), 1) << "from the cache, at once";
    EXPECT_EQ(Scene()->GetLoadingCount(), 0);

    // An overlay somebody else opened must outlive every background refresh.
    Scene()->ShowLoading(QVTemplate::eLOADING_TYPE_NORMAL, QVTemplate::eLOADING_NEXT_BTN_TO_NONE);
    // Each switch makes its tab, fills it from the cache and sends a background request, whose
    // reply is held.
    popup->SwitchToTab(QVTemplate::ui::ePROFILE_TAB_STAT);
    popup->SwitchToTab(QVTemplate::ui::ePROFILE_TAB_TROPHY);
    popup->SwitchToTab(QVTemplate::ui::ePROFILE_TAB_GIFTS);
    auto* stat = popup->GetPlayerProfileStatLayer();
    auto* trophy = popup->GetPlayerProfileTrophyLayer();
    auto* gifts = popup->GetPlayerProfileGiftsLayer();
    ASSERT_TRUE(stat && trophy && gifts);
    EXPECT_EQ(stat->GetRefreshCount(), 1);
    EXPECT_EQ(trophy->GetEarned(), (std::vector<int>{1, 2}));
    EXPECT_EQ(gifts->GetRefreshCount(), 1);
    // Only the overlay opened above is counted: tabs that have cached data to show add none of
    // their own.
    EXPECT_EQ(Scene()->GetLoadingCount(), 1);

    held.Release();
    ASSERT_TRUE(Pump(
        [&]
        {
            // Every count has to go from 1 to 2: one fill from the cache, then one from the reply.
            return stat->GetRefreshCount() == 2 && trophy->GetRefreshCount() == 2 &&
                   gifts->GetRefreshCount() == 2 &&
                   popup->GetPlayerProfileDetailsLayer()->GetUpdateStatCount() == 2;
        }));
    EXPECT_EQ(trophy->GetEarned(), (std::vector<int>{1, 2, 9}));
    EXPECT_EQ(*accounts->GetUserTrophyCacheList(), (std::vector<int>{1, 2, 9}))
        << "the reply refreshes the cache";
    EXPECT_EQ(Scene()->GetLoadingCount(), 1) << "the other overlay is still up";
    // Taken away by hand, as nobody else in this test will do it.
    Scene()->RemoveLoading();
}

TEST_F(ProfilePopup, OwnProfileWithAnEmptyTrophyCacheAsksBehindTheOverlayAndLeavesTheCacheEmpty)
{
    {
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        // Only the server knows of trophy 4; SetUp() left the account's trophy cache empty.
        s_world->social(m_pid).trophies = {4};
    }
    CProfilePopupAbstract* popup = Open(m_user, CGetInfoUserFriendStatus::eFRIENDSTATUS_UNKNOWN);
    ASSERT_NE(popup, nullptr);
    popup->SwitchToTab(QVTemplate::ui::ePROFILE_TAB_TROPHY);
    // With nothing in the cache to show at once, the tab waits for the server as another player's
    // tab would.
    EXPECT_EQ(Scene()->GetLoadingCount(), 1);
    ASSERT_TRUE(Pump([&] { return Scene()->GetLoadingCount() == 0; }));
    EXPECT_EQ(popup->GetPlayerProfileTrophyLayer()->GetEarned(), (std::vector<int>{4}));
    // The reply fills the tab but not the cache, unlike in the test above, where the cache held
    // trophies before the request.
    EXPECT_TRUE(s_core->GetAccountManager()->GetUserTrophyCacheList()->empty());
}

TEST_F(ProfilePopup, AnotherPlayersTabsEachWaitBehindTheOverlayForTheirReply)
{
    {
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        s_world->social(m_other).trophies = {3, 5};
    }
    // Kept behind a pointer so that each row can end its hold and the next can start a new one,
    // because a released hold does not close again.
    auto held = std::make_unique<HeldProfileReplies>(s_api);
    CProfilePopupAbstract* popup = Open(Other(), CGetInfoUserFriendStatus::eFRIENDSTATUS_FRIEND);
    ASSERT_NE(popup, nullptr);
    struct Row
    {
        QVTemplate::ui::EProfileTab tab;
        // A function instead of a value, because the layers of the later tabs do not exist until
        // the popup switches to them.
        std::function<int()> refreshed;
    };
    const Row rows[] = {
        {QVTemplate::ui::ePROFILE_TAB_DETAILS,
         [&] { return popup->GetPlayerProfileDetailsLayer()->GetUpdateStatCount(); }},
        {QVTemplate::ui::ePROFILE_TAB_STAT,
         [&] { return popup->GetPlayerProfileStatLayer()->GetRefreshCount(); }},
        {QVTemplate::ui::ePROFILE_TAB_TROPHY,
         [&] { return popup->GetPlayerProfileTrophyLayer()->GetRefreshCount(); }},
        {QVTemplate::ui::ePROFILE_TAB_GIFTS,
         [&] { return popup->GetPlayerProfileGiftsLayer()->GetRefreshCount(); }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.tab);
        // The first row uses the hold made before opening; every later row makes its own before it
        // switches the tab.
        if (!held)
            held = std::make_unique<HeldProfileReplies>(s_api);
        if (row.tab != QVTemplate::ui::ePROFILE_TAB_DETAILS) // the details tab asked on opening
            popup->SwitchToTab(row.tab);
        // One overlay per waiting tab: the previous row's must be gone by now, or this would be 2.
        EXPECT_EQ(Scene()->GetLoadingCount(), 1);
        EXPECT_EQ(row.refreshed(), 0) << "nothing is shown before the reply";
        // Destroying the hold lets the reply go and puts the server's own handlers back.
        held.reset();
        ASSERT_TRUE(Pump([&] { return Scene()->GetLoadingCount() == 0; }));
        // Exactly 1: another player has no cached data, so the reply is the only fill.
        EXPECT_EQ(row.refreshed(), 1);
    }
    EXPECT_EQ(popup->GetPlayerProfileTrophyLayer()->GetEarned(), (std::vector<int>{3, 5}));
}

TEST_F(ProfilePopup, GetTableReplyJoinsOrExplainsByTableModeAndFriendStatus)
{
    struct Row
    {
        int mode;
        EFriendStatus status;
        bool joins;
        bool message;
    };
    const EFriendStatus kNot = CGetInfoUserFriendStatus::eFRIENDSTATUS_NOT_FRIEND;
    const EFriendStatus kFriend = CGetInfoUserFriendStatus::eFRIENDSTATUS_FRIEND;
    const EFriendStatus kAwaiting = CGetInfoUserFriendStatus::eFRIENDSTATUS_AWAITING;
    const EFriendStatus kUnknown = CGetInfoUserFriendStatus::eFRIENDSTATUS_UNKNOWN;
    // The expected rules: mode 0 lets anybody in; mode 1 refuses only a known non-friend; mode 2
    // refuses everybody with the message. Mode 3 never joins, and is silent for a friend but
    // explains itself to a non-friend.
    const Row rows[] = {
        {0, kNot, true, false},      {0, kFriend, true, false},  {1, kFriend, true, false},
        {1, kAwaiting, true, false}, {1, kUnknown, true, false}, {1, kNot, false, true},
        {2, kFriend, false, true},   {2, kUnknown, false, true}, {2, kNot, false, true},
        {3, kFriend, false, false},  {3, kNot, false, true},
    };
    const std::string friendsOnly =
        "This is a private table for Rival's friends only. Add Rival as your friend in "
        "order to join the table.";
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "mode " << row.mode << " status " << row.status);
        // Made directly and never queued: the reply's handling needs no popup on screen, and
        // GoToGame() is counted in place of entering a game.
        Poco::AutoPtr<JoiningController> controller(
            new JoiningController(Other(), false, row.status, nullptr, true));
        Poco::AutoPtr<QVTemplate::server::CQVServerData> data = new QVTemplate::server::CQVServerData();
        Poco::SharedPtr<QVTemplate::storage::CActionGameGetTable> action(
            new QVTemplate::storage::CActionGameGetTable(5, 7, row.mode));
        // The getters hand out references, so the table that the reply would carry is filled in by
        // assigning to them.
        action->GetTable()->GetTableMode() = row.mode;
        // The largest 32-bit signed value; the controller has to give it back unchanged in its
        // wider type.
        action->GetTable()->GetTableId() = 2147483647;
        data->GetAction() = action;
        // Stands for the overlay the request would have put up; the reply has to remove it whether
        // or not the player may join.
        Scene()->ShowLoading(QVTemplate::eLOADING_TYPE_NORMAL, QVTemplate::eLOADING_NEXT_BTN_TO_NONE);
        // Result code 0 is a successful reply, so a refusal in these rows comes from the table's
        // mode and the friend status alone.
        controller->OnServerCompleted(0, CProfilePopupControllerAbstract::kOpGetTable, nullptr, data);

        EXPECT_EQ(Scene()->GetLoadingCount(), 0);
        EXPECT_EQ(controller->m_iGoToGame, row.joins ? 1 : 0);
        EXPECT_EQ(controller->GetTableMode(), row.mode);
        EXPECT_EQ(controller->GetTableId(), 2147483647LL);
        // The first argument of the action above comes back as the gamble id.
        EXPECT_EQ(controller->GetGambleId(), 5);
        EXPECT_EQ(Messages(),
                  row.message ? std::vector<std::string>{friendsOnly} : std::vector<std::string>{});
        // Messages are closed and given time to leave, because the next row compares the full list
        // of those on screen.
        for (auto* m : engine::NodeFinder::allOf<QVTemplate::ui::CGenericPopup>(Running()))
            m->Close();
        Advance(0.5);
    }
}

TEST_F(ProfilePopup, GivingOpensTheStoreOnTheOwnProfileAndTheGiftShopForAnotherPlayer)
{
    // Own profile: the store on its chips tab with no reason.
    Open(m_user, CGetInfoUserFriendStatus::eFRIENDSTATUS_UNKNOWN);
    m_controller->GiveChips(m_user);
    // Looks for the store among the queued controllers, so it is found although the profile is
    // still up.
    auto stores = Queued<QVTemplate::controller::CStorePopupControllerAbstract>();
    ASSERT_EQ(stores.size(), 1u);
    EXPECT_EQ(stores[0]->GetTab(), QVTemplate::ui::CStorePopupAbstract::eSTORE_TAB_CHIPS);
    EXPECT_EQ(stores[0]->GetReason(), "");
    EXPECT_TRUE(Queued<QVTemplate::controller::CGiftShopPopupControllerAbstract>().empty());
    // The own profile is closed, along with any message, so that the second half starts without
    // them.
    m_controller->GetPopup()->ClosePopup();
    for (auto* m : engine::NodeFinder::allOf<QVTemplate::ui::CGenericPopup>(Running()))
        m->Close();
    Advance(0.5);

    // Another player seen from a table: the gift shop for exactly that player, with the table.
    Poco::SharedPtr<QVTemplate::storage::CInGameIdentity> table(new QVTemplate::storage::CInGameIdentity(
        1, 2, 3, 4,
        Poco::SharedPtr<QVTemplate::storage::CInGamePlayer>(new QVTemplate::storage::CInGamePlayer())));
    QVTemplate::storage::CPlayerPtr rival = Other();
    Open(rival, CGetInfoUserFriendStatus::eFRIENDSTATUS_FRIEND, table);
    struct Row
    {
        std::function<void()> give;
        int category;
    };
    // Both calls open the same shop and differ only in the category it starts on: 4 for chips, 200
    // for gifts.
    const Row rows[] = {{[&] { m_controller->GiveChips(rival); }, 4},
                        {[&] { m_controller->GiveGifts(rival); }, 200}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.category);
        // The shop of the first row can still be queued when the second row runs, so the test
        // looks for one more than before and takes the last.
        const size_t before = Queued<QVTemplate::controller::CGiftShopPopupControllerAbstract>().size();
        row.give();
        auto shops = Queued<QVTemplate::controller::CGiftShopPopupControllerAbstract>();
        ASSERT_EQ(shops.size(), before + 1);
        auto* shop = shops.back();
        EXPECT_EQ(shop->GetStartCategory(), row.category);
        EXPECT_EQ(shop->GetShopMode(), 1);
        ASSERT_FALSE(shop->GetReceivers().isNull());
        ASSERT_EQ(shop->GetReceivers()->size(), 1u);
        // The receiver is checked by id: the gift must go to the player whose profile is open and
        // not to the signed-in user.
        EXPECT_EQ(shop->GetReceivers()->at(0)->GetPid(), m_other);
        // Compares addresses: the shop must get the very table object the profile was opened with.
        EXPECT_EQ(shop->GetInGameIdentity().get(), table.get());
    }
}

TEST_F(ProfilePopup, AnEmptyNameShowsThePopupAndSendsNothingWhileANameIsSent)
{
    Open(m_user, CGetInfoUserFriendStatus::eFRIENDSTATUS_UNKNOWN);
    // The request sent on opening has to arrive before the list is cleared, or it could be noted
    // afterwards among the requests under test.
    ASSERT_TRUE(Pump([&] { return Asked("user_stats") > 0; }));
    s_api->clearSeen();
    // An empty name is turned down before any request: a message shows and no overlay comes up.
    m_controller->UpdateUserName("");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Invalid username, please choose another."});
    EXPECT_EQ(Scene()->GetLoadingCount(), 0);
    m_controller->UpdateUserName("Renamed");
    EXPECT_EQ(Scene()->GetLoadingCount(), 1);
    // The server notes a request as it answers it; wait for both.
    ASSERT_TRUE(Pump([&] { return Scene()->GetLoadingCount() == 0 && Sent("user/update_name") > 0; }));
    // Had the empty name been sent as well, the count would be 2.
    EXPECT_EQ(Sent("user/update_name"), 1) << "only the non-empty name reached the server";
}

TEST_F(ProfilePopup, ALikeHidesTheButtonAndARefusedLikeGivesItBack)
{
    CProfilePopupAbstract* popup = Open(Other(), CGetInfoUserFriendStatus::eFRIENDSTATUS_FRIEND);
    ASSERT_NE(popup, nullptr);
    // The profile's own statistics request has its overlay up first; once that is gone, the check
    // for no overlay below speaks of the like alone.
    ASSERT_TRUE(Pump([&] { return Scene()->GetLoadingCount() == 0; }));
    auto* details = popup->GetPlayerProfileDetailsLayer();
    EXPECT_TRUE(details->IsLikeShown());

    // Makes the server refuse a like. The refusal has to be used up by the first one, since the
    // second is expected to be accepted.
    testserver::GameApi::Misbehaviour refuse;
    refuse.command = "user/like";
    s_api->misbehave(refuse);
    m_controller->GiveLike();
    EXPECT_FALSE(details->IsLikeShown()) << "hidden at once: the only guard against a second like";
    EXPECT_EQ(Scene()->GetLoadingCount(), 0) << "a like shows no overlay";
    // The button comes back only when the refusal has arrived, so this waits for the reply and
    // needs no look at the request list.
    ASSERT_TRUE(Pump([&] { return details->IsLikeShown(); }));

    m_controller->GiveLike();
    // Both likes are counted here, the refused one included.
    ASSERT_TRUE(Pump([&] { return Sent("user/like") == 2; }));
    // The accepted reply refreshes the header; give it the frames to arrive.
    Frames(10);
    EXPECT_FALSE(details->IsLikeShown()) << "an accepted like keeps the button hidden";
}

TEST_F(ProfilePopup, AskingForAGiftSendersProfileQueuesItThroughTheHookAndClosesThisOne)
{
    // Set before Open(), so the own profile is counted as 1 and the sender's as 2. TearDown() puts
    // the ordinary factory back.
    CProfilePopupControllerAbstract::s_fpProfilePopupController = &CountingFactory;
    CProfilePopupAbstract* popup = Open(m_user, CGetInfoUserFriendStatus::eFRIENDSTATUS_UNKNOWN);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(g_made, 1);
    // A reference of the test's own, so the controller can still be asked for its popup after the
    // queue has let go of it.
    Poco::AutoPtr<CProfilePopupControllerAbstract> first = m_controller;
    first->GetPlayerByPid(static_cast<unsigned long long>(m_other));
    // At least 1 and not exactly 1, because the profile's own requests may have an overlay up at
    // the same moment.
    EXPECT_GE(Scene()->GetLoadingCount(), 1);
    // The second profile is made only when the lookup's reply is in; the old one still has to
    // close before it can show.
    ASSERT_TRUE(Pump([&] { return g_made == 2; }));
    ASSERT_TRUE(NextProfileShown());
    EXPECT_EQ(first->GetPopup(), nullptr) << "the old profile closed";
    auto profiles = engine::NodeFinder::allOf<CProfilePopupAbstract>(Running());
    ASSERT_EQ(profiles.size(), 1u);
    ASSERT_NE(profiles[0]->GetPlayerProfileDetailsLayer(), nullptr);
    EXPECT_EQ(profiles[0]->GetPlayerProfileDetailsLayer()->GetPlayer()->GetPid(), m_other);
    EXPECT_TRUE(profiles[0]->GetPlayerProfileDetailsLayer()->GetShowPlaying());
}

TEST_F(ProfilePopup, TouchingAReceivedGiftOpensItsSendersProfile)
{
    CProfilePopupControllerAbstract::s_fpProfilePopupController = &CountingFactory;
    // The gift carries its sender's id, which is all that links it to the profile that must open.
    Poco::SharedPtr<QVTemplate::storage::CUserGift> gift(new QVTemplate::storage::CUserGift());
    gift->SetFrmPid(m_other);
    gift->SetFrmName("Rival");
    gift->SetIid(101);
    s_core->GetAccountManager()->SetUserGiftList(new QVTemplate::storage::CUserGiftList{gift});
    {
        // The background refresh brings the same one gift.
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        // The server holds the same gift from the same sender. With an empty list there, the
        // refresh would take away the row that is touched later.
        testserver::GameWorld::Gift held;
        held.pgid = 1;
        held.fromPid = m_other;
        held.iid = 101;
        s_world->social(m_pid).gifts = {held};
    }
    CProfilePopupAbstract* popup = Open(m_user, CGetInfoUserFriendStatus::eFRIENDSTATUS_UNKNOWN);
    ASSERT_NE(popup, nullptr);
    popup->SwitchToTab(QVTemplate::ui::ePROFILE_TAB_GIFTS);
    auto* gifts = popup->GetPlayerProfileGiftsLayer();
    ASSERT_NE(gifts, nullptr);
    ASSERT_NE(gifts->GetGridView(), nullptr) << "the cached gift is shown at once";
    // The background refreshes answered first: the lookup below is the only request in flight.
    ASSERT_TRUE(Pump([&] { return Asked("user_gift_list") > 0 && Asked("user_stats") > 0; }));
    ASSERT_TRUE(Pump(
        [&]
        {
            Advance(0.05);
            // The first refresh is the cache and the second the reply; after that no late refresh
            // replaces the rows.
            return gifts->GetRefreshCount() >= 2;
        }));
    Frames(2);
    // Fetched only after the refreshes, since a refresh may rebuild the grid and leave an earlier
    // cell pointer stale.
    engine::TableViewCell* row = gifts->GetGridView()->cellAtIndex(0);
    ASSERT_NE(row, nullptr);
    // The grid's own touch report (taps reach it as any list's do; here an overlay of a late
    // refresh could take the tap).
    gifts->tableCellTouched(gifts->GetGridView(), row);
    // The counts and messages in the failure text show where the chain stopped: no lookup sent, an
    // error shown, or an overlay still up.
    ASSERT_TRUE(Pump([&] { return g_made == 2; })) << "profiles made " << g_made << ", lookups " << Asked("player_info")
                                                    << ", messages " << ::testing::PrintToString(Messages())
                                                    << ", overlays " << Scene()->GetLoadingCount();
    ASSERT_TRUE(NextProfileShown());
    auto profiles = engine::NodeFinder::allOf<CProfilePopupAbstract>(Running());
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0]->GetPlayerProfileDetailsLayer()->GetPlayer()->GetPid(), m_other);
}

TEST_F(ProfilePopup, TheFacebookLinkReplyShowsConnectSuccessAndRefreshesTheDetails)
{
    CProfilePopupAbstract* popup = Open(m_user, CGetInfoUserFriendStatus::eFRIENDSTATUS_UNKNOWN);
    ASSERT_NE(popup, nullptr);
    Scene()->ShowLoading(QVTemplate::eLOADING_TYPE_NORMAL, QVTemplate::eLOADING_NEXT_BTN_TO_NONE);
    // The reply is handed over directly with an empty record; result code 0 alone marks the link
    // as made.
    m_controller->OnServerCompleted(0, CProfilePopupControllerAbstract::kOpAddFbFriend, nullptr,
                                    new QVTemplate::server::CQVServerData());
    EXPECT_EQ(MessageOf("Facebook"), "Connect Success.");
    EXPECT_EQ(popup->GetPlayerProfileDetailsLayer()->GetConnectFbCount(), 1);
    // The overlay put up above stands for that of the request, and the reply must take it away.
    EXPECT_EQ(Scene()->GetLoadingCount(), 0);
}

TEST_F(ProfilePopup, OnlyTheSameSixtyFourBitIdIsTheCurrentUser)
{
    // The second and third id differ from the user's only above bit 31: one adds 2 to the power
    // 32, the other flips bit 40. Cut to 32 bits, all three are equal, so a narrower comparison
    // would accept them all.
    const long long ids[] = {m_pid, m_pid + (1LL << 32), m_pid ^ (1LL << 40)};
    for (long long id : ids)
    {
        QVTemplate::storage::CPlayerPtr player(new QVTemplate::storage::CPlayer());
        player->SetPid(id);
        Poco::AutoPtr<CProfilePopupControllerAbstract> controller =
            CProfilePopupControllerAbstract::MakeController(
                player, false, CGetInfoUserFriendStatus::eFRIENDSTATUS_UNKNOWN, nullptr, false);
        EXPECT_EQ(controller->GetIsCurrentUser(), id == m_pid) << id;
    }
}

TEST_F(ProfilePopup, SwitchingTabsMakesEachLayerOnceAndShowsOnlyTheChosenOne)
{
    // Other steps may have played sounds already, so only the difference counts.
    const size_t soundsBefore = Effects().size();
    CProfilePopupAbstract* popup = Open(m_user, CGetInfoUserFriendStatus::eFRIENDSTATUS_UNKNOWN);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Effects().size(), soundsBefore + 1) << "opening plays the tab sound once";
    auto* details = popup->GetPlayerProfileDetailsLayer();
    ASSERT_NE(details, nullptr);
    // The tab reaches its popup through this handler, so it must be the popup that made the tab.
    EXPECT_EQ(details->GetPopupHandler(), popup);

    popup->SwitchToTab(QVTemplate::ui::ePROFILE_TAB_STAT);
    auto* stat = popup->GetPlayerProfileStatLayer();
    ASSERT_NE(stat, nullptr);
    EXPECT_FALSE(details->isVisible());
    EXPECT_TRUE(stat->isVisible());

    // Coming back shows the same layer with refreshed data; switching to it again does too.
    for (int again = 1; again <= 2; ++again)
    {
        popup->SwitchToTab(QVTemplate::ui::ePROFILE_TAB_DETAILS);
        EXPECT_EQ(popup->GetPlayerProfileDetailsLayer(), details);
        // The first return counts 1 and the second 2: opening is not counted, and switching to the
        // tab already shown refreshes it again.
        EXPECT_EQ(details->GetUpdateDataCount(), again);
        EXPECT_TRUE(details->isVisible());
        EXPECT_FALSE(stat->isVisible());
    }

    // Values just below and just above the valid tabs. They hide every layer, yet are recorded as
    // the current tab and make no new layer.
    const QVTemplate::ui::EProfileTab outside[] = {static_cast<QVTemplate::ui::EProfileTab>(0),
                                                   static_cast<QVTemplate::ui::EProfileTab>(5)};
    for (QVTemplate::ui::EProfileTab tab : outside)
    {
        SCOPED_TRACE(tab);
        popup->SwitchToTab(tab);
        EXPECT_FALSE(details->isVisible());
        EXPECT_FALSE(stat->isVisible());
        EXPECT_EQ(popup->GetCurrentTab(), tab);
    }
    // After all the switching there is still one layer of each kind, so coming back reuses the
    // layer.
    EXPECT_EQ(engine::NodeFinder::allOf<QVTemplate::ui::CPlayerProfileDetailsLayerAbstract>(popup).size(),
              1u);
    EXPECT_EQ(engine::NodeFinder::allOf<QVTemplate::ui::CPlayerProfileStatLayerAbstract>(popup).size(), 1u);
    EXPECT_EQ(popup->GetAllInOneLayer(), nullptr) << "a core with one game shows the plain trophy tab";
}

TEST_F(ProfilePopup, AnAddFriendReplyRemovesTheButtonOnlyOnSuccessAndAlwaysTheOverlay)
{
    CProfilePopupAbstract* popup = Open(Other(), CGetInfoUserFriendStatus::eFRIENDSTATUS_NOT_FRIEND);
    ASSERT_NE(popup, nullptr);
    // The opening request must be finished, or its overlay would add to the counts below.
    ASSERT_TRUE(Pump([&] { return Scene()->GetLoadingCount() == 0; }));
    auto* details = popup->GetPlayerProfileDetailsLayer();
    EXPECT_TRUE(details->IsAddFriendShown());
    details->RemoveAddFriendButton(); // as the press does

    // The replies are delivered here directly: what they do does not depend on the peer.
    Poco::AutoPtr<QVTemplate::server::CQVServerData> refused = new QVTemplate::server::CQVServerData();
    // A refusal needs both parts: the record marked as unsuccessful here, and the non-zero result
    // code given below.
    refused->SetSuc(false);
    refused->SetErrMsg("Friend list is full");
    Scene()->ShowLoading(QVTemplate::eLOADING_TYPE_NORMAL, QVTemplate::eLOADING_NEXT_BTN_TO_NONE);
    m_controller->OnServerCompleted(1, CProfilePopupControllerAbstract::kOpAddFriend, nullptr, refused);
    EXPECT_EQ(Scene()->GetLoadingCount(), 0) << "a refusal still removes the overlay";
    EXPECT_TRUE(details->IsAddFriendShown()) << "a refusal offers the button again";

    // A new overlay stands for the second request, so its removal is checked on the success path
    // as well.
    Scene()->ShowLoading(QVTemplate::eLOADING_TYPE_NORMAL, QVTemplate::eLOADING_NEXT_BTN_TO_NONE);
    m_controller->OnServerCompleted(0, CProfilePopupControllerAbstract::kOpAddFriend, nullptr,
                                    new QVTemplate::server::CQVServerData());
    EXPECT_EQ(Scene()->GetLoadingCount(), 0);
    EXPECT_FALSE(details->IsAddFriendShown()) << "an accepted request removes the button";
}

// A table bot has no account on the game server: its friend request is refused ("User not found.").
TEST_F(ProfilePopup, ARefusedFriendRequestSaysSoAndOffersTheButtonAgain)
{
    // Other() reads m_other, so changing it here makes the profile opened below belong to a player
    // without an account.
    m_other = 987654321987LL;
    {
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        // Makes sure the number really is unknown to the server; otherwise the request could
        // succeed and the test would prove nothing.
        ASSERT_EQ(s_api->world().findByPid(m_other), nullptr);
    }
    CProfilePopupAbstract* popup = Open(Other("Bot"), CGetInfoUserFriendStatus::eFRIENDSTATUS_NOT_FRIEND);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Pump([&] { return Scene()->GetLoadingCount() == 0; }));
    auto* details = popup->GetPlayerProfileDetailsLayer();
    ASSERT_TRUE(details->IsAddFriendShown());
    // Used only in the failure text below, to tell a message that was there earlier from a missing
    // one.
    const std::vector<std::string> before = Messages();

    // A real tap this time, so the button, the request, the server's refusal and the reply are all
    // covered.
    ASSERT_TRUE(TapNamed("AddFriendButton"));
    EXPECT_FALSE(details->IsAddFriendShown()) << "disabled while the request is out";
    ASSERT_TRUE(Pump([&] { return Sent("user/add_friend") == 1 && Scene()->GetLoadingCount() == 0; }));
    // The overlay can go before the message popup is up, so the queue gets a few frames to show
    // it.
    Frames(5);
    EXPECT_EQ(MessageOf("Add Friend"), "Unable to find friend, please try again.")
        << "popups before: " << before.size() << ", now: " << Messages().size();
    EXPECT_TRUE(details->IsAddFriendShown()) << "the refused request may be asked again";
}

TEST_F(ProfilePopup, BestHandCardCodesNameTheirPicturesAndOthersNone)
{
    struct Row
    {
        int code;
        std::string picture;
    };
    // Codes 1 to 52 come in four groups of 13, each with its own letter. A group starts with
    // picture 2 and ends with 1: code 14 is the first of the second group, "2b", and 52 the last
    // of the fourth, "1d". Codes outside the range give an empty name.
    const Row rows[] = {{1, "2c.png"},  {13, "1c.png"}, {14, "2b.png"}, {40, "2d.png"},
                        {52, "1d.png"}, {0, ""},        {53, ""},       {-13, ""}};
    for (const Row& row : rows)
        EXPECT_EQ(QVTemplate::ui::CPlayerProfileStatLayerAbstract::CardImageName(row.code), row.picture)
            << row.code;
}

// Counts the cards the statistics tab is asked to show.
class CountingStatLayer : public QVTemplate::ui::CPlayerProfileStatLayerAbstract
{
public:
    // Notes the card and then lets the real code draw it, so the tab still behaves as usual.
    void ShowBestHandCards(engine::Sprite* sprite, int card) override
    {
        m_shown.push_back(card);
        CPlayerProfileStatLayerAbstract::ShowBestHandCards(sprite, card);
    }
    std::vector<int> m_shown;
};

TEST_F(ProfilePopup, TheStatisticsTabFillsItsCountersAndOnlyAFiveCardBestHand)
{
    // Made without a popup behind it: the null handler is enough, since filling the counters and
    // cards is all that is tested.
    auto* layer = QVTemplate::ui::CPlayerProfileTabLayer::MakeTab<CountingStatLayer>(Other(), nullptr);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetLabel("PlayerNameLabel")->getString(), "Rival");
    struct Row
    {
        std::vector<int> hand;
        bool shown;
    };
    // Hands of four and six cards stand on either side of the only accepted length, five. The
    // accepted hand must be shown whole and in its order.
    const Row rows[] = {{{1, 2, 3, 4}, false}, {{1, 13, 14, 40, 52}, true}, {{1, 2, 3, 4, 5, 6}, false}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.hand.size());
        Poco::SharedPtr<QVTemplate::storage::CTpUserStat> stat(
            new QVTemplate::storage::CTpUserStat(Json::Value()));
        stat->SetHandsWonCount(1234);
        stat->SetHandsPlayCount(56789);
        stat->SetBestHand(row.hand);
        // Cleared before each fill, so cards of an earlier row cannot pass for those of this one.
        layer->m_shown.clear();
        layer->RefreshStatList(QVTemplate::storage::CGeneralStat(), stat);
        EXPECT_EQ(layer->GetLabel("HandsWonLabel")->getString(), "1,234");
        EXPECT_EQ(layer->GetLabel("HandsPlayedLabel")->getString(), "56,789");
        // A hand of the wrong length shows no card at all, while the two counters above are filled
        // in every row.
        EXPECT_EQ(layer->m_shown, row.shown ? row.hand : std::vector<int>{});
    }
}

// The own profile opened the way the profile bar opens it, with the signed-in record, while a
// worker parses "user_info" replies (a rename, the lobby's refresh): the details tab reads only a
// record nobody writes, shows the old name until the reply is delivered, and the new one after.
TEST_F(ProfilePopup, TheOwnDetailsTabReadsARecordNoReplyWritesAndShowsTheRenameOnceDelivered)
{
    Poco::AutoPtr<QVTemplate::manager::CAccountManager> accounts = s_core->GetAccountManager();
    // Uses the account's record itself, not a copy made by the test, because the point is what the
    // popup reads when that record is about to be replaced.
    CProfilePopupAbstract* popup = Open(accounts->GetCurrentUser(), CGetInfoUserFriendStatus::eFRIENDSTATUS_UNKNOWN);
    ASSERT_NE(popup, nullptr);
    auto* details = popup->GetPlayerProfileDetailsLayer();
    ASSERT_NE(details, nullptr);
    auto* name = dynamic_cast<engine::Label*>(details->GetMember("PlayerNameLabel"));
    ASSERT_NE(name, nullptr);

    ::testing::internal::CaptureStdout(); // the replies leave out most members
    // Atomic because the worker sets it while the main thread polls it.
    std::atomic<bool> done{false};
    std::thread worker(
        [&]
        {
            // Many replies in a row, so that parsing overlaps with the reads below; each has a
            // different name, which tells a reply shown too early from the old state.
            for (int i = 1; i <= 300; ++i)
            {
                Json::Value reply(Json::objectValue);
                reply["id"] = static_cast<Json::Int64>(m_pid);
                reply["name"] = "Renamed " + std::to_string(i);
                reply["title"] = "Title " + std::to_string(i);
                // Parsed on the worker as a real reply would be. The new values must not be seen
                // in the account's record until the main thread takes them over.
                QVTemplate::storage::CGetInfoUserInfo(QVTemplate::server::CServerAPIRequest::GetSignedInUser())
                    .ProcessResponse(reply);
            }
            done = true;
        });
    int reads = 0, early = 0;
    // Runs for as long as the worker does, and at least 20 times, so a worker that finishes
    // quickly still leaves some reads to judge.
    while (!done.load() || reads < 20)
    {
        details->UpdateData();
        // Adds 1 whenever the label already shows a new name. The failures are counted and checked
        // once after the loop, which avoids a message for every round.
        early += name->getString() != "Myself";
        QVTemplate::storage::CUserPtr user = accounts->GetCurrentUser();
        // The record is fetched anew in each round, so both a changed object and a replaced one
        // would be noticed.
        early += user->GetName() != "Myself" || user->GetTitle() != "";
        ++reads;
    }
    // The thread works with locals of this test, so it has to end before they are checked or go
    // out of scope.
    worker.join();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(early, 0) << "nothing shows a reply before the render thread has it";

    Advance(0.5); // the dispatcher's next tick hands the last reply over
    details->UpdateData();
    // Of the 300 replies the last one counts, for the label as well as for the title below.
    EXPECT_EQ(name->getString(), "Renamed 300");
    EXPECT_EQ(accounts->GetCurrentUser()->GetTitle(), "Title 300");
    // The replaced record must still belong to the signed-in user.
    EXPECT_EQ(accounts->GetCurrentUser()->GetPid(), m_pid);
}

// The own gifts tab and the trophy cache while workers parse the profile caches' replies (the
// lobby's fill at every entry, the tabs' own refreshes): the tab keeps the list it was given,
// the caches change only when the render thread takes the new lists, whole.
TEST_F(ProfilePopup, TheOwnGiftsTabAndTheCachesKeepTheirListsWhileRepliesAreParsed)
{
    Poco::AutoPtr<QVTemplate::manager::CAccountManager> accounts = s_core->GetAccountManager();
    Poco::SharedPtr<QVTemplate::storage::CUserGift> first(new QVTemplate::storage::CUserGift());
    first->SetFrmName("First");
    accounts->SetUserGiftList(new QVTemplate::storage::CUserGiftList{first});
    accounts->SetUserTrophyCacheList(new std::vector<int>{1});
    CProfilePopupAbstract* popup = Open(m_user, CGetInfoUserFriendStatus::eFRIENDSTATUS_UNKNOWN);
    ASSERT_NE(popup, nullptr);
    popup->SwitchToTab(QVTemplate::ui::ePROFILE_TAB_GIFTS);
    auto* gifts = popup->GetPlayerProfileGiftsLayer();
    ASSERT_NE(gifts, nullptr);
    // One gift here against three in the replies below, so any mix of the two shows in the size.
    ASSERT_EQ(gifts->GetGifts()->size(), 1u) << "the cache, at once";
    // Its own refresh delivered, the tab shows the cache again, as a reopened tab does.
    ASSERT_TRUE(Pump([&] { return gifts->GetRefreshCount() == 2; }));
    // The refresh just awaited replaced the cached list, so the one-gift list is put back and
    // shown again. From here on, the tab and the account start from the same list.
    accounts->SetUserGiftList(new QVTemplate::storage::CUserGiftList{first});
    gifts->RefreshGiftsList(accounts->GetUserGiftList(), nullptr);
    engine::TableView* grid = gifts->GetGridView();
    ASSERT_NE(grid, nullptr);

    // Three gifts that differ only in the sender's name; the number of them and the last name
    // identify the new list at the end.
    Json::Value giftReply(Json::arrayValue);
    for (const char* from : {"Ann", "Bob", "Cleo"})
    {
        Json::Value gift(Json::objectValue);
        gift["pgid"] = 1;
        gift["frm_pid"] = 2;
        gift["frm_pic_file"] = false;
        gift["frm_name"] = from;
        gift["iid"] = 4;
        gift["dur"] = 0;
        giftReply.append(gift);
    }
    Json::Value trophyReply(Json::arrayValue);
    for (int id : {1, 2, 9})
        trophyReply.append(id);
    std::atomic<bool> done{false};
    std::thread worker(
        [&]
        {
            for (int i = 0; i < 200; ++i)
            {
                // The parser is given the account's present list, the very one the tab is showing.
                // If it wrote into that list from this thread, the loop below would see it grow.
                QVTemplate::storage::CGetInfoUserGiftList(m_pid, accounts->GetUserGiftList(),
                                                          QVTemplate::storage::CGetInfoUserGiftList::eUSERGIFTLIST_UNUSED)
                    .ProcessResponse(giftReply);
                QVTemplate::storage::CGetInfoUserTrophyList(m_pid, accounts->GetUserTrophyCacheList())
                    .ProcessResponse(trophyReply);
            }
            done = true;
        });
    int reads = 0;
    size_t largest = 0, trophies = 0;
    while (!done.load() || reads < 20)
    {
        // What the grid and the trophy tab read on the render thread.
        const unsigned rows = grid->getDataSource()->numberOfCellsInTableView(grid);
        // Builds every cell on purpose, so that each gift in the list is really read while the
        // worker is parsing.
        for (unsigned i = 0; i < gifts->GetGifts()->size(); ++i)
            gifts->tableCellAtIndex(grid, i);
        // Keeps the highest size ever seen by the grid or the list, so a single early change is
        // enough to fail the check after the loop.
        largest = std::max<size_t>(largest, std::max<size_t>(rows, gifts->GetGifts()->size()));
        // Copied in one step, so the size that is compared belongs to one state of the cache.
        const std::vector<int> cache = *accounts->GetUserTrophyCacheList();
        trophies = std::max(trophies, cache.size());
        ++reads;
    }
    // The worker uses the accounts pointer and the two replies by reference, so it must have ended
    // before this test goes on.
    worker.join();
    EXPECT_EQ(largest, 1u) << "the tab's list never grew under it";
    EXPECT_EQ(trophies, 1u) << "the trophy cache changed only on the render thread";
    EXPECT_EQ((*gifts->GetGifts())[0]->GetFrmName(), "First");

    // Gives the main thread the time to take over the parsed lists; the caches change here and not
    // before.
    Advance(0.5);
    ASSERT_EQ(accounts->GetUserGiftList()->size(), 3u);
    // The last name shows that the new list arrived complete and in the order of the reply.
    EXPECT_EQ((*accounts->GetUserGiftList())[2]->GetFrmName(), "Cleo");
    EXPECT_EQ(*accounts->GetUserTrophyCacheList(), (std::vector<int>{1, 2, 9}));
    // The account has three gifts by now, yet the tab still shows its one: these replies were not
    // answers to a request of this tab.
    EXPECT_EQ(gifts->GetGifts()->size(), 1u) << "a screen's list is its own until its reply refreshes it";
}

// A profile controller made where the one before it was, once that one has gone: the profile
// opened right after another closed often lands at its address.
class SlotController : public CProfilePopupControllerAbstract
{
public:
    using CProfilePopupControllerAbstract::CProfilePopupControllerAbstract;
    // Replaces allocation for this class only, which makes the reuse of an address certain instead
    // of a matter of luck.
    static void* operator new(std::size_t size);
    static void operator delete(void* p);
    static bool InSlot(const void* p);
    // True from the moment a controller takes the slot until its memory is given back, so false
    // also tells that the controller has been destroyed.
    static bool s_used;
};

// Plain bytes as large as one controller, aligned for any ordinary type, because an object is
// built in them.
alignas(std::max_align_t) unsigned char g_slot[sizeof(SlotController)];
bool SlotController::s_used = false;

void* SlotController::operator new(std::size_t size)
{
    // Falls back to the heap when the slot is taken or too small, so a second profile still works
    // while the first lives. The tests check with InSlot() that they really got the slot.
    if (s_used || size > sizeof(g_slot))
        return ::operator new(size);
    s_used = true;
    return g_slot;
}

// The address decides where the memory goes back to: the slot is only marked free, and everything
// else came from the heap.
void SlotController::operator delete(void* p)
{
    if (p == g_slot)
        s_used = false;
    else
        ::operator delete(p);
}

bool SlotController::InSlot(const void* p)
{
    return p == g_slot;
}

// Has the signature of the factory hook. The new controller's first reference passes to the
// returned pointer.
Poco::AutoPtr<CProfilePopupControllerAbstract>
MakeInSlot(QVTemplate::storage::CPlayerPtr player, bool liked, EFriendStatus status,
           const Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>& identity, bool showPlaying)
{
    return new SlotController(player, liked, status, identity, showPlaying);
}

// True when no general worker has a task left, which the first test uses to know that no reply is
// still being worked on.
bool WorkersIdle()
{
    for (auto* worker : QVTemplate::task::CWorkerContainer::GetWorkers(QVTemplate::task::TASK_TYPE_GENERAL))
        if (worker->TaskCount() != 0)
            return false;
    return true;
}

class ProfileAfterProfile : public ProfilePopup
{
protected:
    void SetUp() override
    {
        ProfilePopup::SetUp();
        // Set after the base set-up; the base TearDown() puts the ordinary factory back.
        CProfilePopupControllerAbstract::s_fpProfilePopupController = &MakeInSlot;
    }
    // Queues a profile the way its openers do and lets it show.
    Poco::AutoPtr<CProfilePopupControllerAbstract> OpenInSlot(QVTemplate::storage::CPlayerPtr player)
    {
        // Returned to the caller and not stored in m_controller: a reference kept by the fixture
        // would keep the controller alive and the slot taken.
        Poco::AutoPtr<CProfilePopupControllerAbstract> controller = CProfilePopupControllerAbstract::MakeController(
            player, false, CGetInfoUserFriendStatus::eFRIENDSTATUS_FRIEND, nullptr, true);
        QVTemplate::controller::CPopupQueueController::GetInstance()->AddPopup(
            Poco::AutoPtr<QVTemplate::controller::CBasePopupController>(controller.get(), true),
            new QVTemplate::storage::CBaseInfo(), true);
        Advance(0.5);
        return controller;
    }
    // Closes the profile and lets its controller go (the queue lets a closed popup's controller go
    // when the next popup closes); false when it is still there.
    bool CloseUntilGone(CProfilePopupAbstract* popup)
    {
        // Callers have to drop their own reference to the controller first, or the slot never gets
        // free and this returns false.
        popup->ClosePopup();
        if (!Pump([&] {
                Advance(0.1);
                return engine::NodeFinder::allOf<CProfilePopupAbstract>(Running()).empty();
            }))
            return false;
        // A message popup is shown and closed only to make the queue let go of the profile's
        // controller.
        Poco::AutoPtr<QVTemplate::storage::CGenericPopupInfo> note = new QVTemplate::storage::CGenericPopupInfo();
        note->SetTitle("Note");
        QVTemplate::controller::CPopupQueueController::GetInstance()->PopNow(
            new QVTemplate::controller::CGenericPopupController(), note.cast<QVTemplate::storage::CBaseInfo>());
        Advance(0.5);
        for (auto* message : engine::NodeFinder::allOf<QVTemplate::ui::CGenericPopup>(Running()))
            message->Close();
        return Pump([&] {
            Advance(0.1);
            // Waits for the controller itself to be destroyed, not merely for its popup to leave
            // the screen.
            return !SlotController::s_used;
        });
    }
};

// A's profile asks for its trophies and details, closes before they come, and B's opens in its
// place: B shows B's own, never A's.
TEST_F(ProfileAfterProfile, AClosedProfilesRepliesNeverShowInTheProfileOpenedAfterIt)
{
    long long a = 0, b = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        a = s_world->npc(0);
        b = s_world->npc(1);
        // The two lists have no trophy in common, so what the second profile shows tells whose
        // reply it used.
        s_world->social(a).trophies = {3, 5};
        s_world->social(b).trophies = {7};
    }
    auto open = [&](long long pid) {
        QVTemplate::storage::CPlayerPtr p(new QVTemplate::storage::CPlayer());
        p->SetPid(pid);
        p->SetName("Player " + std::to_string(pid));
        return OpenInSlot(p);
    };
    // Held before the first profile opens, so none of its replies can come while it is still there
    // to take them.
    auto held = std::make_unique<HeldProfileReplies>(s_api);

    Poco::AutoPtr<CProfilePopupControllerAbstract> first = open(a);
    ASSERT_TRUE(SlotController::InSlot(first.get()));
    CProfilePopupAbstract* closing = first->GetPopup();
    ASSERT_NE(closing, nullptr);
    closing->SwitchToTab(QVTemplate::ui::ePROFILE_TAB_TROPHY);
    first = nullptr; // the popup queue holds it while it shows
    ASSERT_TRUE(CloseUntilGone(closing));
    while (Scene()->GetLoadingCount() > 0) // its requests' overlay, which the closed profile left
        Scene()->RemoveLoading();

    // This profile's requests are held as well, so the replies for both players are let go
    // together further down.
    Poco::AutoPtr<CProfilePopupControllerAbstract> next = open(b);
    ASSERT_TRUE(SlotController::InSlot(next.get())) << "made at the first one's address";
    CProfilePopupAbstract* popup = next->GetPopup();
    ASSERT_NE(popup, nullptr);
    popup->SwitchToTab(QVTemplate::ui::ePROFILE_TAB_TROPHY);
    // Now the first player's late replies go out too, while the second profile sits at the address
    // that had asked for them.
    held.reset();
    ASSERT_TRUE(Pump([&] {
        Advance(0.1);
        // Waits for the workers, the overlay and the tab's own refresh together, so the check does
        // not run before the replies are through.
        return WorkersIdle() && Scene()->GetLoadingCount() == 0 &&
               popup->GetPlayerProfileTrophyLayer()->GetRefreshCount() > 0;
    }));
    // More time for anything that arrives late; a reply of the first profile would raise one of
    // the counts below to 2.
    Advance(3);
    EXPECT_EQ(popup->GetPlayerProfileTrophyLayer()->GetEarned(), (std::vector<int>{7}));
    EXPECT_EQ(popup->GetPlayerProfileTrophyLayer()->GetRefreshCount(), 1);
    EXPECT_EQ(popup->GetPlayerProfileDetailsLayer()->GetUpdateStatCount(), 1);
}

// A's profile asks Facebook for a log-in and goes before the answer; B's opens at its address:
// the answer was A's, and B neither asks for the Facebook user nor shows an overlay for it.
TEST_F(ProfileAfterProfile, TheFacebookAnswerOfAProfileThatWentReachesNoProfileAfterIt)
{
    jvmharness::StandInScript fb("org/qvframework/qvfacebook/QVFBCpp2Java");
    fb.Reset();
    fb.Set("getAccessToken", ""); // not logged in: the press asks for a log-in
    fb.Set("silent", "true");     // whose answer the test sends later
    Poco::AutoPtr<CProfilePopupControllerAbstract> first = OpenInSlot(Other());
    ASSERT_TRUE(SlotController::InSlot(first.get()));
    CProfilePopupAbstract* closing = first->GetPopup();
    ASSERT_NE(closing, nullptr);
    first->ConnectFB();
    ASSERT_EQ(fb.Calls("login"), 1);
    // The first argument of the log-in call names the session, and the late answer below has to
    // carry the same one.
    const std::string session = fb.LastArgs("login").at(0);
    fb.Set("getAccessToken", "a-session-token"); // the log-in will have opened a session
    // Without this the controller would stay alive in the slot, and CloseUntilGone() would fail.
    first = nullptr;
    ASSERT_TRUE(CloseUntilGone(closing));
    // The overlays of the closed profile are cleared away, so the count at the end speaks of the
    // second profile only.
    while (Scene()->GetLoadingCount() > 0)
        Scene()->RemoveLoading();

    Poco::AutoPtr<CProfilePopupControllerAbstract> next = OpenInSlot(Other("Another"));
    ASSERT_TRUE(SlotController::InSlot(next.get())) << "made at the first one's address";
    Pump([&] { return Scene()->GetLoadingCount() == 0; }); // its own details
    // Answers the first profile's log-in, now that another profile lives at its address.
    fb.Act("answerSessionRaw", session + ",1,3");
    ASSERT_TRUE(fb.AwaitIdle());
    Advance(1.5);
    // A profile that took the answer for its own would go on to ask for the user's data, which
    // this count would show.
    EXPECT_EQ(fb.Calls("getUserInfo"), 0);
    EXPECT_EQ(Scene()->GetLoadingCount(), 0);
    fb.Reset();
    s_core->GetUserDefault()->SetString(QVFramework::eUSERDEFAULT_FB_TOKEN, "");
}

// Replies name the player their request asked about; one about another player (a request of some
// other profile) leaves this profile's tabs, its overlay and its buttons as they were.
TEST_F(ProfilePopup, AReplyAboutAnotherPlayerChangesNothingInThisProfile)
{
    // This profile's own replies are held back, so every change seen in the loop must come from
    // the replies handed in by the test.
    HeldProfileReplies held(s_api);
    CProfilePopupAbstract* popup = Open(Other(), CGetInfoUserFriendStatus::eFRIENDSTATUS_NOT_FRIEND);
    ASSERT_NE(popup, nullptr);
    for (auto tab : {QVTemplate::ui::ePROFILE_TAB_STAT, QVTemplate::ui::ePROFILE_TAB_TROPHY,
                     QVTemplate::ui::ePROFILE_TAB_GIFTS})
        popup->SwitchToTab(tab);
    auto* details = popup->GetPlayerProfileDetailsLayer();
    auto* stat = popup->GetPlayerProfileStatLayer();
    auto* trophy = popup->GetPlayerProfileTrophyLayer();
    auto* gifts = popup->GetPlayerProfileGiftsLayer();
    ASSERT_TRUE(details && stat && trophy && gifts);
    // The number to compare with: each of this profile's own requests still waits, and the foreign
    // replies must not remove any of their overlays.
    const int loading = Scene()->GetLoadingCount();
    ASSERT_GT(loading, 0) << "this profile waits for its own replies";
    const long long someoneElse = m_other + 1;

    typedef std::function<Poco::AutoPtr<QVTemplate::server::CQVServerData>()> Reply;
    // Packs one parsed query into a server record. The shared pointer takes over the raw record,
    // so callers pass it straight from new.
    auto withQuery = [](QVTemplate::server::CQVServerDataGetInfo* record, Json::Value member) {
        Poco::AutoPtr<QVTemplate::server::CQVServerData> data(new QVTemplate::server::CQVServerData());
        Poco::SharedPtr<QVTemplate::server::CQVServerDataGetInfo> query(record);
        query->ProcessResponse(member);
        data->AddGetInfo(query);
        return data;
    };
    Json::Value counters(Json::objectValue);
    counters["-"]["friend_cnt"] = 99;
    // Each row pairs one of the controller's operations with a reply about a different player. The
    // reply is a function, so both deliveries below get a new record.
    const struct
    {
        const char* label;
        int operation;
        Reply reply;
    } cases[] = {
        {"statistics", CProfilePopupControllerAbstract::kOpUserStat,
         [&] { return withQuery(new QVTemplate::storage::CGetInfoUserStatList({2}, someoneElse), counters); }},
        {"details statistics", CProfilePopupControllerAbstract::kOpProfileStat,
         [&] { return withQuery(new QVTemplate::storage::CGetInfoUserStatList({2}, someoneElse), counters); }},
        {"trophies", CProfilePopupControllerAbstract::kOpUserTrophy,
         [&] {
             return withQuery(new QVTemplate::storage::CGetInfoUserTrophyList(someoneElse),
                              Json::Value(Json::arrayValue));
         }},
        {"gifts", CProfilePopupControllerAbstract::kOpUserGift,
         [&] {
             return withQuery(new QVTemplate::storage::CGetInfoUserGiftList(
                                  someoneElse, QVTemplate::storage::CGetInfoUserGiftList::EUserGiftListMode(1)),
                              Json::Value(Json::arrayValue));
         }},
        {"friend request", CProfilePopupControllerAbstract::kOpAddFriend,
         [&] {
             Poco::AutoPtr<QVTemplate::server::CQVServerData> data(new QVTemplate::server::CQVServerData());
             data->SetAction(new QVTemplate::storage::CActionUserAddFriend(someoneElse));
             return data;
         }},
    };
    const bool addFriendShown = details->IsAddFriendShown();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Delivered once as a success and once with an error code: neither the data nor the
        // failure of another player's request may have an effect.
        m_controller->OnServerCompleted(0, c.operation, nullptr, c.reply());
        m_controller->OnServerCompleted(-19300, c.operation, nullptr, c.reply());
        // All the counts stay 0, because the tabs have not had their own replies yet.
        EXPECT_EQ(details->GetUpdateStatCount(), 0);
        EXPECT_EQ(stat->GetRefreshCount(), 0);
        EXPECT_EQ(trophy->GetRefreshCount(), 0);
        EXPECT_EQ(gifts->GetRefreshCount(), 0);
        EXPECT_EQ(Scene()->GetLoadingCount(), loading);
        EXPECT_EQ(details->IsAddFriendShown(), addFriendShown);
        EXPECT_TRUE(MessageBoxTitles().empty());
        // A wrongly queued error popup would need a moment to appear, so time passes before the
        // messages are checked.
        Advance(0.5);
        EXPECT_TRUE(Messages().empty()) << "no error popup for another profile's failure";
    }
    held.Release();
    ASSERT_TRUE(Pump([&] { return Scene()->GetLoadingCount() == 0; }));
    // Shows that the foreign replies were ignored without ending the wait for the real one, which
    // fills the tab exactly once.
    EXPECT_EQ(trophy->GetRefreshCount(), 1) << "its own reply still shows";
}

} // namespace
