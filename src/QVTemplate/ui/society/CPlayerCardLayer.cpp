/*
 * Binds the nodes of a player card by layout name and fills those that show name, picture, chips
 * and gold. The filling is a free function, so rows that are not derived from the card can use it
 * with their own nodes. Level, rank and VIP badge are bound here but not filled, which leaves them
 * to the derived rows.
 */
#include "QVTemplate/ui/society/CPlayerCardLayer.h"

#include "QVTemplate/ui/base/picture/CProfilePicSprite.h"
#include "QVTemplate/utils/CStringUtil.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Label.h"

namespace QVTemplate
{
namespace ui
{

CPlayerCardLayer::~CPlayerCardLayer()
{
    // Drops the references held on the bound nodes; one line is needed for each node that
    // onAssignMember binds.
    QV_RELEASE_MEMBER(m_pProfilePic);
    QV_RELEASE_MEMBER(m_pLabelPlayerName);
    QV_RELEASE_MEMBER(m_pVIPStatus);
    QV_RELEASE_MEMBER(m_pLabelUserChip);
    QV_RELEASE_MEMBER(m_pLabelUserGold);
    QV_RELEASE_MEMBER(m_pLabelUserLv);
    QV_RELEASE_MEMBER(m_pLabelUserRank);
    QV_RELEASE_MEMBER(m_pUserRankBg);
}

void FillPlayerFigures(const storage::CPlayer& player, CProfilePicSprite* picture, engine::Label* name,
                       engine::Label* chips, engine::Label* gold)
{
    // Every node is optional. A null one is skipped, so a row without a gold label, say, can pass
    // null for it.
    if (name)
        name->setString(player.GetName());
    if (picture)
        picture->LoadFbPicImage(player.GetPicFbid());
    if (chips)
        chips->setString(utils::CStringUtil::FormatNumber(player.GetChip(), utils::eFORMAT_NUMBER_ABBREVIATED, 1,
                                                          10, 1000));
    // Gold is written in full while chips are shortened, so equal amounts can read differently in
    // the two labels.
    if (gold)
        gold->setString(
            utils::CStringUtil::FormatNumber(player.GetGold(), utils::eFORMAT_NUMBER_FULL, 1, 10, 1000));
}

void CPlayerCardLayer::ShowPlayerFigures(const storage::CPlayer& player)
{
    // Must run after the layout is loaded; before that all five pointers are null and the call
    // changes nothing.
    FillPlayerFigures(player, m_pProfilePic, m_pLabelPlayerName, m_pLabelUserChip, m_pLabelUserGold);
}

engine::Node* CPlayerCardLayer::GetMember(const std::string& name) const
{
    // Built afresh at each call, so it holds the current pointers. A node added to the class needs
    // an entry here as well as in onAssignMember, under the same name.
    const std::pair<const char*, engine::Node*> members[] = {
        {"ProfilePic", m_pProfilePic},       {"LabelPlayerName", m_pLabelPlayerName},
        {"VIPStatus", m_pVIPStatus},         {"LabelUserChip", m_pLabelUserChip},
        {"LabelUserGold", m_pLabelUserGold}, {"LabelUserLv", m_pLabelUserLv},
        {"LabelUserRank", m_pLabelUserRank}, {"UserRankBg", m_pUserRankBg},
    };
    for (const auto& m : members)
        if (name == m.first)
            return m.second;
    // Null therefore has two meanings: an unknown name, or a known one whose node the layout did
    // not bind.
    return nullptr;
}

bool CPlayerCardLayer::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "ProfilePic", CProfilePicSprite, m_pProfilePic);
    ENGINE_BIND_MEMBER(target, name, node, "LabelPlayerName", engine::Label, m_pLabelPlayerName);
    ENGINE_BIND_MEMBER(target, name, node, "VIPStatus", engine::Sprite, m_pVIPStatus);
    ENGINE_BIND_MEMBER(target, name, node, "LabelUserChip", engine::Label, m_pLabelUserChip);
    ENGINE_BIND_MEMBER(target, name, node, "LabelUserGold", engine::Label, m_pLabelUserGold);
    ENGINE_BIND_MEMBER(target, name, node, "LabelUserLv", engine::Label, m_pLabelUserLv);
    ENGINE_BIND_MEMBER(target, name, node, "LabelUserRank", engine::Label, m_pLabelUserRank);
    ENGINE_BIND_MEMBER(target, name, node, "UserRankBg", engine::Sprite, m_pUserRankBg);
    // Names that are not the card's own are left to the base class.
    return CBaseLayer::onAssignMember(target, name, node);
}

} // namespace ui
} // namespace QVTemplate
