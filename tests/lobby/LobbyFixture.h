#pragma once
// The lobby as the app reaches it: a signed-in player, the main menu scene put on stage by the
// director, the lobby request answered by the test server's world.
#include "QVTemplate/controller/CLobbyControllerAbstract.h"
#include "QVTemplate/controller/CProfileControllerAbstract.h"
#include "QVTemplate/controller/CSocietyControllerAbstract.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/ui/CMainMenuSceneAbstract.h"
#include "support/ScreenTest.h"

#include <json/json.h>

#include <set>
#include <string>
#include <vector>

namespace lobbytest {

class LobbyTest : public screentest::ScreenTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the main menu scene and puts it on stage; the lobby then enters.
    static QVTemplate::ui::CMainMenuSceneAbstract* EnterLobby();
    static QVTemplate::ui::CMainMenuSceneAbstract* MainMenu();
    static Poco::AutoPtr<QVTemplate::controller::CLobbyControllerAbstract> Lobby();
    // Lobby requests seen so far (requests whose getinfo asks for "news_list").
    static std::vector<testserver::GameApi::Seen> LobbyRequests();
    static std::set<std::string> QueryNames(const testserver::GameApi::Seen& request);
    // Until the n-th lobby reply reached the controller (its cross-sell step ran).
    static bool UntilLobbyReplies(int n);
    // Titles of the popups on screen now, bottom first.
    static std::vector<std::string> PopupTitles();
    // Closes the popups one by one as the queue shows them; their titles in order.
    static std::vector<std::string> CloseQueuedPopups();
    // The world's answers to the lobby request, for this test's player.
    static void SetChips(long long chips);
    static void SetUpsellIds(int count);
    static void SetDailyBonusActive(bool active);
    // Products the store knows, so the purchase manager has products.
    static void LoadStoreProducts();
    // A popup campaign of the cross-sell engine, as its answer leaves it in the manager.
    static void HoldCrossSellCampaign(const std::string& name);
    // How often the button sound was played since SetUp.
    static int ButtonSounds();

    static long long s_pid;
};

} // namespace lobbytest
