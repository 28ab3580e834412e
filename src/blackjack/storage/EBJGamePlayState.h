#pragma once

namespace blackjack {
namespace storage {

// The phase in which the virtual player is asked for a decision.
enum EBJGamePlayState : int
{
    EBJGamePlayState_Betting = 0,
    EBJGamePlayState_Insurance = 1,
    EBJGamePlayState_Playing = 2,
    EBJGamePlayState_PlayingNoSplit = 3
};

} // namespace storage
} // namespace blackjack
