#include "blackjack/ui/animation/event/CBJActionVibrate.h"

#include "QVTemplate/manager/CCore.h"

namespace blackjack
{
namespace ui
{

CBJActionVibrate* CBJActionVibrate::Create()
{
    auto* step = new CBJActionVibrate();
    step->autorelease();
    return step;
}

bool CBJActionVibrate::Run(CBJAnimationQueue* /*queue*/)
{
    if (Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetExisting())
        core->Vibrate();
    return true;
}

} // namespace ui
} // namespace blackjack
