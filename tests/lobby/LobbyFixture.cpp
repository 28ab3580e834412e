/*
 * Drives the lobby scene against the test server's world and turns the popups on screen into
 * strings a test can compare. Set-up replaces the factory that gives the main menu scene its
 * controller with one that counts lobby replies, and UntilLobbyReplies waits on that count. The
 * helpers that edit the world hold its mutex, and tear-down puts back the catalogue saved at
 * set-up, so catalogue edits last for one test. Chips, upsell ids and the daily bonus must be set
 * before EnterLobby, since the lobby request is answered from them.
 */
#include "LobbyFixture.h"
#include "QVTemplate/ui/invite/CGameInvitationPopupAbstract.h"
#include "QVTemplate/ui/gift/CGiftReceivedPopupAbstract.h"

#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/iap/CIAPManager.h"
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/manager/CXSManager.h"
#include "QVTemplate/storage/model/shop/CIAPProductInfo.h"
#include "QVTemplate/ui/CGenericPopup.h"
#include "QVTemplate/ui/CIAPUpsellPopupAbstract.h"
#include "QVTemplate/ui/CStorePopupAbstract.h"
#include "QVTemplate/ui/lobby/CPlayWithFriendsPopupAbstract.h"
#include "QVTemplate/ui/popup/CDailyBonusPopupAbstract.h"
#include "QVTemplate/ui/popup/CMhourBonusPopupAbstract.h"
#include "QVTemplate/ui/popup/CNewsPopupAbstract.h"
#include "QVTemplate/ui/popup/CRatingPopupAbstract.h"
#include "QVTemplate/ui/popup/CSitNGoResultPopup.h"
#include "QVTemplate/ui/popup/CVIPStatusPopupAbstract.h"
#include "QVTemplate/ui/popup/CXSPopupAbstract.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"
#include "app/Config.h"
#include "engine/base/Director.h"
#include "engine/nodes/NodeFinder.h"

#include <algorithm>

namespace lobbytest {

using QVTemplate::controller::CLobbyControllerAbstract;
using QVTemplate::ui::CMainMenuSceneAbstract;

// Renewed by the sign-in of every SetUp; the helpers that change the player's chips or daily bonus
// find the player by it.
long long LobbyTest::s_pid = 0;

namespace {

// The template's lobby controller, counting the lobby replies it has handled.
class CountingLobbyController : public CLobbyControllerAbstract
{
public:
    // The base handles the reply first, so by the time the count rises that reply's popups are
    // queued. The code is not looked at: a failed request counts too.
    void OnServerCompleted(int code, int operation, Poco::AutoPtr<QVTemplate::server::CQVServerCommunicator> c,
                           Poco::AutoPtr<QVTemplate::server::CQVServerData> data) override
    {
        CLobbyControllerAbstract::OnServerCompleted(code, operation, c, data);
        if (operation == kOpLobbyPopup)
            ++s_replies;
    }
    // Static because every entry builds a new controller, while the count has to run on across
    // entries.
    static int s_replies;
};
int CountingLobbyController::s_replies = 0;

Poco::AutoPtr<CLobbyControllerAbstract> CreateCounting()
{
    return Poco::AutoPtr<CLobbyControllerAbstract>(new CountingLobbyController());
}

Json::Value g_catalogue;

} // namespace

void LobbyTest::SetUp()
{
    ScreenTest::SetUp();
    CountingLobbyController::s_replies = 0;
    // Must be in place before EnterLobby builds a scene, or the replies would go uncounted and
    // UntilLobbyReplies would never be met.
    CMainMenuSceneAbstract::s_fpCreateLobbyController = &CreateCounting;
    {
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        // Copied before the promotions are emptied below, so that tear-down brings those back as
        // well.
        g_catalogue = s_world->catalogue();
        // No promotion unless a test asks for one: a promotion starts a product-list refresh.
        s_world->catalogue()["promotions"]["1"] = Json::Value(Json::arrayValue);
    }
    s_pid = SignIn();
    Poco::SharedPtr<QVTemplate::manager::CAppsManager> apps = s_core->GetAppsManager();
    // Comes first, so that the flags set below are the ones that stand. The upsell's flag is not
    // among them: tests that expect an upsell without setting it rely on this reset.
    apps->ResetPopupFlags();
    // The cross-sell campaigns outlive a test in the process's core: only tests that hold one
    // allow the popup.
    apps->SetCanPopXS(false);
    // The world always has news: only tests about it let the news popup show.
    apps->SetCanPopNews(false);
    apps->SetPopOptionalUpdate(false);
    apps->SetCanApnClaimReward(false);
    apps->SetCanPushNotifyClaimReward(false);
    // A test that stops before its lobby has taken these would otherwise hand them to the next
    // one.
    apps->SetGameInvitationPopup(Poco::AutoPtr<QVTemplate::controller::CGameInvitationPopupControllerAbstract>());
    apps->SetGiftReceivedPopup(Poco::AutoPtr<QVTemplate::controller::CGiftReceivedPopupControllerAbstract>());
    // Tests that want the rating prompt store 1 or 2 themselves.
    s_core->GetUserDefault()->SetInt(QVFramework::eUSERDEFAULT_RATE_GAME_STATUS, 0);
    // Without product info no upsell shows, so a test that wants one calls LoadStoreProducts.
    s_core->GetIAPManager()->SetIAPProductInfo(Poco::SharedPtr<QVTemplate::storage::CIAPProductInfo>());
}

void LobbyTest::TearDown()
{
    ScreenTest::TearDown();
    // The template's own factory goes back once the base has torn down, so tests outside this
    // fixture do not get the counting controller.
    CMainMenuSceneAbstract::s_fpCreateLobbyController = &QVTemplate::controller::CreateLobbyController;
    std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
    s_world->catalogue() = g_catalogue;
}

// Expects instead of asserting, because a fatal assertion cannot be used in a function that
// returns a value. Callers therefore check the result for null themselves.
CMainMenuSceneAbstract* LobbyTest::EnterLobby()
{
    engine::Scene* scene = CMainMenuSceneAbstract::scene();
    EXPECT_NE(scene, nullptr);
    if (scene)
        engine::Director::getInstance()->replaceScene(scene);
    // One frame passes so that the new scene is the running one when MainMenu looks for it.
    Frames(1);
    return MainMenu();
}

CMainMenuSceneAbstract* LobbyTest::MainMenu()
{
    // Null when another scene, or none, is running.
    return dynamic_cast<CMainMenuSceneAbstract*>(Running());
}

Poco::AutoPtr<CLobbyControllerAbstract> LobbyTest::Lobby()
{
    // A null pointer when the main menu is not on stage, so call through it only after a
    // successful EnterLobby.
    return MainMenu() ? MainMenu()->GetLobbyController() : Poco::AutoPtr<CLobbyControllerAbstract>();
}

std::vector<testserver::GameApi::Seen> LobbyTest::LobbyRequests()
{
    std::vector<testserver::GameApi::Seen> out;
    // Kept in the order the server saw them, so the first entry's request is at index 0.
    for (const testserver::GameApi::Seen& s : s_api->seen())
        if (QueryNames(s).count("news_list"))
            out.push_back(s);
    return out;
}

std::set<std::string> LobbyTest::QueryNames(const testserver::GameApi::Seen& request)
{
    std::set<std::string> names;
    auto found = request.fields.find("getinfo");
    if (found == request.fields.end())
        return names;
    Json::Value getinfo;
    Json::Reader().parse(found->second, getinfo);
    // Member names exist only for an object; text that parses to an array or a plain value gives
    // an empty set.
    if (getinfo.isObject())
        for (const std::string& name : getinfo.getMemberNames())
            names.insert(name);
    return names;
}

bool LobbyTest::UntilLobbyReplies(int n)
{
    // At least n, so a reply that came before the call satisfies the wait at once.
    return Pump([n] { return CountingLobbyController::s_replies >= n; });
}

std::vector<std::string> LobbyTest::PopupTitles()
{
    std::vector<std::string> titles;
    for (QVTemplate::ui::CPopupLayer* popup : engine::NodeFinder::allOf<QVTemplate::ui::CPopupLayer>(Running()))
    {
        // The first matching type wins, so a popup class derived from one tested earlier is listed
        // under the earlier name. Types not known here become "(other popup)", which keeps them
        // visible in a comparison.
        if (auto* generic = dynamic_cast<QVTemplate::ui::CGenericPopup*>(popup))
            titles.push_back(generic->GetTitleLabel() ? generic->GetTitleLabel()->getString() : "(untitled)");
        else if (dynamic_cast<QVTemplate::ui::CIAPUpsellPopupAbstract*>(popup))
            titles.push_back("Upsell");
        else if (dynamic_cast<QVTemplate::ui::CDailyBonusPopupAbstract*>(popup))
            titles.push_back("Daily bonus");
        else if (dynamic_cast<QVTemplate::ui::CMhourBonusPopupAbstract*>(popup))
            titles.push_back("Multi-hour bonus");
        else if (dynamic_cast<QVTemplate::ui::CNewsPopupAbstract*>(popup))
            titles.push_back("News");
        else if (auto* store = dynamic_cast<QVTemplate::ui::CStorePopupAbstract*>(popup))
            titles.push_back(store->GetCurrentTab() == QVTemplate::ui::CStorePopupAbstract::eSTORE_TAB_GOLD
                                 ? "Store: gold"
                                 : "Store: chips");
        else if (dynamic_cast<QVTemplate::ui::CXSPopupAbstract*>(popup))
            titles.push_back("Cross-promotion");
        else if (dynamic_cast<QVTemplate::ui::CSitNGoResultPopup*>(popup))
            titles.push_back("Sit and go");
        else if (dynamic_cast<QVTemplate::ui::CVIPStatusPopupAbstract*>(popup))
            titles.push_back("VIP status");
        else if (dynamic_cast<QVTemplate::ui::CRatingPopupAbstract*>(popup))
            titles.push_back("Rate the game");
        else if (dynamic_cast<QVTemplate::ui::CPlayWithFriendsPopupAbstract*>(popup))
            titles.push_back("Play with friends");
        else if (dynamic_cast<QVTemplate::ui::CGameInvitationPopupAbstract*>(popup))
            titles.push_back("Game invitation");
        else if (auto* gift = dynamic_cast<QVTemplate::ui::CGiftReceivedPopupAbstract*>(popup))
            titles.push_back(gift->GetTitleLabel() ? gift->GetTitleLabel()->getString() : "(untitled)");
        else
            titles.push_back("(other popup)");
    }
    return titles;
}

std::vector<std::string> LobbyTest::CloseQueuedPopups()
{
    std::vector<std::string> shown;
    // Bounds the loop at 50 popups, so one that refuses to close cannot hang the test.
    for (int guard = 0; guard < 50; ++guard)
    {
        // Lets the popup closed in the last pass leave and the next one appear; one still on stage
        // would be listed twice.
        Advance(0.5);
        std::vector<QVTemplate::ui::CPopupLayer*> open =
            engine::NodeFinder::allOf<QVTemplate::ui::CPopupLayer>(Running());
        if (open.empty())
            break;
        const std::vector<std::string> titles = PopupTitles();
        // The last title belongs to the topmost popup. With the store over the rating prompt,
        // "Store: chips" is recorded first and "Rate the game" after it.
        shown.push_back(titles.back());
        open.back()->Close();
    }
    return shown;
}

void LobbyTest::SetChips(long long chips)
{
    std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
    // Changes the server's figure alone; the app learns of it from a later reply. The player must
    // be signed in, as the lookup is used unchecked.
    s_api->world().findByPid(s_pid)->chips = chips;
}

void LobbyTest::SetUpsellIds(int count)
{
    std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
    Json::Value ids(Json::arrayValue);
    for (int i = 0; i < count; ++i)
    {
        Json::Value id;
        // A count of 2 gives ids ending in upsell0 and upsell1; a count of 0 leaves an empty list.
        id["pid"] = "felthaven.chips.upsell" + std::to_string(i);
        ids.append(id);
    }
    // Replaces the earlier list, under the same type 2 that the tests read back from the purchase
    // manager.
    s_world->catalogue()["upsell"]["2"] = ids;
}

void LobbyTest::SetDailyBonusActive(bool active)
{
    std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
    s_world->social(s_pid).dailyActive = active;
}

void LobbyTest::LoadStoreProducts()
{
    Poco::SharedPtr<QVTemplate::storage::CIAPProduct> product = new QVTemplate::storage::CIAPProduct();
    // Not one of the upsell ids, and the upsell is still expected to show: knowing one product is
    // enough for it.
    product->SetIdentifier("felthaven.chips.small");
    product->SetHasStoreProduct(true);
    QVTemplate::storage::CIAPProductListPtr list = new QVTemplate::storage::CIAPProductList();
    list->push_back(product);
    s_core->GetIAPManager()->SetIAPProductInfo(new QVTemplate::storage::CIAPProductInfo(list));
}

void LobbyTest::HoldCrossSellCampaign(const std::string& name)
{
    XSECampaign campaign;
    campaign.placeId = 2;
    campaign.camName = name;
    // The campaign stays in the manager after the test, and SetUp switches its popup off, so a
    // test must also call SetCanPopXS(true) to see it.
    s_core->GetXSManager()->receiveXSCampaigns({campaign}, 200, false);
}

int LobbyTest::ButtonSounds()
{
    const std::vector<std::string> played = Effects();
    // Matches by file, so any effect played from the same file is counted as a button sound.
    return static_cast<int>(std::count(played.begin(), played.end(), s_core->GetSoundFile(2)));
}

} // namespace lobbytest
