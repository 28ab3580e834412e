#pragma once
// The table's bars and panels on a running scene, with a view controller that records what the
// user's presses ask of the table.
#include "support/ScreenTest.h"

#include "blackjack/storage/CBJPlayer.h"
#include "blackjack/storage/CBJRoom.h"
#include "blackjack/ui/CBJInGameView.h"
#include "blackjack/ui/CBJInGameViewController.h"
#include "blackjack/ui/widget/CBJBaseLayer.h"

#include <string>
#include <vector>

namespace barstest
{

// Every call of the user's side, one line each ("OnAction 2/1", "OnBetAction 300", ...).
class RecordingController : public blackjack::ui::CBJInGameViewController
{
public:
    RecordingController() = default;
    void OnAction(blackjack::storage::EBJDecisionType decision, int hand) override;
    void OnBetAction(long long amount) override;
    void OnLeaveGame(bool leaveNow) override;
    void ResetIdleStandCnt() override { log.push_back("ResetIdleStandCnt"); }
    void ShowChatroom() override { log.push_back("ShowChatroom"); }
    void ShowGiftPopup() override { log.push_back("ShowGiftPopup"); }
    void RemoveRetryClaimRewardRecord() override { log.push_back("RemoveRetryClaimRewardRecord"); }
    std::vector<std::string> log;
};

// A plain table layer that hands its children the recording controller.
class Holder : public blackjack::ui::CBJBaseLayer
{
public:
    Holder() : CBJBaseLayer("Holder") {}
};

class BarsTest : public screentest::ScreenTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    RecordingController* recorder() { return static_cast<RecordingController*>(controller.get()); }
    // The user seated with these chips in the controller's copy of the table.
    void SeatUser(long long chips);
    // A layer under a holder that knows the controller, on the running scene, touchable.
    void Place(engine::Node* layer);
    // The whole table view on the running scene (the set-bet popup it raises is dismissed).
    blackjack::ui::CBJInGameView* ShowView();
    // Ends every queued step.
    void PlayQueue();
    static bool Enabled(engine::Node* item);

    blackjack::ui::CBJInGameViewControllerPtr controller;
    Poco::AutoPtr<blackjack::storage::CBJRoom> room;
    Holder* holder = nullptr;
    blackjack::ui::CBJInGameView* view = nullptr;
};

} // namespace barstest
