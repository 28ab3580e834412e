/*
 * Keeps one player, the widgets that show that player and a check state together in a single row.
 * The holder of the row sets a listener, hears of touches through it, and sets the check mark in
 * return.
 */
#pragma once
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/storage/model/game/CPlayer.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"

#include <string>

namespace engine { class Sprite; }

namespace QVTemplate { namespace ui {

class CLabel;
class CProfilePicSprite;

// One friend in the invite-to-table list: picture, name, level, chips, gold and a check box.
// A touch goes to the listener with the row as sender.
class CInviteFriendToJoinGameCellLayerAbstract : public CBaseLayer, public controller::IStandardViewEvent
{
public:
    static std::string s_strCCBPath;

    // Stores the player only; the widgets stay null until Init has loaded the layout.
    explicit CInviteFriendToJoinGameCellLayerAbstract(const storage::CPlayer& player);
    ~CInviteFriendToJoinGameCellLayerAbstract() override;

    // Null when it cannot be built.
    static CInviteFriendToJoinGameCellLayerAbstract* MakeLayer(const storage::CPlayer& player);

    bool Init() override;
    // The listener must outlive the row or be set back to null, which turns the forwarding off.
    virtual void SetStardardViewEventListener(controller::IStandardViewEvent* listener) { m_pListener = listener; }
    virtual bool GetCheckBoxStatus() const { return m_bChecked; }
    // Returns a copy, so changing the result does not alter the row.
    virtual storage::CPlayer GetPlayer() const { return m_player; }
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;
    void SetCheckBoxStatus(bool checked);
    void SetTagToCheckBoxSprite(long long tag);

    engine::Sprite* GetCheckSprite() const { return m_pCheckSprite; }
    engine::Sprite* GetUnCheckSprite() const { return m_pUnCheckSprite; }
    CLabel* GetNameLabel() const { return m_pPlayerNameLabel; }

    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

protected:
    // The row's own copy, independent of the object passed to the constructor.
    storage::CPlayer m_player;
    controller::IStandardViewEvent* m_pListener; // not owned
    // Written only by SetCheckBoxStatus after construction, which keeps it in step with the two
    // sprites.
    bool m_bChecked;
    // This and the widgets below are set by onAssignMember and released in the destructor.
    CProfilePicSprite* m_pProfilePicSprite;
    engine::Sprite* m_pUnCheckSprite;
    engine::Sprite* m_pCheckSprite;
    CLabel* m_pPlayerNameLabel;
    CLabel* m_pLevelCountLabel;
    CLabel* m_pChipsCountLabel;
    CLabel* m_pGoldCountLabel;
};

}} // namespace QVTemplate::ui
