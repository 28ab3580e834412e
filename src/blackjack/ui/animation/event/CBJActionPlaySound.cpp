#include "blackjack/ui/animation/event/CBJActionPlaySound.h"

#include "QVTemplate/manager/CCore.h"

namespace blackjack
{
namespace ui
{

CBJActionPlaySound* CBJActionPlaySound::Create(int soundId)
{
    auto* step = new CBJActionPlaySound(soundId);
    step->autorelease();
    return step;
}

bool CBJActionPlaySound::Run(CBJAnimationQueue* /*queue*/)
{
    if (Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetExisting())
        core->PlaySound(m_iSoundId, false);
    return true;
}

} // namespace ui
} // namespace blackjack
