#include "QVTemplate/ui/popup/CDailyBonusPopupAbstract.h"

#include <cstring>

#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/ui/popup/MenuTagHandler.h"

namespace QVTemplate { namespace ui {

std::string CDailyBonusPopupAbstract::s_strCCBPath = "ccb/DailyBonusPopup.ccbi";

CDailyBonusPopupAbstract* CDailyBonusPopupAbstract::MakePopup(Poco::SharedPtr<storage::CUserBonus> userBonus,
                                                              CBonusListPtr bonusList)
{
    auto* popup = new CDailyBonusPopupAbstract();
    if (!popup->Init(userBonus, bonusList))
    {
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

CDailyBonusPopupAbstract::CDailyBonusPopupAbstract() : m_pListener(nullptr) {}

CDailyBonusPopupAbstract::~CDailyBonusPopupAbstract() {}

bool CDailyBonusPopupAbstract::Init(Poco::SharedPtr<storage::CUserBonus> userBonus, CBonusListPtr bonusList)
{
    m_spUserBonus = userBonus;
    m_spBonusList = bonusList;
    return CPopupLayer::Init() && AddCCBNode(s_strCCBPath);
}

void CDailyBonusPopupAbstract::SetStardardViewEventListener(controller::IStandardViewEvent* listener)
{
    m_pListener = listener;
}

void CDailyBonusPopupAbstract::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    if (m_pListener)
        m_pListener->OnButtonPressed(sender, tag);
}

engine::MenuHandler CDailyBonusPopupAbstract::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    if (target == this && std::strcmp(name, "OnButtonPressed") == 0)
        return MenuTagHandler(this, &CDailyBonusPopupAbstract::OnButtonPressed);
    return CPopupLayer::onResolveMenuItemSelector(target, name);
}

}} // namespace QVTemplate::ui
