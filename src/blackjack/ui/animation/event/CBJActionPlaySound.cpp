/*
 * Plays one sound effect as a queue step: the id is stored at creation and handed to the core when
 * the step runs.
 */
#include "blackjack/ui/animation/event/CBJActionPlaySound.h"

#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/ui/base/Autoreleased.h"

namespace blackjack
{
namespace ui
{

CBJActionPlaySound* CBJActionPlaySound::Create(int soundId)
{
    return QVTemplate::ui::Autoreleased(new CBJActionPlaySound(soundId));
}

bool CBJActionPlaySound::Run(CBJAnimationQueue* /*queue*/)
{
    // Without a core the step stays silent but still returns true.
    if (Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetExisting())
        core->PlaySound(m_iSoundId, false);
    return true;
}

} // namespace ui
} // namespace blackjack
