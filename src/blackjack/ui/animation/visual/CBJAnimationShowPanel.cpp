/*
 * Slides a panel between its resting place at the origin and a point below it. The constructor
 * sets the starting position and Run supplies only the move to the other end, so merely creating
 * the object already moves the panel.
 */
#include "blackjack/ui/animation/visual/CBJAnimationShowPanel.h"

#include "QVTemplate/ui/base/Autoreleased.h"
#include "blackjack/ui/widget/CBJBaseLayer.h"
#include "engine/actions/motion/MoveTo.h"

namespace blackjack
{
namespace ui
{

const float CBJAnimationShowPanel::kHiddenY = -200.0f;

CBJAnimationShowPanel::CBJAnimationShowPanel(CBJBaseLayer* panel, bool show) : m_spPanel(panel), m_bShow(show)
{
    SetDuration(0.3f);
    if (!panel)
        return;
    if (show)
    {
        panel->setPosition(engine::Point(0, kHiddenY));
        panel->setVisible(true);
    }
    else
    {
        // Hiding starts from the full resting position, whatever an earlier slide left behind;
        // visibility is not touched.
        panel->setPosition(engine::Point(0, 0));
    }
}

CBJAnimationShowPanel* CBJAnimationShowPanel::Create(CBJBaseLayer* panel, bool show)
{
    return QVTemplate::ui::Autoreleased(new CBJAnimationShowPanel(panel, show));
}

bool CBJAnimationShowPanel::Run(CBJAnimationQueue* queue)
{
    if (!m_spPanel)
        return false;
    // A panel slid out stays visible below the screen.
    const engine::Point target(0, m_bShow ? 0.0f : kHiddenY);
    return RunAnimation(queue, m_spPanel.Get(), engine::MoveTo::create(GetDuration(), target));
}

} // namespace ui
} // namespace blackjack
