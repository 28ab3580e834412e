/*
 * Puts the table's layers on a running scene and records what a user's taps ask of the controller.
 * SetUp builds the controller and a room with a minimum bet of 100; a test then seats the user and
 * either places single layers under one shared holder or shows the whole view. The recorded action
 * and bet calls are logged first and then go on to the real controller. TearDown takes the nodes
 * off the scene before it shuts the controller down.
 */
#include "tablebars/BarsFixture.h"

#include "QVTemplate/ui/CGenericPopup.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "app/RegisterLoader.h"
#include "blackjack/ui/animation/CBJAnimationQueue.h"
#include "engine/nodes/Scene.h"
#include "engine/ui/MenuItem.h"

namespace barstest
{

void RecordingController::OnAction(blackjack::storage::EBJDecisionType decision, int hand)
{
    log.push_back("OnAction " + std::to_string(decision) + "/" + std::to_string(hand));
    CBJInGameViewController::OnAction(decision, hand);
}

void RecordingController::OnBetAction(long long amount)
{
    log.push_back("OnBetAction " + std::to_string(amount));
    // The view side of a bet (the panel goes); with no table behind, nothing is sent.
    CBJInGameViewController::OnBetAction(amount);
}

// Stops at the log: the base class is not called, so the base's own leaving does not run in a
// test.
void RecordingController::OnLeaveGame(bool leaveNow)
{
    log.push_back(leaveNow ? "OnLeaveGame now" : "OnLeaveGame after");
}

void BarsTest::SetUp()
{
    ScreenTest::SetUp();
    RegisterLoader();
    controller = blackjack::ui::CBJInGameViewControllerPtr(new RecordingController());
    room = new blackjack::storage::CBJRoom();
    room->GetMinBet() = 100;
    controller->GetGameInfo()->SetRoom(room);
}

void BarsTest::TearDown()
{
    if (view)
    {
        view->removeFromParent();
        // ShowView made the view with new, so the fixture still owns a reference after the scene
        // drops its own.
        view->release();
    }
    if (holder)
        holder->removeFromParent();
    controller->Shutdown();
    controller = blackjack::ui::CBJInGameViewControllerPtr();
    ScreenTest::TearDown();
}

void BarsTest::SeatUser(long long chips)
{
    blackjack::ui::CBJInGameView::PlayerPtr user(new blackjack::storage::CBJPlayer());
    user->SetPlayerId(100);
    user->SetPosition(2);
    user->SetChipStock(chips);
    // Removing player 100 first lets a test seat him again with another stock, as 1050 and later
    // 800.
    controller->GetGameInfo()->RemovePlayer(100);
    controller->GetGameInfo()->AddPlayer(user);
    controller->GetGameInfo()->SetCurrentPlayerId(100);
}

void BarsTest::Place(engine::Node* layer)
{
    if (!holder)
    {
        holder = blackjack::ui::CBJBaseLayer::MakeLayer<Holder>();
        holder->SetViewController(controller);
        Running()->addChild(holder);
    }
    holder->addChild(layer);
    Frames(2);
}

blackjack::ui::CBJInGameView* BarsTest::ShowView()
{
    view = new blackjack::ui::CBJInGameView();
    if (!view->Init(controller, room))
        return nullptr;
    controller->SetInGameView(view);
    Running()->addChild(view);
    Advance(0.3);
    // Walks a copy, because removing a child changes the scene's own list.
    for (engine::Node* child : std::vector<engine::Node*>(Running()->getChildren()))
        if (dynamic_cast<QVTemplate::ui::CGenericPopup*>(child))
            child->removeFromParent();
    Frames(2);
    return view;
}

void BarsTest::PlayQueue()
{
    // The limit of 200 ticks ends the loop even if the queue never goes idle.
    for (int i = 0; i < 200 && !controller->GetAnimationQueue()->IsIdle(); ++i)
        Advance(QVTemplate::task::GLDispatcher::kTickInterval);
}

bool BarsTest::Enabled(engine::Node* item)
{
    auto* menuItem = dynamic_cast<engine::MenuItem*>(item);
    return menuItem && menuItem->isEnabled();
}

} // namespace barstest
