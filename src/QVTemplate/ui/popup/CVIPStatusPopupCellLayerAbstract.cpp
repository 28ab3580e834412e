/*
 * Fills one tier's row from the tier's data and the user's own tier. The row is created as a node
 * of the popup's layout, its parts are bound by onAssignMember, and OnUpdated then writes the
 * texts. OnUpdated may run with any part missing, as each is checked before use. It ends by hiding
 * most parts for the lowest tier, and this has to stay last because earlier steps may show them.
 */
#include "QVTemplate/ui/popup/CVIPStatusPopupCellLayerAbstract.h"

#include <sstream>

#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CGameInfoManager.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/utils/CStringUtil.h"
#include "engine/nodes/Sprite.h"

namespace QVTemplate { namespace ui {

// Shared by all rows and read on each OnUpdated, so a changed or translated text appears at the
// next update.
std::string CVIPStatusPopupCellLayerAbstract::m_strText = "No Bonus";
// Black by default, and applied to the labels of a row whose tier equals the user's.
engine::Color3B CVIPStatusPopupCellLayerAbstract::s_ccViplColor = engine::Color3B(0, 0, 0);

CVIPStatusPopupCellLayerAbstract::CVIPStatusPopupCellLayerAbstract()
    : m_pNormalBgSprite(nullptr),
      m_pHighlightBgSprite(nullptr),
      m_pVIPSprite(nullptr),
      m_pStatusLabel(nullptr),
      m_pVIPPointLabel(nullptr),
      m_pMultiplierLabel(nullptr),
      m_pDurLabel(nullptr)
{
}

CVIPStatusPopupCellLayerAbstract::~CVIPStatusPopupCellLayerAbstract()
{
    // Releases the nodes bound in onAssignMember; unbound ones are still null from the
    // constructor.
    QV_RELEASE_MEMBER(m_pNormalBgSprite);
    QV_RELEASE_MEMBER(m_pHighlightBgSprite);
    QV_RELEASE_MEMBER(m_pVIPSprite);
    QV_RELEASE_MEMBER(m_pStatusLabel);
    QV_RELEASE_MEMBER(m_pVIPPointLabel);
    QV_RELEASE_MEMBER(m_pMultiplierLabel);
    QV_RELEASE_MEMBER(m_pDurLabel);
}

void CVIPStatusPopupCellLayerAbstract::OnUpdated(Poco::SharedPtr<storage::CVip> tier, int userTier)
{
    // Without tier data the row stays as it was.
    if (tier.isNull())
        return;
    if (tier->GetVip() == userTier)
    {
        if (m_pHighlightBgSprite)
            m_pHighlightBgSprite->setVisible(!(m_pNormalBgSprite && m_pNormalBgSprite->isVisible()));
        // The list holds the labels by value, and those the layout lacks are skipped.
        for (CLabel* label : {m_pStatusLabel, m_pVIPPointLabel, m_pMultiplierLabel, m_pDurLabel})
            if (label)
                label->setColor(s_ccViplColor);
    }
    else if (m_pNormalBgSprite)
        m_pNormalBgSprite->setVisible(!(m_pHighlightBgSprite && m_pHighlightBgSprite->isVisible()));

    // A tier that needs no points leaves the icon and the points text untouched, so no 0 is
    // written.
    if (tier->GetPoint() > 0)
    {
        if (m_pVIPSprite)
            m_pVIPSprite->setVisible(true);
        // The whole 64-bit value: points pass 2^32.
        if (m_pVIPPointLabel)
            m_pVIPPointLabel->setString(std::to_string(tier->GetPoint()));
    }
    // A gift shorter than one second counts as no bonus and shows m_strText. A longer one is split
    // into time units and written after a plus sign.
    if (m_pDurLabel)
        m_pDurLabel->setString(tier->GetGiftDur() < 1 ? m_strText
                                                      : "+ " + utils::CStringUtil::DurationUnit(
                                                                   utils::CStringUtil::SecToTimeInfo(tier->GetGiftDur())));
    if (m_pStatusLabel)
    {
        // The tier's name comes from the game info manager, looked up by tier number. If the
        // manager is not there yet, the label is emptied, so no old name remains.
        Poco::SharedPtr<manager::CGameInfoManager> info = manager::CCore::GetInstance()->GetGameInfoManager();
        m_pStatusLabel->setString(info.isNull() ? std::string() : info->GetVipNameById(tier->GetVip()));
    }
    if (m_pMultiplierLabel)
    {
        // A stream is used because it drops trailing zeros: 1.5 gives x 1.5, where std::to_string
        // would give 1.500000. Values of 1 or less, such as 0 for an unset multiplier, are shown
        // as x 1.
        std::ostringstream text;
        text << "x ";
        if (tier->GetMulti() > 1.0f)
            text << tier->GetMulti();
        else
            text << 1;
        m_pMultiplierLabel->setString(text.str());
    }
    // The first tier shows its name only.
    if (tier->GetVip() <= 1)
        for (engine::Node* node : std::initializer_list<engine::Node*>{m_pVIPSprite, m_pVIPPointLabel,
                                                                        m_pMultiplierLabel, m_pDurLabel})
            if (node)
                node->setVisible(false);
}

bool CVIPStatusPopupCellLayerAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    // These names belong to the row's own layout nodes and must match them exactly.
    ENGINE_BIND_MEMBER(target, name, node, "NormalBgSprite", engine::Sprite, m_pNormalBgSprite);
    ENGINE_BIND_MEMBER(target, name, node, "HighlightBgSprite", engine::Sprite, m_pHighlightBgSprite);
    ENGINE_BIND_MEMBER(target, name, node, "VIPSprite", engine::Sprite, m_pVIPSprite);
    ENGINE_BIND_MEMBER(target, name, node, "StatusLabel", CLabel, m_pStatusLabel);
    ENGINE_BIND_MEMBER(target, name, node, "VIPPointLabel", CLabel, m_pVIPPointLabel);
    ENGINE_BIND_MEMBER(target, name, node, "MultiplierLabel", CLabel, m_pMultiplierLabel);
    ENGINE_BIND_MEMBER(target, name, node, "DurLabel", CLabel, m_pDurLabel);
    // Names not taken above are reported as unassigned.
    return false;
}

}} // namespace QVTemplate::ui
