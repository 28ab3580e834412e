#pragma once

#include <functional>

namespace blackjack {
namespace controller {

// What the table's action timers ask of the table controller when they fire.
class IBJTableActionTarget
{
public:
    virtual ~IBJTableActionTarget() {}
    virtual void StandIdlePlayer(const long long& playerId) = 0;
    virtual void RejectInsuranceIdlePlayer(const long long& playerId) = 0;
    virtual void SetCallLeaveRoomByIdle60sec(bool called) = 0;
    virtual void LeaveGame(bool immediately, bool virtualPlayer) = 0;
    virtual void NotifyServerStartGame() = 0;
    virtual void NotifyServerEndGame() = 0;
    virtual void OnXSellLoadingCompleted() = 0;
    virtual void Split(int hand, bool isVirtual) = 0;
    virtual void Hit(int hand, bool isVirtual) = 0;
    virtual void Double(int hand, bool isVirtual) = 0;
    virtual void Stand(int hand, bool isVirtual) = 0;
};

// The table view's animation queue: a step pushed runs after the animations queued before it.
class IBJAnimationQueue
{
public:
    virtual ~IBJAnimationQueue() {}
    virtual void SetParentName(const char* name) = 0;
    virtual void PushAction(const std::function<void()>& step) = 0;
};

} // namespace controller
} // namespace blackjack
