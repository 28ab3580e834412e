/*
 * Shows one promotion's texts and counts down to its end. The owner sets itself as handler and
 * then calls OnUpdated, which fills the labels and starts the timer label. When the time has run
 * out, TimeIsUp passes the news to the owner, which decides whether the banner stays visible.
 */
#include "QVTemplate/ui/store/CDynamicPromoteBannerLayerAbstract.h"

#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/timer/CTimerLabel.h"
#include "QVTemplate/ui/store/IPromoteTimerHandler.h"
#include "QVTemplate/utils/CWallClock.h"
#include "engine/nodes/Sprite.h"

namespace QVTemplate { namespace ui {

CDynamicPromoteBannerLayerAbstract::CDynamicPromoteBannerLayerAbstract()
    : m_pBgSprite(nullptr), m_pTitleLabel(nullptr), m_pSubtitleLabel(nullptr), m_pDescLabel(nullptr),
      m_pTimerLabel(nullptr), m_pPromoTimerHandler(nullptr)
{
}

CDynamicPromoteBannerLayerAbstract::~CDynamicPromoteBannerLayerAbstract()
{
    QV_RELEASE_MEMBER(m_pBgSprite);
    QV_RELEASE_MEMBER(m_pTitleLabel);
    QV_RELEASE_MEMBER(m_pSubtitleLabel);
    QV_RELEASE_MEMBER(m_pDescLabel);
    QV_RELEASE_MEMBER(m_pTimerLabel);
}

bool CDynamicPromoteBannerLayerAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "BgSprite", engine::Sprite, m_pBgSprite);
    ENGINE_BIND_MEMBER(target, name, node, "TitleLabel", CLabel, m_pTitleLabel);
    ENGINE_BIND_MEMBER(target, name, node, "SubtitleLabel", CLabel, m_pSubtitleLabel);
    ENGINE_BIND_MEMBER(target, name, node, "DescLabel", CLabel, m_pDescLabel);
    ENGINE_BIND_MEMBER(target, name, node, "TimerLabel", CTimerLabel, m_pTimerLabel);
    // Names of the owner's file are the owner's.
    return false;
}

void CDynamicPromoteBannerLayerAbstract::OnUpdated(Poco::SharedPtr<storage::CPromoInfo> promotion)
{
    // A null promotion leaves the old texts and a running countdown as they are.
    if (promotion.isNull())
        return;
    // The same shifted clock as in the tab's IsOnSalePromo, so both agree on when the promotion
    // ends.
    const long long now =
        utils::CWallClock::Now() + manager::CCore::GetInstance()->GetAppsManager()->GetClientTsDelay();
    long long remaining = static_cast<long long>(promotion->GetEndTs()) - now;
    // A promotion that ended 30 s ago gives -30 and is shown as 0.
    if (remaining < 1)
        remaining = 0;
    if (m_pTitleLabel)
        m_pTitleLabel->setString(promotion->GetTitle());
    if (m_pSubtitleLabel)
        m_pSubtitleLabel->setString(promotion->GetSubtitle());
    if (m_pDescLabel)
        m_pDescLabel->setString(promotion->GetContent());
    if (m_pTimerLabel)
    {
        // A float holds whole seconds exactly up to 16777216, about 194 days; beyond that the
        // start value may be rounded.
        m_pTimerLabel->StartTimer(static_cast<float>(remaining));
        m_pTimerLabel->SetTimerHandler(this);
    }
}

// Only the pointer is kept, so the handler must outlive the countdown or be replaced by null,
// which silences TimeIsUp.
void CDynamicPromoteBannerLayerAbstract::SetPromoTimerHandler(IPromoteTimerHandler* handler)
{
    m_pPromoTimerHandler = handler;
}

void CDynamicPromoteBannerLayerAbstract::TimeIsUp()
{
    if (m_pPromoTimerHandler)
        m_pPromoTimerHandler->PromoTimeIsUp();
}

}} // namespace QVTemplate::ui
