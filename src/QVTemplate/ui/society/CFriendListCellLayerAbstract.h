#pragma once
#include "QVTemplate/storage/model/game/CPlayer.h"
#include "QVTemplate/ui/society/CPlayerCardLayer.h"

#include <string>

namespace QVTemplate
{
namespace ui
{

// One friend of the ranked friend list: star images for ranks 1 to 3, the number from rank 4 on.
class CFriendListCellLayerAbstract : public CPlayerCardLayer
{
public:
    static const std::string s_strCCBPath;

    static CFriendListCellLayerAbstract* MakeLayer(storage::CPlayer player, int index);
    using CBaseLayer::Init;
    virtual bool Init(storage::CPlayer player, int index);

    // The star picture of ranks 1 to 3.
    static std::string StarImagePath(int rank);

protected:
    // The player's card as every friends-list row shows it: name, picture, chips, gold, the VIP
    // badge above tier 1 and the level.
    void ShowFriend(const storage::CPlayer& player);
};

CFriendListCellLayerAbstract* CreateFriendListCellLayer(storage::CPlayer player, int index);

} // namespace ui
} // namespace QVTemplate
