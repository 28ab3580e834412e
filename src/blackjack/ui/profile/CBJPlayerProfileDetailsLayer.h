#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/profile/CPlayerProfileDetailsLayerAbstract.h"
#include "engine/layout/LayerLoader.h"

namespace engine { class ControlButton; class Label; }

namespace blackjack
{
namespace ui
{
class CBJProgressTimer;

// The details tab with the game's VIP label, the close button of the name editing and the
// experience shown on the game's progress timer.
class CBJPlayerProfileDetailsLayer
    : public QVTemplate::ui::CPlayerProfileDetailsLayerAbstract,
      public QVTemplate::ui::TNodeBindable<CBJPlayerProfileDetailsLayer, engine::LayerLoader>
{
public:
    // The tab always shows where another player plays: "show playing" is taken as true.
    static QVTemplate::ui::CPlayerProfileDetailsLayerAbstract*
    MakeLayerWithData(QVTemplate::storage::CPlayerPtr player, bool liked, EFriendStatus status,
                      QVTemplate::ui::IProfilePopupControlHandler* handler, bool showPlaying);

    CBJPlayerProfileDetailsLayer();
    ~CBJPlayerProfileDetailsLayer() override;

    using CPlayerProfileDetailsLayerAbstract::InitWithData;
    bool InitWithData(QVTemplate::storage::CPlayerPtr player, bool liked, EFriendStatus status,
                      QVTemplate::ui::IProfilePopupControlHandler* handler, bool showPlaying) override;
    void UpdateStat(QVTemplate::storage::CGeneralStat general,
                    Poco::SharedPtr<QVTemplate::storage::CGameUserStat> stat) override;
    void OnEditPlayerNamePressed(engine::Object* sender) override;
    void OnSavePlayerNamePressed(engine::Object* sender) override;
    void editBoxEditingDidEnd(engine::EditBox* editBox) override;
    // The buy-in alone, abbreviated.
    std::string GetFormattedDesc(const long long& buyIn) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    // The name's edit box over the name label, placed for the device's screen.
    void ShowPlayerNameEditBox();
    // The edit box's offset on a device of that model.
    static engine::Point EditBoxOffset(const std::string& deviceModel);

    // Experience within the level in percent: exp·100 over the level's exp, 0..100, 0 without one.
    static float ExperiencePercentage(long long exp, long long levelExp);

    static const int kNameMaxLength = 13;

    engine::Label* GetVIPLabel() const { return m_pVIPLabel; }
    engine::ControlButton* GetBJCloseBtn() const { return m_pBJCloseBtn; }
    CBJProgressTimer* GetExpProgressTimer() const { return m_pExpProgressTimer; }

private:
    // Another player's look: the like button and the table the player sits at.
    void ShowLikeAndPlaying(QVTemplate::storage::CPlayerPtr player, bool liked,
                            QVTemplate::ui::IProfilePopupControlHandler* handler);

    engine::Label* m_pVIPLabel;
    engine::ControlButton* m_pBJCloseBtn;
    CBJProgressTimer* m_pExpProgressTimer;
};

} // namespace ui
} // namespace blackjack
