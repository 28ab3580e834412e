/*
 * Adds a total on the claim button and a banner to the shared bonus popup. MakePopup constructs
 * the object and lets the result of Init decide what is returned; onAssignMember fills the two
 * pointers from named nodes, and the destructor releases them.
 */
#include "blackjack/ui/bonus/CBJMhourBonusPopup.h"

#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "engine/nodes/Layer.h"
#include "engine/ui/MenuItem.h"

#include <string>

namespace blackjack
{
namespace ui
{

QVTemplate::ui::CMhourBonusPopupAbstract*
CBJMhourBonusPopup::MakePopup(Poco::SharedPtr<QVTemplate::storage::CUserMhourBonus> bonus,
                              QVTemplate::storage::CBonusListPtr table)
{
    CBJMhourBonusPopup* popup = new CBJMhourBonusPopup();
    return QVTemplate::ui::AutoreleasedIf(popup, popup->Init(bonus, table));
}

CBJMhourBonusPopup::CBJMhourBonusPopup() : m_pBannerLayer(nullptr), m_pClaimButton(nullptr) {}

CBJMhourBonusPopup::~CBJMhourBonusPopup()
{
    QV_RELEASE_MEMBER(m_pBannerLayer);
    QV_RELEASE_MEMBER(m_pClaimButton);
}

bool CBJMhourBonusPopup::Init(Poco::SharedPtr<QVTemplate::storage::CUserMhourBonus> bonus,
                              QVTemplate::storage::CBonusListPtr table)
{
    // The base must run first, since the text below reads m_iTotal and the pointers must be bound
    // by then. Either pointer may still be null if the layout lacks that node.
    if (!CMhourBonusPopupAbstract::Init(bonus, table))
        return false;
    if (m_pClaimButton)
        m_pClaimButton->SetLabelString("Claim Total " + std::to_string(m_iTotal) + " Chips Now");
    // The banner copies the buy button's visibility once, at this point; a missing button hides it
    // too.
    if (m_pBannerLayer)
        m_pBannerLayer->setVisible(m_pBuyPackageBtn && m_pBuyPackageBtn->isVisible());
    return true;
}

bool CBJMhourBonusPopup::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "BannerLayer", engine::Layer, m_pBannerLayer);
    ENGINE_BIND_MEMBER(target, name, node, "ClaimButton", QVTemplate::ui::CMenuItemImage, m_pClaimButton);
    return CMhourBonusPopupAbstract::onAssignMember(target, name, node);
}

} // namespace ui
} // namespace blackjack
