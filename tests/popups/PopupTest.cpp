/*
 * Puts a signed-in level 5 player into a running scene and gives popup tests their tools for
 * static data, queueing and looking at what is on screen. SetUp creates the user before the scene;
 * a test then fills the tables it needs and queues controllers, and TearDown closes what is left
 * and checks that no overlay stays. CloseAll works from the list that Popups() reads from the
 * running scene. The shop variant adds a payment peer that lives for a whole suite and is reset
 * before each test.
 */
#include "popups/PopupTest.h"

#include "testserver/Payment.h"

#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/storage/store/CStaticDataProcessor.h"
#include "QVTemplate/ui/CGenericPopup.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"
#include "engine/base/Director.h"

namespace popuptest {

using namespace QVTemplate;

const char* const kButtonSound = "media/sound/common/Universal_Button.mp3";

void PopupTest::SetUp()
{
    ScreenTest::SetUp();
    pid = SignIn();
    storage::CUserPtr user = new storage::CUser();
    user->SetPid(pid);
    user->SetName("Ann");
    user->SetTitle("Dealer's Friend");
    user->SetLvl(5);
    s_core->GetAccountManager()->SetCurrentUser(user);
    scene = ui::CBaseScene::MakeScene<CHeaderScene>();
    engine::Director::getInstance()->replaceScene(scene);
    // Lets the new scene become the running one, which is where Popups() looks.
    Frames(1);
}

void PopupTest::TearDown()
{
    CloseAll();
    EXPECT_EQ(Overlays(), 0) << "every overlay shown was taken away";
    // Removes overlays that were just reported, so that one failing test does not leave them
    // behind.
    while (Overlays() > 0)
        scene->RemoveLoading();
    ScreenTest::TearDown();
}

storage::CUserPtr PopupTest::User() { return s_core->GetAccountManager()->GetCurrentUser(); }

void PopupTest::SetStaticData(const std::vector<storage::CLevel>& levels, const std::vector<storage::CMiniGame>& games)
{
    storage::CStaticDataProcessor& store = *s_core->GetStaticDataProcessor();
    // The tables have to exist before rows are inserted. A failing ASSERT leaves only this helper,
    // not the test that called it.
    ASSERT_EQ(store.CreateTables(true, true), 0);
    storage::CStaticDataProcessor::ListPtr<storage::CLevel> levelList(new std::vector<Poco::SharedPtr<storage::CLevel>>);
    // The list holds shared pointers, so each row is copied to the heap and does not depend on the
    // caller's vector.
    for (const storage::CLevel& level : levels)
        levelList->push_back(new storage::CLevel(level));
    ASSERT_EQ(store.InsertLevelList(levelList), 0);
    storage::CStaticDataProcessor::ListPtr<storage::CMiniGame> gameList(
        new std::vector<Poco::SharedPtr<storage::CMiniGame>>);
    for (const storage::CMiniGame& game : games)
        gameList->push_back(new storage::CMiniGame(game));
    ASSERT_EQ(store.InsertMiniGame(gameList), 0);
}

storage::CLevel PopupTest::Level(int level, int chips, int gold, int tickets)
{
    storage::CLevel row;
    row.SetLevel(level);
    row.SetRewardChip(chips);
    row.SetRewardGold(gold);
    row.SetRewardTicket(tickets);
    return row;
}

storage::CMiniGame PopupTest::Game(storage::CMiniGame::EMiniGameId id, int minLevel, int maxLevel, int ticket)
{
    storage::CMiniGame game;
    game.SetMiniGameId(id);
    game.SetMinLevel(minLevel);
    game.SetMaxLevel(maxLevel);
    game.SetTicket(ticket);
    // Empty reward and cell lists, stored as such.
    game.SetMiniGameRewardList(new storage::CMiniGameRewardList());
    game.SetMiniGameCellList(new storage::CMiniGameCellList());
    game.SetJRewards(Json::Value(Json::arrayValue));
    game.SetJCells(Json::Value(Json::arrayValue));
    return game;
}

void PopupTest::Queue(controller::CBasePopupController* controller)
{
    Queue(controller, new storage::CBaseInfo());
}

void PopupTest::Queue(controller::CBasePopupController* controller, const Poco::AutoPtr<storage::CBaseInfo>& info)
{
    // The true makes the AutoPtr add a reference of its own, so the one the caller holds stays
    // valid when this one is released.
    Poco::AutoPtr<controller::CBasePopupController> keep(controller, true);
    controller::CPopupQueueController::GetInstance()->AddPopup(keep, info, true);
    Frames(1);
}

std::vector<ui::CPopupLayer*> PopupTest::Popups()
{
    std::vector<ui::CPopupLayer*> found;
    // Looks at direct children only; a popup nested deeper is not found.
    for (engine::Node* child : Running()->getChildren())
        if (auto* popup = dynamic_cast<ui::CPopupLayer*>(child))
            found.push_back(popup);
    return found;
}

std::vector<std::string> PopupTest::MessageTitles()
{
    std::vector<std::string> titles;
    // A message without a title label is listed as "?", so the number of titles still equals the
    // number of messages.
    for (ui::CGenericPopup* popup : PopupsOf<ui::CGenericPopup>())
        titles.push_back(popup->GetTitleLabel() ? popup->GetTitleLabel()->getString() : "?");
    return titles;
}

void PopupTest::CloseAll()
{
    // Closing one popup can bring up the next from the queue, hence the repeated rounds; the limit
    // of ten ends the loop if a popup refuses to go.
    for (int round = 0; round < 10 && !Popups().empty(); ++round)
    {
        for (ui::CPopupLayer* popup : Popups())
            popup->Close();
        Frames(2);
    }
}

screentest::PaymentPeer* ShopPopupTest::s_paymentPeer = nullptr;

void ShopPopupTest::SetUpTestSuite()
{
    PopupTest::SetUpTestSuite();
    // Created after the base suite is set up and deleted before it is torn down.
    s_paymentPeer = new screentest::PaymentPeer();
}

void ShopPopupTest::TearDownTestSuite()
{
    delete s_paymentPeer;
    s_paymentPeer = nullptr;
    PopupTest::TearDownTestSuite();
}

void ShopPopupTest::SetUp()
{
    PopupTest::SetUp();
    billing.Reset();
    billing.Act("forget");
    s_paymentPeer->payment().reset();
    // Needs the pid that the base SetUp obtained.
    screentest::SignInShop(pid);
}

void ShopPopupTest::TearDown()
{
    // Billing has to come to rest first, so that no late answer reaches a scene being cleared.
    EXPECT_TRUE(billing.AwaitIdle());
    PopupTest::TearDown();
}

} // namespace popuptest
