/*
 * Shows the daily bonus plan by loading the popup's layout and putting a cell into each day's
 * placeholder. Init walks the bonus list and asks for cells through a replaceable function
 * pointer, whose default builds the standard cell. Presses take a separate path: the layout's
 * "OnButtonPressed" name is resolved to the method here, which hands the sender and tag to the
 * listener.
 */
#include "QVTemplate/ui/popup/CDailyBonusPopupAbstract.h"

#include <cstring>

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/popup/CDailyBonusCellLayerAbstract.h"
#include "engine/nodes/Layer.h"
#include "QVTemplate/ui/popup/MenuTagHandler.h"

namespace QVTemplate { namespace ui {

std::string CDailyBonusPopupAbstract::s_strCCBPath = "ccb/DailyBonusPopup.ccbi";
// The ui:: prefix is needed: inside the class's scope the plain name would find the member
// function, which itself calls through this pointer.
CDailyBonusPopupAbstract::FpCreateDailyBonusCellLayer CDailyBonusPopupAbstract::s_fpCreateDailyBonusCellLayer =
    &ui::CreateDailyBonusCellLayer;

CBaseLayer* CreateDailyBonusCellLayer(Poco::SharedPtr<storage::CBonus> bonus, int dayIndex,
                                      Poco::SharedPtr<storage::CUserBonus> userBonus)
{
    // Without a user bonus the run counts as 0 days, so no cell is ticked or marked as today.
    return CDailyBonusCellLayerAbstract::MakeLayer(bonus, dayIndex, userBonus.isNull() ? 0 : userBonus->GetConDay());
}

CDailyBonusPopupAbstract* CDailyBonusPopupAbstract::MakePopup(Poco::SharedPtr<storage::CUserBonus> userBonus,
                                                              CBonusListPtr bonusList)
{
    auto* popup = new CDailyBonusPopupAbstract();
    return AutoreleasedIf(popup, popup->Init(userBonus, bonusList));
}

CDailyBonusPopupAbstract::CDailyBonusPopupAbstract() : m_pListener(nullptr), m_pAllBonusLayer(nullptr) {}

CDailyBonusPopupAbstract::~CDailyBonusPopupAbstract() { QV_RELEASE_MEMBER(m_pAllBonusLayer); }

bool CDailyBonusPopupAbstract::Init(Poco::SharedPtr<storage::CUserBonus> userBonus, CBonusListPtr bonusList)
{
    m_spUserBonus = userBonus;
    m_spBonusList = bonusList;
    if (!CPopupLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    QV_LOG_DEBUG("spUserBonus: %d", userBonus.isNull() ? 0 : userBonus->GetConDay());
    QV_LOG_DEBUG("spBonusList->size(): %d", bonusList.isNull() ? 0 : static_cast<int>(bonusList->size()));
    // A missing list is not a failure: the popup opens with its placeholders empty.
    if (bonusList.isNull())
        return true;
    // Entries past the eighth are ignored, as kMaxDays matches the highest placeholder tag.
    for (size_t i = 0; i < bonusList->size() && i < static_cast<size_t>(kMaxDays); ++i)
    {
        // List index 0 is day 1; the same number picks the placeholder by tag and is passed to the
        // cell as its day.
        const int day = static_cast<int>(i) + 1;
        // A day without its placeholder, or whose cell cannot be built, stays empty.
        engine::Node* holder = m_pAllBonusLayer ? m_pAllBonusLayer->getChildByTag(day) : nullptr;
        if (!holder)
            continue;
        // This is the member function, so a replaced pointer takes effect here.
        if (CBaseLayer* cell = CreateDailyBonusCellLayer((*bonusList)[i], day, userBonus))
            holder->addChild(cell);
    }
    return true;
}

CBaseLayer* CDailyBonusPopupAbstract::CreateDailyBonusCellLayer(Poco::SharedPtr<storage::CBonus> bonus, int dayIndex,
                                                                Poco::SharedPtr<storage::CUserBonus> userBonus)
{
    // A pointer set to null gives no cells, which Init accepts.
    return s_fpCreateDailyBonusCellLayer ? s_fpCreateDailyBonusCellLayer(bonus, dayIndex, userBonus) : nullptr;
}

bool CDailyBonusPopupAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "AllBonusLayer", engine::Layer, m_pAllBonusLayer);
    return CPopupLayer::onAssignMember(target, name, node);
}

void CDailyBonusPopupAbstract::SetStardardViewEventListener(controller::IStandardViewEvent* listener)
{
    // Only the address is kept, so the listener must outlive the popup or be replaced with null
    // first.
    m_pListener = listener;
}

void CDailyBonusPopupAbstract::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    QV_LOG_DEBUG("Begin");
    if (m_pListener)
        m_pListener->OnButtonPressed(sender, tag);
    QV_LOG_DEBUG("End");
}

engine::MenuHandler CDailyBonusPopupAbstract::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    // Both the target and the name must match; other requests go to the base popup.
    if (target == this && std::strcmp(name, "OnButtonPressed") == 0)
        return MenuTagHandler(this, &CDailyBonusPopupAbstract::OnButtonPressed);
    return CPopupLayer::onResolveMenuItemSelector(target, name);
}

}} // namespace QVTemplate::ui
