#pragma once
#include "QVTemplate/ui/minigame/CMiniGamePopupAbstract.h"

namespace QVTemplate { namespace ui {

// The views played by one tap on a zone over the game (the wheel, the scratch card): the zone
// bound as "MiniGameTouchZone" (tag 101 in the layout) sends its taps to OnButtonPressed, and the
// reward container holds a highlight for each entry (tag 3001 + i).
class CMiniGameTouchZonePopup : public CMiniGamePopupAbstract
{
public:
    static constexpr int kHighlightTagBase = 3001;

    CMiniGameTouchZonePopup();
    ~CMiniGameTouchZonePopup() override;

    using CMiniGamePopupAbstract::Init;
    bool Init(storage::CUserPtr user, Poco::SharedPtr<storage::CMiniGame> miniGame) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    CHitZone* GetTouchZone() const { return m_pMiniGameTouchZone; }

protected:
    // The highlights of entries 0 to count - 1 hidden, where present.
    void HideHighlights(int count);

    CHitZone* m_pMiniGameTouchZone;
};

}} // namespace QVTemplate::ui
