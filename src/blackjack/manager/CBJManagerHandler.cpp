#include "blackjack/manager/CBJManagerHandler.h"

#include "blackjack/controller/CBJBlackJackController.h"
#include "blackjack/manager/CBJBlackJackManager.h"
#include "blackjack/transaction/model/CBJGameStatus.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/utils/ChipsUtil.h"

#include <string>

namespace blackjack
{
namespace manager
{

using QVTemplate::utils::ChipsUtil;

namespace
{
const char* const kTitle = "Connection Interupted";
const char* const kWonMessage = "Your last hand was interupted & completed automatically. You won %s chips.";
const char* const kPushMessage =
    "Your last hand was interupted & completed automatically. It was a push: your %s chips were returned.";

std::string WithAmount(const std::string& format, long long chips)
{
    const std::string::size_type at = format.find("%s");
    return at == std::string::npos ? format : format.substr(0, at) + std::to_string(chips) + format.substr(at + 2);
}
} // namespace

CBJManagerHandler::CBJManagerHandler() {}

CBJManagerHandler::~CBJManagerHandler() {}

Poco::SharedPtr<QVTemplate::storage::CRetryClaimResultInfo> CBJManagerHandler::CalculateGameResult(
    Json::Value& status, long long playerId)
{
    typedef QVTemplate::storage::CRetryClaimResultInfo Result;
    const Poco::SharedPtr<Result> settledWithNothing(new Result(false, true, 0, 0, "", ""));

    transaction::CBJGameStatus game;
    if (!status.isObject() || game.Map(status).GetFinalReturnCode() < 0)
        return settledWithNothing;
    const transaction::EBJGameStage stage = game.GetGameStage();
    if (stage != transaction::EBJGameStage_DealersTurn && stage != transaction::EBJGameStage_Ended)
        return new Result(); // not over yet: the claim stays pending

    const transaction::CBJGameStatus::PlayerMap left = game.GetLeftPlayerList();
    transaction::CBJGameStatus::PlayerMap::const_iterator it = left.find(playerId);
    Poco::SharedPtr<storage::CBJPlayer> player = it == left.end() ? nullptr : it->second;
    // Seated to the hand's end, his reward not taken: the server refused the table's claim (the
    // table does not ask again) or never got it, and he has left since. The hand is owed as if he
    // had left during it; its statistics are not sent again (the table sends them as it settles).
    const bool seatedToTheEnd = player.isNull();
    if (seatedToTheEnd && stage == transaction::EBJGameStage_Ended)
    {
        const transaction::CBJGameStatus::PlayerMap seated = game.GetPlayerList();
        it = seated.find(playerId);
        if (it != seated.end() && !it->second.isNull() && !it->second->GetHaveClaimed())
            player = it->second;
    }
    if (player.isNull())
        return settledWithNothing;
    Poco::SharedPtr<storage::CBJDealer> dealer = game.GetDealer();
    Poco::SharedPtr<storage::CBJCards> dealerHand = dealer ? dealer->GetCards(0) : Poco::SharedPtr<storage::CBJCards>();

    typedef controller::CBJBlackJackController Table;
    const Table::HandsResult r = Table::SettleHands(
        player, dealerHand, [](int i, const Poco::SharedPtr<storage::CBJCards>&, long long chips, bool) {
            QV_LOG_DEBUG("Current player Hand: %d, Reward Chip%lld", i, chips);
        });
    long long total = r.chips;
    const int wins = r.wins;
    // Insurance against the dealer's blackjack pays three times its stake of half the bet, as at the
    // table; the server counts it in the claim. Beyond what a balance holds it is the most it holds,
    // as the table pays it.
    bool insurancePaid = false;
    Poco::SharedPtr<storage::CBJCards> first = player->GetCards(0);
    if (player->GetIsInsuranceBought() && dealerHand && dealerHand->IsDealerNaturalBlackJack() && first)
    {
        total = ChipsUtil::Plus(total, ChipsUtil::Times(first->GetBet() / 2, 3));
        insurancePaid = true;
    }

    // Owed whenever chips come back; a push returns the stake and is no win.
    const bool won = wins > 0 || insurancePaid;
    Poco::SharedPtr<Result> result(new Result(total > 0, true, total, r.exp, kTitle,
                                              WithAmount(won ? kWonMessage : kPushMessage, total), wins > 0));

    Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetExisting();
    if (!core.isNull() && !seatedToTheEnd)
    {
        CBJBlackJackManager statistics(core->GetCoreManagerGroup());
        statistics.UpdateUserStatistics(QVTemplate::task::CAbstractTask::GenerateTaskId(), nullptr,
                                        player->GetNumOfHands(), r.naturals, r.wins, r.losses, r.pushes, total,
                                        r.biggest, Table::CalculateWinPattern(player, dealer));
    }
    return result;
}

} // namespace manager
} // namespace blackjack
