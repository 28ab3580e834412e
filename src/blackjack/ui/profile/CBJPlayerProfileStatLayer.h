/*
 * Declares the statistics tab, which keeps the converted blackjack stat behind the labels.
 * RefreshStatList replaces that stat on every call.
 */
#pragma once
#include "QVTemplate/ui/profile/CPlayerProfileStatLayerAbstract.h"
#include "blackjack/storage/CBJPlayerStat.h"

namespace blackjack
{
namespace ui
{

// The statistics tab with blackjack figures in the template's rows.
class CBJPlayerProfileStatLayer : public QVTemplate::ui::CPlayerProfileStatLayerAbstract
{
public:
    static QVTemplate::ui::CPlayerProfileStatLayerAbstract*
    MakeLayerWithData(QVTemplate::storage::CPlayerPtr player, QVTemplate::ui::IProfilePopupControlHandler* handler);

    using CPlayerProfileStatLayerAbstract::RefreshStatList;
    void RefreshStatList(QVTemplate::storage::CGeneralStat general,
                         Poco::SharedPtr<QVTemplate::storage::CGameUserStat> stat) override;

    // Empty until the first RefreshStatList. The pointer is shared, so a caller's copy keeps the
    // older stat alive after a later refresh.
    Poco::SharedPtr<storage::CBJPlayerStat> GetPlayerStat() const { return m_spPlayerStat; }

private:
    Poco::SharedPtr<storage::CBJPlayerStat> m_spPlayerStat;
};

} // namespace ui
} // namespace blackjack
