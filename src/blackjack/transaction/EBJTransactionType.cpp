/*
 * Turns action text into its enum value by walking one constant table and comparing whole,
 * case-sensitive strings. Unknown text returns false and leaves the caller's `type` untouched, so
 * the result must be checked before `type` is used.
 */
#include "blackjack/transaction/EBJTransactionType.h"

#include <cstring>

namespace blackjack {
namespace transaction {

namespace {
struct NamedType
{
    const char* name;
    EBJTransactionType type;
};

// The enum's None and its Table kinds have no row, so no text yields them. A new kind that arrives
// as text needs a row here besides its enum value, or it is rejected.
const NamedType kNames[] = {
    {"null", EBJTransactionType_Null},
    {"join", EBJTransactionType_Join},
    {"leave", EBJTransactionType_Leave},
    {"leave_after_game", EBJTransactionType_LeaveAfterGame},
    {"start", EBJTransactionType_Start},
    {"end", EBJTransactionType_End},
    {"prepare_start", EBJTransactionType_PrepareStart},
    {"set_bet", EBJTransactionType_SetBet},
    {"hit", EBJTransactionType_Hit},
    {"stand", EBJTransactionType_Stand},
    {"double", EBJTransactionType_Double},
    {"split", EBJTransactionType_Split},
    {"insure", EBJTransactionType_Insure},
    {"deal", EBJTransactionType_Deal},
    {"claim_reward", EBJTransactionType_ClaimReward},
    {"next", EBJTransactionType_Next},
    {"send_gift", EBJTransactionType_SendGift},
    {"use_gift", EBJTransactionType_UseGift},
    {"become_viewer", EBJTransactionType_BecomeViewer},
    {"become_player", EBJTransactionType_BecomePlayer},
};
} // namespace

bool EBJTransactionTypeFromString(const std::string& text, EBJTransactionType& type)
{
    for (const auto& entry : kNames)
    {
        if (text == entry.name)
        {
            type = entry.type;
            return true;
        }
    }
    return false;
}

} // namespace transaction
} // namespace blackjack
