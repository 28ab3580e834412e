#pragma once
#include "QVTemplate/ui/lobby/CRoomSelectLayerAbstract.h"

namespace blackjack
{
namespace ui
{

// The lobby's room list of blackjack rooms: the fast tables (a decision time of 15 s or less)
// while the fast game speed is on, the others while it is off.
class CBJRoomSelectLayer : public QVTemplate::ui::CRoomSelectLayerAbstract
{
public:
    static constexpr int kFastDecisionTimeout = 15;

    static CBJRoomSelectLayer* MakeLayer(int mode);

    CBJRoomSelectLayer();

    void SetRoomVector(Poco::SharedPtr<QVTemplate::storage::CGameRoomList> list) override;
    QVTemplate::ui::CRoomCellLayerAbstract* CreateRoomCellLayer(Poco::AutoPtr<QVTemplate::storage::CGameRoom> room) override;
};

// The main menu scene's room-list hook.
QVTemplate::ui::CRoomSelectLayerAbstract* CreateBJRoomSelectLayer(int mode);

} // namespace ui
} // namespace blackjack
