/*
 * Makes the device vibrate through the core when the step's turn in the queue comes.
 */
#include "blackjack/ui/animation/event/CBJActionVibrate.h"

#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/ui/base/Autoreleased.h"

namespace blackjack
{
namespace ui
{

CBJActionVibrate* CBJActionVibrate::Create()
{
    return QVTemplate::ui::Autoreleased(new CBJActionVibrate());
}

bool CBJActionVibrate::Run(CBJAnimationQueue* /*queue*/)
{
    // Without a core nothing vibrates, but the step still returns true.
    if (Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetExisting())
        core->Vibrate();
    return true;
}

} // namespace ui
} // namespace blackjack
