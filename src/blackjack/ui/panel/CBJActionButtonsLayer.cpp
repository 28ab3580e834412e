/*
 * Connects the four decision buttons of a layout with the panel classes derived from this one.
 * During loading, onAssignMember stores the buttons by name and onResolveMenuItemSelector maps
 * callback names to methods. A button the layout lacks stays null, and EnableButtons allows for
 * that.
 */
#include "blackjack/ui/panel/CBJActionButtonsLayer.h"

#include "blackjack/ui/widget/TBJMenuHandlerTable.h"
#include "engine/layout/MemberAssigner.h"
#include "engine/ui/MenuItemSprite.h"

namespace blackjack
{
namespace ui
{

CBJActionButtonsLayer::CBJActionButtonsLayer(const std::string& name)
    : CBJBaseLayer(name), m_pSplitButton(nullptr), m_pDoubleButton(nullptr), m_pHitButton(nullptr),
      m_pStandButton(nullptr)
{
}

CBJActionButtonsLayer::~CBJActionButtonsLayer()
{
    QV_RELEASE_MEMBER(m_pSplitButton);
    QV_RELEASE_MEMBER(m_pDoubleButton);
    QV_RELEASE_MEMBER(m_pHitButton);
    QV_RELEASE_MEMBER(m_pStandButton);
}

// A button is enabled exactly when its bit is set: mask 12 (4 + 8) turns stand and hit on and
// split and double off, and mask 0 turns all four off.
void CBJActionButtonsLayer::EnableButtons(int mask)
{
    // Built on each call because it copies this panel's current pointers; a static table would
    // keep those of the first call.
    const std::pair<engine::MenuItemSprite*, int> buttons[] = {{m_pSplitButton, EButtonBit_Split},
                                                                {m_pDoubleButton, EButtonBit_Double},
                                                                {m_pHitButton, EButtonBit_Hit},
                                                                {m_pStandButton, EButtonBit_Stand}};
    for (const auto& b : buttons)
        if (b.first)
            b.first->setEnabled((mask & b.second) != 0);
}

bool CBJActionButtonsLayer::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "SplitButton", engine::MenuItemSprite, m_pSplitButton);
    ENGINE_BIND_MEMBER(target, name, node, "DoubleButton", engine::MenuItemSprite, m_pDoubleButton);
    ENGINE_BIND_MEMBER(target, name, node, "HitButton", engine::MenuItemSprite, m_pHitButton);
    ENGINE_BIND_MEMBER(target, name, node, "StandButton", engine::MenuItemSprite, m_pStandButton);
    return CBJBaseLayer::onAssignMember(target, name, node);
}

engine::MenuHandler CBJActionButtonsLayer::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    // The rows point to virtual methods, so a call through them reaches the derived panel's
    // override and one static table serves both panels.
    static const TBJMenuHandlerEntry<CBJActionButtonsLayer> rows[] = {
        {"OnSplitButtonPressed", &CBJActionButtonsLayer::OnSplitButtonPressed},
        {"OnDoubleButtonPressed", &CBJActionButtonsLayer::OnDoubleButtonPressed},
        {"OnHitButtonPressed", &CBJActionButtonsLayer::OnHitButtonPressed},
        {"OnStandButtonPressed", &CBJActionButtonsLayer::OnStandButtonPressed},
    };
    return ResolveMenuHandlerOr<CBJBaseLayer>(this, target, name, rows);
}

} // namespace ui
} // namespace blackjack
