/*
 * Builds a horizontal bar from a common image. init hands that image to initWithSprite, and a flag
 * tells the nested init call from the outer one.
 */
#include "blackjack/ui/widget/CBJProgressTimer.h"

#include "QVTemplate/ui/base/Autoreleased.h"
#include "app/Config.h"
#include "engine/nodes/Sprite.h"

namespace blackjack
{
namespace ui
{

CBJProgressTimer* CBJProgressTimer::create()
{
    CBJProgressTimer* timer = new CBJProgressTimer();
    return QVTemplate::ui::AutoreleasedIf(timer, timer->init());
}

bool CBJProgressTimer::init()
{
    // The engine's sprite initialisation runs the node's init again: only the node part then.
    if (m_bInitialising)
        return engine::ProgressTimer::init();
    m_bInitialising = true;
    engine::Sprite* bar =
        engine::Sprite::create("media/" + Config::s_strCommonImgFolderName + "/popup/8_profile/lv_bar.png");
    const bool ok = bar && initWithSprite(bar);
    // Cleared on success and failure alike; left set, a later init would run only the node part.
    m_bInitialising = false;
    if (!ok)
        return false;
    // Pinned at the left edge and changing in x only, 25 percent shows the left quarter at full
    // height.
    setMidpoint(engine::Point(0.0f, 0.5f));
    setBarChangeRate(engine::Point(1.0f, 0.0f));
    return true;
}

void CBJProgressTimer::SetEType(EType type)
{
    setType(type == eRadial ? engine::ProgressTimer::Type::Radial : engine::ProgressTimer::Type::Bar);
}

} // namespace ui
} // namespace blackjack
