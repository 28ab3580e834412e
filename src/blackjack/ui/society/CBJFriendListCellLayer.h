#pragma once
#include "QVTemplate/ui/society/CFriendListCellLayerAbstract.h"

namespace blackjack
{
namespace ui
{

// One friend of the friends list, every row numbered.
class CBJFriendListCellLayer : public QVTemplate::ui::CFriendListCellLayerAbstract
{
public:
    static QVTemplate::ui::CFriendListCellLayerAbstract* MakeLayer(QVTemplate::storage::CPlayer player, int index);

    bool Init(QVTemplate::storage::CPlayer player, int index) override;
};

// The friend list's row hook.
QVTemplate::ui::CFriendListCellLayerAbstract* CreateFriendListCellLayer(QVTemplate::storage::CPlayer player, int index);

} // namespace ui
} // namespace blackjack
