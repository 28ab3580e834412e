/*
 * Shows a player's blackjack figures in labels whose names come from another set of statistics.
 * RefreshStatList converts the generic stat into a CBJPlayerStat, keeps it for GetPlayerStat and
 * writes the labels from it. It does not call the template's version, so the rows show what is set
 * here.
 */
#include "blackjack/ui/profile/CBJPlayerProfileStatLayer.h"

#include "QVTemplate/utils/CStringUtil.h"
#include "engine/ui/Label.h"

#include <string>

namespace blackjack
{
namespace ui
{

QVTemplate::ui::CPlayerProfileStatLayerAbstract*
CBJPlayerProfileStatLayer::MakeLayerWithData(QVTemplate::storage::CPlayerPtr player,
                                             QVTemplate::ui::IProfilePopupControlHandler* handler)
{
    return MakeTab<CBJPlayerProfileStatLayer>(player, handler);
}

void CBJPlayerProfileStatLayer::RefreshStatList(QVTemplate::storage::CGeneralStat,
                                                Poco::SharedPtr<QVTemplate::storage::CGameUserStat> stat)
{
    using QVTemplate::utils::CStringUtil;
    // A null stat becomes one built from an empty JSON object, so the labels are rewritten instead
    // of keeping the previous figures, and the dereference below is valid.
    m_spPlayerStat = stat.isNull() ? new storage::CBJPlayerStat(Json::Value(Json::objectValue))
                                   : new storage::CBJPlayerStat(*stat);
    storage::CBJPlayerStat& s = *m_spPlayerStat;
    // Amounts stay 64-bit: a winner's total passes 2^31.
    if (m_pTotalWinningsLabel)
        m_pTotalWinningsLabel->setString(
            CStringUtil::FormatNumber(s.GetTotalWinning(), QVTemplate::utils::eFORMAT_NUMBER_ABBREVIATED, 2, 10, 1000));
    if (m_pBiggestWinLabel)
        m_pBiggestWinLabel->setString(
            CStringUtil::FormatNumber(s.GetBiggestWin(), QVTemplate::utils::eFORMAT_NUMBER_FULL, 1, 10, 1000));
    if (m_pHandsWonLabel)
        m_pHandsWonLabel->setString(std::to_string(s.GetWinCount()));
    if (m_pHandsPlayedLabel)
        m_pHandsPlayedLabel->setString(std::to_string(s.GetPlayCount()));
    // The row names do not match their contents from here on: fold holds lost hands, eliminated
    // holds pushes and all-in holds blackjacks.
    if (m_pHandsFoldLabel)
        m_pHandsFoldLabel->setString(std::to_string(s.GetLoseCount()));
    if (m_pPlayersEliminatedLabel)
        m_pPlayersEliminatedLabel->setString(std::to_string(s.GetPushCount()));
    if (m_pHandsAllinLabel)
        m_pHandsAllinLabel->setString(std::to_string(s.GetBlackJackCount()));
}

} // namespace ui
} // namespace blackjack
