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

// Name, picture, chips (abbreviated) and gold (comma groups) of the player on those of the nodes a
// row has.
void FillPlayerFigures(const storage::CPlayer& player, CProfilePicSprite* picture, engine::Label* name,
                       engine::Label* chips, engine::Label* gold);

// A friends row's player card: picture, name, VIP badge, chips, gold, level, rank label and rank
// image, bound under the same names in every row layout and held while bound.
class CPlayerCardLayer : public CBaseLayer
{
public:
    ~CPlayerCardLayer() override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    // A bound node by its layout name, or null.
    engine::Node* GetMember(const std::string& name) const;

protected:
    // Name, picture, chips (abbreviated) and gold (comma groups) of the player.
    void ShowPlayerFigures(const storage::CPlayer& player);

    CProfilePicSprite* m_pProfilePic = nullptr;
    engine::Label* m_pLabelPlayerName = nullptr;
    engine::Sprite* m_pVIPStatus = nullptr;
    engine::Label* m_pLabelUserChip = nullptr;
    engine::Label* m_pLabelUserGold = nullptr;
    engine::Label* m_pLabelUserLv = nullptr;
    engine::Label* m_pLabelUserRank = nullptr;
    engine::Sprite* m_pUserRankBg = nullptr;
};

} // namespace ui
} // namespace QVTemplate
