/*
 * Flips between two sprites with a single action run on the back, whose second half is redirected
 * to the face. Run plays the turn sound if the core exists, then needs both sprites.
 */
#include "blackjack/ui/animation/visual/CBJAnimationFlip.h"

#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "blackjack/ui/animation/visual/CBJSpriteAnimationFactory.h"
#include "engine/actions/FiniteTimeAction.h"
#include "engine/nodes/Sprite.h"

namespace blackjack
{
namespace ui
{

CBJAnimationFlip::CBJAnimationFlip(engine::Sprite* faceDown, engine::Sprite* face)
    : m_spFaceDown(faceDown), m_spFace(face)
{
    // Each half of the flip gets 0.4 s.
    SetDuration(0.8f);
}

CBJAnimationFlip* CBJAnimationFlip::Create(engine::Sprite* faceDown, engine::Sprite* face)
{
    return QVTemplate::ui::Autoreleased(new CBJAnimationFlip(faceDown, face));
}

bool CBJAnimationFlip::Run(CBJAnimationQueue* queue)
{
    Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetExisting();
    if (!core.isNull())
        core->PlaySound(kTurnSound, false);
    // The factory accepts a null face but would then only fold the back away, so both sprites are
    // required here.
    if (!m_spFaceDown || !m_spFace)
        return false;
    return RunAnimation(queue, m_spFaceDown.Get(),
                        CBJSpriteAnimationFactory::CreateFlipCardAnimation(GetDuration(), m_spFace.Get()));
}

} // namespace ui
} // namespace blackjack
