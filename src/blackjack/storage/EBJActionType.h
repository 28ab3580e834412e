#pragma once

namespace blackjack {
namespace storage {

// The in-hand moves sent as "perform_act".
enum EBJActionType
{
    EBJActionType_None = 0,
    EBJActionType_NextStage = 1,
    EBJActionType_SetBet = 2,
    EBJActionType_Hit = 3,
    EBJActionType_Stand = 4,
    EBJActionType_Double = 5,
    EBJActionType_Split = 6,
    EBJActionType_Insure = 7,
    EBJActionType_PlayerIdle = 8,
    EBJActionType_Leave = 9
};

} // namespace storage
} // namespace blackjack
