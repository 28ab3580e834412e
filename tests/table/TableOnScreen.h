#pragma once
// The whole table on screen against the emulator: the real view and view controller over the real
// table controller, answered by touch, with the engine clock and the table's clock moving together.
#include "TableFixture.h"

#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/storage/model/user/CUser.h"
#include "QVTemplate/controller/CStorePopupControllerAbstract.h"
#include "QVTemplate/ui/CStorePopupAbstract.h"
#include "QVTemplate/ui/CGenericPopup.h"
#include "QVTemplate/ui/base/RegisterTemplateLoaders.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "app/CAppHost.h"
#include "app/RegisterLoader.h"
#include "blackjack/storage/CBJRoom.h"
#include "blackjack/ui/CBJBottomLayer.h"
#include "blackjack/ui/CBJInGameScene.h"
#include "blackjack/ui/CBJInGameView.h"
#include "blackjack/ui/CBJInGameViewController.h"
#include "blackjack/ui/animation/CBJAnimationQueue.h"
#include "blackjack/ui/layer/CBJCardValueLayer.h"
#include "blackjack/ui/layer/CBJCardsLayer.h"
#include "blackjack/ui/layer/CBJDealerLayer.h"
#include "blackjack/ui/layer/CBJHandLayer.h"
#include "blackjack/ui/layer/CBJPlayerLayer.h"
#include "blackjack/storage/CBJCards.h"
#include "blackjack/transaction/CBJTransactionManager.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "blackjack/ui/panel/CBJActionImmediatelyPanelLayer.h"
#include "blackjack/ui/panel/CBJSetBetPanelLayer.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "engine/base/Assets.h"
#include "engine/base/Director.h"
#include "engine/nodes/NodeFinder.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/MenuItemSprite.h"

#include <Poco/Thread.h>
#include <Poco/Timestamp.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>
#include "engine/touch/TouchDispatcher.h"

namespace tabletest {

using blackjack::ui::CBJInGameView;
using blackjack::ui::CBJInGameViewController;
using blackjack::ui::CBJInGameViewControllerPtr;

class TableViewEndToEndTest : public TableControllerTest
{
protected:
    void SetUp() override
    {
        TableControllerTest::SetUp();
        engine::Assets::setRoot(FELTHAVEN_SOURCE_DIR "/assets");
        QVTemplate::controller::CPopupQueueController::ResetInstance();
        QVTemplate::controller::CPopupQueueController::GetInstance();
        QVTemplate::ui::RegisterTemplateLoaders();
        RegisterLoader();
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        engine::Director::getInstance()->advance(0);
        // The table's scene is prepared off screen, as the road into a table does.
        scene = engine::Scene::create();
        scene->retain();
    }
    void TearDown() override
    {
        LetTheRejoinedTableGo();
        if (savedRecord)
        {
            savedRecord->SetPid(savedPid);
            savedRecord->SetChip(savedChips);
        }
        if (screen)
        {
            screen->removeFromParent();
            screen->release();
            screen = nullptr;
        }
        if (!screenController.isNull())
            screenController->Shutdown();
        screenController = CBJInGameViewControllerPtr();
        scene->release();
        TableControllerTest::TearDown();
        QVTemplate::controller::CPopupQueueController::ResetInstance();
    }

    // The table controller, its view controller and the view on a scene prepared off screen, as
    // the table scene puts them together; the scene is shown once the user has joined.
    bool EnterOnScreen()
    {
        MakeController(false);
        screenController = CBJInGameViewControllerPtr(new CBJInGameViewController(controller));
        bjRoom = new blackjack::storage::CBJRoom();
        bjRoom->SetRoomId(room);
        bjRoom->SetMinBet(100);
        screen = new CBJInGameView();
        if (!screen->Init(screenController, bjRoom))
            return false;
        scene->addChild(screen);
        screenController->SetInGameView(screen);
        controller->EnterGame(bjRoom, 0, &listener, 0);
        const bool joined = RunUntil(
            [&] {
                return !listener.join.empty() && Emulator().GetGameId(tableId) == GameId() &&
                       !controller->GetGameInfo()->GetCurrentPlayer().isNull();
            },
            10);
        if (joined)
        {
            engine::Director::getInstance()->replaceScene(scene);
            engine::Director::getInstance()->advance(0);
        }
        return joined;
    }

    // The signed-in record as signing in leaves it: a rejoin weighs its chips against the room's
    // minimum bet.
    void SignedIn(long long chips)
    {
        savedRecord = s_core->GetAccountManager()->GetCurrentUser();
        ASSERT_FALSE(savedRecord.isNull());
        savedPid = savedRecord->GetPid();
        savedChips = savedRecord->GetChip();
        savedRecord->SetPid(user);
        savedRecord->SetChip(chips);
    }

    // A table scene the app made itself talks to the test server over the app's own socket, so
    // its frames come when the network brings them. A frame is drawn whenever the render thread
    // has a completion waiting (table time moves with the work delivered, not with the wall
    // clock); the wall clock only bounds how long the network may take.
    bool RunLiveUntil(const std::function<bool()>& done)
    {
        const Poco::Timestamp started;
        while (!done())
        {
            if (QVTemplate::task::GLDispatcher::sharedGLDispatcher()->GetPendingCount() > 0)
                Tick();
            else if (started.elapsed() > 20 * Poco::Timestamp::resolution())
                return done();
            else
            {
                engine::Director::getInstance()->advance(0); // a scene replaced since the last frame
                Poco::Thread::yield();
            }
        }
        return true;
    }
    // The table scene on screen when it is not the one the test entered.
    blackjack::ui::CBJInGameScene* RejoinedScene() const
    {
        auto* running = dynamic_cast<blackjack::ui::CBJInGameScene*>(engine::Director::getInstance()->getRunningScene());
        return running != scene ? running : nullptr;
    }
    void LetTheRejoinedTableGo()
    {
        blackjack::ui::CBJInGameScene* rejoined = RejoinedScene();
        if (!rejoined)
            return;
        Poco::AutoPtr<CBJBlackJackController> table = rejoined->GetBlackJackController();
        if (!table.isNull())
        {
            Poco::AutoPtr<blackjack::transaction::CBJTransactionManager> manager = table->GetTranMgr();
            table->StopTransactionManager();
            EXPECT_TRUE(manager->GetGameScheduler()->WaitLoopLeft(5000));
        }
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        engine::Director::getInstance()->advance(0);
    }

    std::vector<QVTemplate::ui::CGenericPopup*> Popups() const
    {
        std::vector<QVTemplate::ui::CGenericPopup*> found;
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        for (engine::Node* child : (running ? running : scene)->getChildren())
            if (auto* popup = dynamic_cast<QVTemplate::ui::CGenericPopup*>(child))
                if (popup->isVisible() && popup->GetTitleLabel())
                    found.push_back(popup);
        return found;
    }
    QVTemplate::ui::CGenericPopup* PopupTitled(const std::string& title) const
    {
        for (QVTemplate::ui::CGenericPopup* popup : Popups())
            if (popup->GetTitleLabel()->getString() == title)
                return popup;
        return nullptr;
    }
    static bool Tap(engine::Node* node)
    {
        if (!node)
            return false;
        engine::Director::getInstance()->getTouchDispatcher()->tapNode(node);
        return true;
    }
    blackjack::ui::CBJBottomLayer* Bottom() const { return screen->GetBottomLayer(); }
    // The user's own transactions of a kind in the emulator's trace.
    int OwnTxns(const std::string& action) const
    {
        return Count(Emulator().Trace(), "pid=" + std::to_string(user) + " action=" + action);
    }
    static int Count(const std::vector<std::string>& lines, const std::string& part)
    {
        int n = 0;
        for (const std::string& l : lines)
            n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    // Sets a bet through the set-bet question and the bet panel, by touch.
    void BetByTouch()
    {
        ASSERT_TRUE(RunUntil([&] { return PopupTitled("Set Bet") != nullptr; }, 3));
        ASSERT_TRUE(Tap(PopupTitled("Set Bet")->GetOkButton()));
        RunFor(1);
        ASSERT_NE(Bottom(), nullptr);
        blackjack::ui::CBJSetBetPanelLayer* panel = Bottom()->GetBetPanel();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->isVisible());
        ASSERT_TRUE(Tap(panel->GetSetBetButton()));
    }

    std::string Bets() const
    {
        std::string out;
        for (const auto& seen : s_api->seen())
            if (seen.fields.count("bet_amount"))
                out += " bet " + seen.fields.at("bet_amount");
        out += " chips " + std::to_string(Emulator().GetChips(user));
        return out;
    }

    engine::Scene* scene = nullptr;
    CBJInGameView* screen = nullptr;
    CBJInGameViewControllerPtr screenController;
    Poco::AutoPtr<blackjack::storage::CBJRoom> bjRoom;
    QVTemplate::storage::CUserPtr savedRecord;
    long long savedPid = 0;
    long long savedChips = 0;
};

} // namespace tabletest
