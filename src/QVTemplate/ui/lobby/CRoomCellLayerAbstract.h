#pragma once
#include <string>

#include "QVTemplate/storage/model/game/CGameRoom.h"
#include "QVTemplate/ui/base/list/CTableCellLayer.h"

namespace engine { class Sprite; }
namespace QVTemplate { namespace controller { class IStandardViewEvent; } }

namespace QVTemplate { namespace ui {

class CLabel;

// One room's tile: its picture and name picture by room id, two values with their captions and
// the pressed look of a list cell. Type 1 is the lobby's cell, type 2 the play-with-friends
// popup's. Releasing the press inside reports the cell itself to the listener.
class CRoomCellLayerAbstract : public CTableCellLayer
{
public:
    enum EType
    {
        eTYPE_LOBBY = 1,
        eTYPE_POPUP = 2,
    };

    // Null when the cell cannot be built.
    static CRoomCellLayerAbstract* MakeLayer(Poco::AutoPtr<storage::CGameRoom> room, EType type);

    CRoomCellLayerAbstract();
    ~CRoomCellLayerAbstract() override;

    using CTableCellLayer::Init;
    virtual bool Init(Poco::AutoPtr<storage::CGameRoom> room, EType type);
    virtual void SetStardardViewEventListener(controller::IStandardViewEvent* listener) { m_pListener = listener; }
    // A new counted reference to the cell's room (null when none).
    virtual storage::CGameRoomPtr GetGameRoom() const { return m_spRoom; }
    virtual storage::CGameRoomPtr GetGameRoom() { return m_spRoom; }
    virtual void RefreshRoomCell();
    // The cell button's control events.
    virtual void OnButtonPressed(engine::Object* sender, unsigned int events);

    EType GetType() const { return m_eType; }
    controller::IStandardViewEvent* GetStardardViewEventListener() const { return m_pListener; }

    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

protected:
    EType m_eType;
    storage::CGameRoomPtr m_spRoom;
    std::string m_strPopupCCBPath;
    std::string m_strLobbyCCBPath;
    engine::Sprite* m_pRoomImageSprite;
    engine::Sprite* m_pRoomNameSprite;
    CLabel* m_pDesc1Label;
    CLabel* m_pDesc2Label;
    CLabel* m_pDesc1TitleLabel;
    CLabel* m_pDesc2TitleLabel;
    controller::IStandardViewEvent* m_pListener; // not owned
};

}} // namespace QVTemplate::ui
