/*
 * Builds one trophy row and gives it an earned or a dimmed look. InitWithData loads the layout,
 * which binds the sprites and labels through onAssignMember, and then calls RefreshItem to fill
 * them. RefreshItem first saves the label colours of the layout, then picks background, colours
 * and pictures by the earned flag, and last writes name, reward and description. A label or
 * background missing from the layout is skipped.
 */
#include "QVTemplate/ui/profile/CPlayerProfileTrophyCellLayerAbstract.h"

#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/utils/CCommonUtil.h"
#include "app/Config.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Label.h"

#include <cstdio>

namespace QVTemplate
{
namespace ui
{

const std::string CPlayerProfileTrophyCellLayerAbstract::s_strCCBPath = "ccb/PlayerProfileTrophyCell.ccbi";

CPlayerProfileTrophyCellLayerAbstract*
CreatePlayerProfileTrophyCellLayer(Poco::SharedPtr<storage::CTrophy> trophy, bool earned)
{
    return CPlayerProfileTrophyCellLayerAbstract::MakeLayerWithData(trophy, earned);
}

CPlayerProfileTrophyCellLayerAbstract*
CPlayerProfileTrophyCellLayerAbstract::MakeLayerWithData(Poco::SharedPtr<storage::CTrophy> trophy,
                                                         bool earned)
{
    auto* layer = new CPlayerProfileTrophyCellLayerAbstract();
    return AutoreleasedIf(layer, layer->InitWithData(trophy, earned));
}

// The folder is read from Config as the cell is made, so a later change there does not reach
// existing cells. The dimmed colours are fixed here, whereas the normal ones come from the layout.
CPlayerProfileTrophyCellLayerAbstract::CPlayerProfileTrophyCellLayerAbstract()
    : m_strCommonFolder("media/" + Config::s_strCommonImgFolderName + "/common"), m_dimNameColor(78, 72, 68),
      m_dimDescColor(78, 72, 68), m_dimChipsColor(137, 133, 130)
{
}

CPlayerProfileTrophyCellLayerAbstract::~CPlayerProfileTrophyCellLayerAbstract()
{
    // Each member bound in onAssignMember has its release here; a new one needs a line in both
    // places.
    QV_RELEASE_MEMBER(m_pNormalBgSprite);
    QV_RELEASE_MEMBER(m_pDimBgSprite);
    QV_RELEASE_MEMBER(m_pItemSprite);
    QV_RELEASE_MEMBER(m_pChipSprite);
    QV_RELEASE_MEMBER(m_pTrophyNameLabel);
    QV_RELEASE_MEMBER(m_pTrophyDescLabel);
    QV_RELEASE_MEMBER(m_pChipsDescLabel);
}

bool CPlayerProfileTrophyCellLayerAbstract::Init()
{
    // Starts the layer without a layout, so the sprites and labels stay null. Use InitWithData for
    // a row that shows something.
    return CBaseLayer::Init();
}

bool CPlayerProfileTrophyCellLayerAbstract::InitWithData(Poco::SharedPtr<storage::CTrophy> trophy,
                                                         bool earned)
{
    // The layout must be in place before RefreshItem, which reads the label colours from it.
    if (!CBaseLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    RefreshItem(trophy, earned);
    return true;
}

std::string CPlayerProfileTrophyCellLayerAbstract::TrophyImagePath(int trophyId, bool earned) const
{
    char path[512];
    // The id names both the folder and the file: trophy 12 gives "/trophy/12/12.png" when earned
    // and "/trophy/12/12_dim.png" otherwise, after the common folder. A path over 511 characters
    // is cut off, not written past the buffer.
    std::snprintf(path, sizeof(path), "%s/trophy/%d/%d%s.png", m_strCommonFolder.c_str(), trophyId, trophyId,
                  earned ? "" : "_dim");
    return path;
}

void CPlayerProfileTrophyCellLayerAbstract::RefreshItem(Poco::SharedPtr<storage::CTrophy> trophy, bool earned)
{
    // Without a trophy the row keeps the look and texts of its layout.
    if (trophy.isNull())
        return;
    // Rows are built fresh, so these are the layout's own colours.
    if (m_pTrophyNameLabel)
        m_normalNameColor = m_pTrophyNameLabel->getColor();
    if (m_pTrophyDescLabel)
        m_normalDescColor = m_pTrophyDescLabel->getColor();
    if (m_pChipsDescLabel)
        m_normalChipsColor = m_pChipsDescLabel->getColor();
    // The two backgrounds get opposite values, so one of them shows at a time.
    if (m_pNormalBgSprite)
        m_pNormalBgSprite->setVisible(earned);
    if (m_pDimBgSprite)
        m_pDimBgSprite->setVisible(!earned);
    // Colours are set only after all three were read above, since reading must see the layout's
    // values and not the dimmed ones.
    if (m_pTrophyNameLabel)
        m_pTrophyNameLabel->setColor(earned ? m_normalNameColor : m_dimNameColor);
    if (m_pTrophyDescLabel)
        m_pTrophyDescLabel->setColor(earned ? m_normalDescColor : m_dimDescColor);
    if (m_pChipsDescLabel)
        m_pChipsDescLabel->setColor(earned ? m_normalChipsColor : m_dimChipsColor);
    // The dimmed look of the chip and of the trophy below comes from separate picture files, not
    // from tinting the sprite.
    utils::CCommonUtil::SetSpriteTexture(
        m_pChipSprite, m_strCommonFolder + (earned ? "/icon/small_clip.png" : "/icon/clip_icon.png"),
        std::string());
    utils::CCommonUtil::SetSpriteTexture(m_pItemSprite, TrophyImagePath(trophy->GetTid(), earned),
                                         std::string());
    if (m_pTrophyNameLabel)
        m_pTrophyNameLabel->setString(trophy->GetName());
    if (m_pChipsDescLabel)
    {
        // A trophy without a reward record counts as 0 and shows "+ 0"; a quantity of 500 shows "+
        // 500". The amount is written whether or not the trophy is earned.
        const int quantity =
            trophy->GetMHourReward().isNull() ? 0 : trophy->GetMHourReward()->GetRewardQuantity();
        m_pChipsDescLabel->setString("+ " + std::to_string(quantity));
    }
    if (m_pTrophyDescLabel)
        m_pTrophyDescLabel->setString(trophy->GetDesc());
}

engine::Node* CPlayerProfileTrophyCellLayerAbstract::GetMember(const std::string& name) const
{
    // Uses the same names as onAssignMember, so a node is found by its layout name. The table is
    // built on each call and thus holds the current pointers.
    const std::pair<const char*, engine::Node*> members[] = {
        {"NormalBgSprite", m_pNormalBgSprite},   {"DimBgSprite", m_pDimBgSprite},
        {"ItemSprite", m_pItemSprite},           {"ChipSprite", m_pChipSprite},
        {"TrophyNameLabel", m_pTrophyNameLabel}, {"TrophyDescLabel", m_pTrophyDescLabel},
        {"ChipsDescLabel", m_pChipsDescLabel},
    };
    for (const auto& m : members)
        if (name == m.first)
            return m.second;
    // Null can mean an unknown name or, from the loop above, a known node that the layout did not
    // supply.
    return nullptr;
}

bool CPlayerProfileTrophyCellLayerAbstract::onAssignMember(engine::Object* target, const char* name,
                                                           engine::Node* node)
{
    // Each string has to match a node name in the layout, and the type given has to suit that
    // node. GetMember repeats these names and must be kept in step.
    ENGINE_BIND_MEMBER(target, name, node, "NormalBgSprite", engine::Sprite, m_pNormalBgSprite);
    ENGINE_BIND_MEMBER(target, name, node, "DimBgSprite", engine::Sprite, m_pDimBgSprite);
    ENGINE_BIND_MEMBER(target, name, node, "ItemSprite", engine::Sprite, m_pItemSprite);
    ENGINE_BIND_MEMBER(target, name, node, "ChipSprite", engine::Sprite, m_pChipSprite);
    ENGINE_BIND_MEMBER(target, name, node, "TrophyNameLabel", engine::Label, m_pTrophyNameLabel);
    ENGINE_BIND_MEMBER(target, name, node, "TrophyDescLabel", engine::Label, m_pTrophyDescLabel);
    ENGINE_BIND_MEMBER(target, name, node, "ChipsDescLabel", engine::Label, m_pChipsDescLabel);
    return CBaseLayer::onAssignMember(target, name, node);
}

} // namespace ui
} // namespace QVTemplate
