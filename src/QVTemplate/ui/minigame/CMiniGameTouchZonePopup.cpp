/*
 * Lets a mini-game view be played by tapping one zone: onAssignMember catches the zone as the
 * layout is bound, and Init forwards its taps once the base has succeeded.
 */
#include "QVTemplate/ui/minigame/CMiniGameTouchZonePopup.h"

#include "QVTemplate/ui/base/menu/CHitZone.h"

namespace QVTemplate { namespace ui {

CMiniGameTouchZonePopup::CMiniGameTouchZonePopup() : m_pMiniGameTouchZone(nullptr) {}

CMiniGameTouchZonePopup::~CMiniGameTouchZonePopup() { QV_RELEASE_MEMBER(m_pMiniGameTouchZone); }

bool CMiniGameTouchZonePopup::Init(storage::CUserPtr user, Poco::SharedPtr<storage::CMiniGame> miniGame)
{
    if (!CMiniGamePopupAbstract::Init(user, miniGame))
        return false;
    ForwardTaps(m_pMiniGameTouchZone);
    return true;
}

void CMiniGameTouchZonePopup::HideHighlights(int count)
{
    // Entry i has tag 3001 + i, so a count of 3 covers 3001 to 3003, and a count of zero or less
    // does nothing.
    for (int i = 0; i < count; ++i)
        if (engine::Node* light = RewardNode(kHighlightTagBase + i))
            light->setVisible(false);
}

bool CMiniGameTouchZonePopup::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "MiniGameTouchZone", CHitZone, m_pMiniGameTouchZone);
    return CMiniGamePopupAbstract::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
