/*
 * Animates a bet as one group: the chip layer moves while up to two sprites fade in. Run pairs
 * each node with its action, plays the bet sound and returns what RunAnimation gives.
 */
#include "blackjack/ui/animation/visual/CBJAnimationBet.h"

#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "blackjack/ui/animation/visual/CBJSpriteAnimationFactory.h"
#include "blackjack/ui/layer/CBJChipLayer.h"
#include "engine/actions/FiniteTimeAction.h"
#include "engine/actions/motion/FadeIn.h"
#include "engine/base/Array.h"
#include "engine/nodes/Sprite.h"

namespace blackjack
{
namespace ui
{

CBJAnimationBet::CBJAnimationBet(CBJChipLayer* chips, const engine::Point& offset, engine::Sprite* first,
                                 engine::Sprite* second)
    : m_spChips(chips), m_offset(offset)
{
    // Null sprites are dropped here, so Run can use each entry without a test.
    for (engine::Sprite* sprite : {first, second})
        if (sprite)
            m_vSprites.emplace_back(sprite);
    // One duration serves both the movement and the fades, so they end together.
    SetDuration(0.5f);
}

CBJAnimationBet* CBJAnimationBet::Create(CBJChipLayer* chips, const engine::Point& offset, engine::Sprite* first,
                                         engine::Sprite* second)
{
    return QVTemplate::ui::Autoreleased(new CBJAnimationBet(chips, offset, first, second));
}

bool CBJAnimationBet::Run(CBJAnimationQueue* queue)
{
    const float d = GetDuration();
    // The two arrays are filled in step: a node and its action share the same index, so an
    // addition to one needs its match in the other.
    engine::Array* nodes = engine::Array::create();
    engine::Array* actions = engine::Array::create();
    if (m_spChips)
    {
        nodes->addObject(m_spChips.Get());
        actions->addObject(CBJSpriteAnimationFactory::CreateChipBetAnimation(d, m_offset));
    }
    for (const auto& sprite : m_vSprites)
    {
        // A sprite hidden until now has to be made visible for its fade to be seen.
        sprite->setVisible(true);
        nodes->addObject(sprite.Get());
        actions->addObject(engine::FadeIn::create(d));
    }
    Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetExisting();
    if (!core.isNull())
        core->PlaySound(kPutBetSound, false);
    return RunAnimation(queue, nodes, actions);
}

} // namespace ui
} // namespace blackjack
