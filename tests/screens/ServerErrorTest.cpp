// The shared server-error policy on real replies of the test server: which popup comes up at once
// and which keys are written.
#include "QVTemplate/controller/CBaseController.h"
#include "QVTemplate/controller/CForceRestartPopupController.h"
#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/CStorePopupControllerAbstract.h"
#include "QVTemplate/manager/CGeneralManager.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/ui/CGenericPopup.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "engine/nodes/NodeFinder.h"
#include "engine/ui/ControlButton.h"
#include "support/ScreenTest.h"

using namespace QVTemplate;
using testserver::GameApi;

namespace {

// The operation number a daily bonus reply carries. If it did not match, the controller would
// ignore the reply and the tests would wait in vain.
const int kClaimDailyBonus = 28;

// Claims the daily bonus and applies the policy to whatever comes back.
class CClaimingController : public controller::CBaseController
{
public:
    // Passes itself as the handler, so the reply comes back to OnServerCompleted. The controller
    // must stay alive until then to hear it.
    void Claim() { manager::CCore::GetInstance()->GetGeneralManager()->ClaimDailyBonus(task::CAbstractTask::GenerateTaskId(), this); }
    // Runs the shared policy on the reply and notes the outcome. Popups are put up inside
    // HandleGeneralServerErr, so once a code is recorded the screen can be checked.
    void OnServerCompleted(int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<server::CQVServerData> data) override
    {
        // Leaves out other operations, so the size of codes is the number of answered claims.
        if (operation != kClaimDailyBonus)
            return;
        codes.push_back(code);
        handled.push_back(HandleGeneralServerErr(code, communicator, data));
    }
    // Filled together: the same index in both lists belongs to the same reply.
    std::vector<int> codes;
    std::vector<bool> handled;
};

// A test scripts how the test server fails, makes a claim and pumps until the controller has
// recorded a code. It then reads the result from three places: the popups on the running scene,
// the queue entry behind each popup, and the stored user keys.
class ServerErrorTest : public screentest::ScreenTest
{
protected:
    std::vector<ui::CPopupLayer*> Popups() { return engine::NodeFinder::allOf<ui::CPopupLayer>(Running()); }
    // Goes from the view's id to its queue entry and on to the controller kept there. The result
    // is null when the queue has no such entry, and the pointer is good only while the controller
    // is still held.
    controller::CBasePopupController* ControllerOf(ui::CPopupLayer* popup)
    {
        auto entry = controller::CPopupQueueController::GetInstance()->GetQueue().GetByQueueId(popup->GetPopupId());
        return entry.isNull() ? nullptr : entry->GetPopup().get();
    }
    std::string Text(int key)
    {
        // Keeps a key that GetString does not fill apart from one stored as an empty string.
        std::string value = "(absent)";
        s_core->GetUserDefault()->GetString(key, value);
        return value;
    }
};

} // namespace

TEST_F(ServerErrorTest, EachKindOfFailedReplyGetsItsPopupAtOnce)
{
    struct Case
    {
        const char* name;
        bool misbehave;
        GameApi::Misbehaviour::Kind kind;
        std::string errMsg;
        int errCode;
        bool handled;
        enum Popup { kNone, kRestart, kChipStore, kGoldStore, kDailyLimit } popup;
        std::string message; // of the message popup
        bool loginCleared;
        bool noNetworkEvent;
    };
    // Only success is left unhandled; a failure may be handled and still show no popup. The error
    // text is compared with case, so "insufficient chip" opens no store. Code 30000 brings the
    // daily limit popup with the server's text, or "SERVER ERROR" when that is empty, while 30001
    // brings none. Only the salt failure clears the login, and only the transport failure sends an
    // analytics event.
    const Case cases[] = {
        {"success", false, GameApi::Misbehaviour::kFailure, "", 0, false, Case::kNone, "", false, false},
        {"transport failure", true, GameApi::Misbehaviour::kDrop, "", 0, true, Case::kRestart,
         "Unable to connect. Please make sure you have a stable Internet connection when playing Felthaven.", false,
         true},
        {"salt", true, GameApi::Misbehaviour::kSalt, "", 0, true, Case::kRestart,
         "Unable to connect. Please make sure you have a stable Internet connection when playing Felthaven.", true,
         false},
        {"chips", true, GameApi::Misbehaviour::kFailure, "Insufficient Chip", 1, true, Case::kChipStore,
         "You don't have enough chips!", false, false},
        {"gold", true, GameApi::Misbehaviour::kFailure, "Insufficient Gold", 1, true, Case::kGoldStore,
         "You don't have enough golds!", false, false},
        {"other case", true, GameApi::Misbehaviour::kFailure, "insufficient chip", 1, true, Case::kNone, "", false,
         false},
        {"daily limit", true, GameApi::Misbehaviour::kFailure, "Only 3 a day", 30000, true, Case::kDailyLimit,
         "Only 3 a day", false, false},
        {"daily limit, no text", true, GameApi::Misbehaviour::kFailure, "", 30000, true, Case::kDailyLimit,
         "SERVER ERROR", false, false},
        {"other code", true, GameApi::Misbehaviour::kFailure, "", 30001, true, Case::kNone, "", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Signs in anew each time, because the salt case wipes the login that later cases need.
        const long long pid = SignIn();
        s_core->GetUserDefault()->SetString(QVFramework::eUSERDEFAULT_FB_ID, "1234");
        s_core->GetUserDefault()->SetString(QVFramework::eUSERDEFAULT_FB_TOKEN, "fb-token");
        // Comes after the sign-in, so that the SendEvent count below covers the claim alone.
        s_analytics->Reset();
        s_api->clearMisbehaviour();
        if (c.misbehave)
        {
            GameApi::Misbehaviour m;
            m.kind = c.kind;
            // Only this command misbehaves; other requests are answered as usual.
            m.command = "user/claim_daily_bonus";
            m.errMsg = c.errMsg;
            m.errCode = c.errCode;
            m.times = -1;
            s_api->misbehave(m);
        }
        Poco::AutoPtr<CClaimingController> controller = new CClaimingController();
        controller->Claim();
        ASSERT_TRUE(Pump([&] { return !controller->codes.empty(); }));
        // Lifted once the reply is in, so that it does not reach the next case.
        s_api->clearMisbehaviour();
        EXPECT_EQ(controller->codes[0] == 0, !c.misbehave);
        EXPECT_EQ(controller->handled[0], c.handled);

        std::vector<ui::CPopupLayer*> popups = Popups();
        ASSERT_EQ(popups.size(), c.popup == Case::kNone ? 0u : 1u);
        if (c.popup != Case::kNone)
        {
            ui::CPopupLayer* layer = popups[0];
            controller::CBasePopupController* shown = ControllerOf(layer);
            const bool store = c.popup == Case::kChipStore || c.popup == Case::kGoldStore;
            // The store is its own popup; every other answer is a message.
            auto* popup = dynamic_cast<ui::CGenericPopup*>(layer);
            // The cast gives null exactly for the store popups. This assertion is what allows the
            // restart and daily limit branches below to use the pointer without a check.
            ASSERT_EQ(popup == nullptr, store);
            if (popup)
            {
                EXPECT_EQ(popup->GetMessageLabel()->getString(), c.message);
            }
            switch (c.popup)
            {
            case Case::kRestart:
                EXPECT_NE(dynamic_cast<controller::CForceRestartPopupController*>(shown), nullptr);
                EXPECT_EQ(popup->GetTitleLabel()->getString(), "Network Unavailable");
                EXPECT_EQ(popup->GetOkButton()->GetNormalLabel()->getString(), "Reconnect");
                EXPECT_TRUE(popup->GetConfirmMenu()->isVisible());
                // The player cannot dismiss this popup with the close button; "Reconnect" is the
                // way on.
                EXPECT_FALSE(popup->GetCloseButton()->isEnabled());
                break;
            case Case::kChipStore:
            case Case::kGoldStore:
            {
                // Hides the outer bool of the same name within this block. The store popup has no
                // message label to read, so the tab and the reason are taken from its controller.
                auto* store = dynamic_cast<controller::CStorePopupControllerAbstract*>(shown);
                ASSERT_NE(store, nullptr);
                EXPECT_EQ(store->GetTab(), c.popup == Case::kChipStore ? ui::CStorePopupAbstract::eSTORE_TAB_CHIPS
                                                                     : ui::CStorePopupAbstract::eSTORE_TAB_GOLD);
                EXPECT_EQ(store->GetReason(), c.message);
                break;
            }
            case Case::kDailyLimit:
                EXPECT_EQ(popup->GetTitleLabel()->getString(), "Daily Limit Reached");
                EXPECT_TRUE(popup->GetConfirmMenu()->isVisible());
                // A plain notice: the confirm menu is there, but neither a choice nor the
                // background with a close button.
                EXPECT_FALSE(popup->GetDecisionMenu()->isVisible());
                EXPECT_FALSE(popup->GetBackgroundWithClose()->isVisible());
                break;
            default:
                break;
            }
            // Shows that the popup skipped the waiting line. The status has to be read before the
            // close below changes it.
            EXPECT_EQ(controller::CPopupQueueController::GetInstance()->GetQueue().GetByQueueId(layer->GetPopupId())
                          ->GetStatus(),
                      storage::ePOPUPQUEUE_SHOW_NOW);
            // Clears the screen for the next case, which expects to find at most one popup.
            layer->Close();
            Frames(1);
        }

        // Starts at -1, which matches neither a cleared id of 0 nor the signed-in one.
        long long storedPid = -1;
        s_core->GetUserDefault()->GetInt64(QVFramework::eUSERDEFAULT_PLAYER_ID, storedPid);
        EXPECT_EQ(storedPid, c.loginCleared ? 0 : pid);
        EXPECT_EQ(Text(QVFramework::eUSERDEFAULT_FB_ID), c.loginCleared ? "" : "1234");
        EXPECT_EQ(Text(QVFramework::eUSERDEFAULT_FB_TOKEN), c.loginCleared ? "" : "fb-token");
        // The token is checked only when cleared, as its value after a sign-in is not known here.
        if (c.loginCleared)
        {
            EXPECT_EQ(Text(QVFramework::eUSERDEFAULT_TOKEN), "");
        }
        EXPECT_EQ(s_analytics->Calls("SendEvent"), c.noNetworkEvent ? 1 : 0);
        if (c.noNetworkEvent)
        {
            EXPECT_EQ(s_analytics->LastArgs("SendEvent"),
                      (std::vector<std::string>{"Connections", "Open-no-network", "", "0"}));
        }
    }
}

TEST_F(ServerErrorTest, TwoFailuresInARowStackTwoPopupsAndNeitherWaits)
{
    SignIn();
    GameApi::Misbehaviour m;
    m.kind = GameApi::Misbehaviour::kFailure;
    m.command = "user/claim_daily_bonus";
    m.errCode = 30000;
    // One failure for each of the two claims below.
    m.times = 2;
    s_api->misbehave(m);
    Poco::AutoPtr<CClaimingController> controller = new CClaimingController();
    controller->Claim();
    controller->Claim();
    ASSERT_TRUE(Pump([&] { return controller->codes.size() == 2; }));
    // Both are up together with nothing closed in between, so the second was not held back behind
    // the first.
    EXPECT_EQ(Popups().size(), 2u);
    EXPECT_EQ(ui::CPopupLayer::s_iRefCount, 2);
}

TEST_F(ServerErrorTest, ADestroyedControllerNeverHearsOfItsRequest)
{
    SignIn();
    // A plain pointer, so that the release below drops the only reference and destroys the
    // controller while its request is still under way.
    auto* controller = new CClaimingController();
    controller->Claim();
    controller->release();
    // The reply arrives for nobody: no popup and no crash.
    ASSERT_TRUE(Pump([&] { return s_api->seen().size() >= 1; }));
    // The wait above only shows that the server saw the request; this leaves time for the reply to
    // come back.
    Advance(3);
    EXPECT_TRUE(Popups().empty());
}

TEST_F(ServerErrorTest, AControllerIsRegisteredForItsWholeLifeUnderEveryHandlerKind)
{
    Poco::SharedPtr<manager::CMessageManager> messages = s_core->GetMessageManager();
    auto* controller = new CClaimingController();
    // The message manager looks handlers up by their interface pointer. These are taken while the
    // controller exists and serve as lookup keys again once it is gone.
    task::IServerHandler* server = controller;
    manager::IManagerHandler* managerPart = controller;
    EXPECT_NE(messages->GetTaskHandlerRegistration(server), 0u);
    EXPECT_NE(messages->GetServerHandlerRegistration(server), 0u);
    EXPECT_NE(messages->GetManagerHandlerRegistration(managerPart), 0u);
    // A new controller starts with one reference, so duplicate gives 2 and release goes back to 1.
    // The second release reaches zero and destroys it, which must end all three registrations.
    EXPECT_EQ(controller->duplicate(), 2);
    EXPECT_EQ(controller->release(), 1);
    controller->release();
    EXPECT_EQ(messages->GetTaskHandlerRegistration(server), 0u);
    EXPECT_EQ(messages->GetServerHandlerRegistration(server), 0u);
    EXPECT_EQ(messages->GetManagerHandlerRegistration(managerPart), 0u);

    // The queue counts through its engine object.
    Poco::SharedPtr<controller::CPopupQueueController> queue = controller::CPopupQueueController::GetInstance();
    // The queue has other holders, so the count is compared with its value at this moment and not
    // with a fixed number.
    const int before = queue->retainCount();
    EXPECT_EQ(queue->duplicate(), before + 1);
    EXPECT_EQ(queue->release(), before);
}
