#pragma once
#include "QVTemplate/storage/model/game/CPlayer.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"

#include <string>

namespace engine
{
class Label;
class Sprite;
} // namespace engine

namespace QVTemplate
{
namespace ui
{

class CProfilePicSprite;

// One friend of the ranked friend list: star images for ranks 1 to 3, the number from rank 4 on.
class CFriendListCellLayerAbstract : public CBaseLayer
{
public:
    static const std::string s_strCCBPath;

    ~CFriendListCellLayerAbstract() override;

    static CFriendListCellLayerAbstract* MakeLayer(storage::CPlayer player, int index);
    using CBaseLayer::Init;
    virtual bool Init(storage::CPlayer player, int index);
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    // The star picture of ranks 1 to 3.
    static std::string StarImagePath(int rank);
    engine::Node* GetMember(const std::string& name) const;

protected:
    CProfilePicSprite* m_pProfilePic = nullptr;
    engine::Label* m_pLabelPlayerName = nullptr;
    engine::Sprite* m_pVIPStatus = nullptr;
    engine::Label* m_pLabelUserChip = nullptr;
    engine::Label* m_pLabelUserGold = nullptr;
    engine::Label* m_pLabelUserLv = nullptr;
    engine::Label* m_pLabelUserRank = nullptr;
    engine::Sprite* m_pUserRankBg = nullptr;
};

CFriendListCellLayerAbstract* CreateFriendListCellLayer(storage::CPlayer player, int index);

} // namespace ui
} // namespace QVTemplate
