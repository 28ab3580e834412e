/*
 * Runs a once-a-second countdown on a menu button. ShowCountDown stores the count, builds the
 * badge and schedules UpdateCountLabel, which shows the number before lowering it. When the count
 * falls below 0, the button activates itself if it is enabled and sits under a popup layer.
 * Leaving the stage stops the ticking.
 */
#include "blackjack/ui/widget/CBJCountDownButton.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"
#include "app/Config.h"
#include "blackjack/ui/label/CBJDefaultFontLabel.h"
#include "engine/nodes/Sprite.h"

#include <string>

namespace blackjack
{
namespace ui
{

CBJCountDownButton* CBJCountDownButton::create()
{
    CBJCountDownButton* button = new CBJCountDownButton();
    return QVTemplate::ui::AutoreleasedIf(button, button->init());
}

void CBJCountDownButton::SetTimeout(const int& seconds)
{
    m_iSecondsLeft = seconds;
}

void CBJCountDownButton::ShowCountDown(int seconds)
{
    m_iSecondsLeft = seconds;
    // Zero or less is stored but starts nothing; the guard also keeps seconds - 1 from wrapping in
    // the unsigned cast below.
    if (seconds <= 0)
        return;
    const engine::Size size = getContentSize();
    m_pBadge =
        engine::Sprite::create("media/" + Config::s_strCommonImgFolderName + "/popup/common/num_taq.png");
    if (m_pBadge)
    {
        m_pBadge->setPosition((size.width - 15) + (size.width + 30), size.height - 15);
        addChild(m_pBadge);
        m_pCountLabel = CBJDefaultFontLabel::create();
        if (m_pCountLabel)
        {
            m_pCountLabel->setFontSize(20);
            const engine::Size badge = m_pBadge->getContentSize();
            m_pCountLabel->setPosition(badge.width * 0.5f, badge.height * 0.5f + 5);
            m_pBadge->addChild(m_pCountLabel);
        }
    }
    // Shows the first number at once instead of after a second: from 3, this call shows 3 and the
    // ticks go on from 2.
    UpdateCountLabel(0.0f);
    schedule(&CBJCountDownButton::UpdateCountLabel, 1.0f, static_cast<unsigned>(seconds - 1), 0.0f);
}

void CBJCountDownButton::UpdateCountLabel(float /*elapsed*/)
{
    if (m_pCountLabel)
    {
        m_pCountLabel->setString(std::to_string(m_iSecondsLeft));
        --m_iSecondsLeft;
    }
    // Showing 0 leaves the count at -1, so the press comes in the same call that displays 0.
    if (m_iSecondsLeft < 0)
    {
        QV_LOG_INFO("CBJCountDownButton: Time is up");
        if (GetPopupLayer(this) && isEnabled())
            activate();
    }
}

void CBJCountDownButton::onEnter()
{
    QVTemplate::ui::CMenuItemImage::onEnter();
}

void CBJCountDownButton::onExit()
{
    unschedule(&CBJCountDownButton::UpdateCountLabel);
    QVTemplate::ui::CMenuItemImage::onExit();
}

QVTemplate::ui::CPopupLayer* CBJCountDownButton::GetPopupLayer(engine::Node* node)
{
    for (engine::Node* n = node ? node->getParent() : nullptr; n; n = n->getParent())
        if (auto* popup = dynamic_cast<QVTemplate::ui::CPopupLayer*>(n))
            return popup;
    return nullptr;
}

} // namespace ui
} // namespace blackjack
