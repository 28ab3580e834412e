#pragma once
#include "QVTemplate/ui/society/COnlineFriendListLayerAbstract.h"

namespace blackjack
{
namespace ui
{

// The online friends list: a friend at a blackjack table shows "Blackjack" and its minimum bet.
class CBJOnlineFriendListLayer : public QVTemplate::ui::COnlineFriendListLayerAbstract
{
public:
    static QVTemplate::ui::COnlineFriendListLayerAbstract* MakeLayer();

    void GetDisplayInfo(std::string& roomName, std::string& buyInText, const QVTemplate::storage::CPlayer& player) override;
};

} // namespace ui
} // namespace blackjack
