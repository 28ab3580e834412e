#pragma once
#include "QVTemplate/ui/lobby/CRoomCellLayerAbstract.h"

namespace blackjack
{
namespace ui
{

// A blackjack room in the lobby's list or the play-with-friends popup: its pictures by room id
// and its minimum bet.
class CBJRoomCellLayer : public QVTemplate::ui::CRoomCellLayerAbstract
{
public:
    static constexpr int kPictureBase = 151000;
    static constexpr int kPicturesPerSet = 20;

    static QVTemplate::ui::CRoomCellLayerAbstract* MakeLayer(Poco::AutoPtr<QVTemplate::storage::CGameRoom> room,
                                                             EType type);

    CBJRoomCellLayer();
    ~CBJRoomCellLayer() override;

    void RefreshRoomCell() override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    QVTemplate::ui::CLabel* GetDesc1Label() const { return m_pDesc1Label; }
    engine::Sprite* GetRoomImageSprite() const { return m_pRoomImageSprite; }
    engine::Sprite* GetRoomNameSprite() const { return m_pRoomNameSprite; }

private:
    QVTemplate::ui::CLabel* m_pDesc1LabelSelected;
    QVTemplate::ui::CLabel* m_pDesc1TitleLabeSelectedl;
};

} // namespace ui
} // namespace blackjack
