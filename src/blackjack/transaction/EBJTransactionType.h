#pragma once
#include <string>

namespace blackjack {
namespace transaction {

// Kinds of game transaction, as the "action" text names them.
enum EBJTransactionType : int
{
    EBJTransactionType_None = 0,
    EBJTransactionType_Null = 1,
    EBJTransactionType_Join = 2,
    EBJTransactionType_Leave = 3,
    EBJTransactionType_LeaveAfterGame = 4,
    EBJTransactionType_Start = 5,
    EBJTransactionType_End = 6,
    EBJTransactionType_PrepareStart = 7,
    EBJTransactionType_SetBet = 8,
    EBJTransactionType_Hit = 9,
    EBJTransactionType_Stand = 10,
    EBJTransactionType_Double = 11,
    EBJTransactionType_Split = 12,
    EBJTransactionType_Insure = 13,
    EBJTransactionType_Deal = 14,
    EBJTransactionType_ClaimReward = 15,
    EBJTransactionType_Next = 16,
    EBJTransactionType_SendGift = 17,
    EBJTransactionType_UseGift = 18,
    EBJTransactionType_BecomeViewer = 19,
    EBJTransactionType_BecomePlayer = 20,
    EBJTransactionType_TableLeave = 22,
    EBJTransactionType_TableStart = 23,
    EBJTransactionType_TableEnd = 24
};

// The kind named by an "action" text (1 to 20); false for any other text.
bool EBJTransactionTypeFromString(const std::string& text, EBJTransactionType& type);

} // namespace transaction
} // namespace blackjack
