#pragma once
#include "QVTemplate/task/ITaskHandler.h"
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "app/IAppEventListener.h"
#include "blackjack/storage/CBJPlayer.h"
#include "blackjack/ui/widget/CBJBaseLayer.h"
#include "engine/layout/LayerLoader.h"

#include <Poco/SharedPtr.h>

#include <string>

namespace engine
{
class Label;
class Layer;
class MenuItem;
class Node;
class ProgressTimer;
class Sprite;
} // namespace engine
namespace QVTemplate
{
namespace manager
{
class CMessageManager;
}
namespace ui
{
class CHitZone;
}
} // namespace QVTemplate

namespace blackjack
{
namespace ui
{

class CBJProfilePicSprite;

// One seat of the table: the player's picture, short name and chips, the turn highlight, the
// own-seat mark, the radial turn timer, and the invite button of an empty seat. Its children
// come with the table's layout file.
class CBJPlayerLayer : public CBJBaseLayer,
                       public QVTemplate::ui::TNodeBindable<CBJPlayerLayer, engine::LayerLoader>,
                       public IAppEventListener,
                       public QVTemplate::task::ITaskHandler
{
public:
    typedef Poco::SharedPtr<storage::CBJPlayer> PlayerPtr;

    // The background's deferred emptying of the turn timer.
    static const int kStopTimerOperation = 3015;
    static const char* const kActiveBackground;
    static const char* const kInactiveBackground;
    static const char* const kTimerImage;

    CBJPlayerLayer();
    ~CBJPlayerLayer() override;

    virtual bool init() override;
    virtual void OnInviteButtonPressed(engine::Object* sender, unsigned int event);
    // Stores the player without redrawing.
    virtual void SetPlayer(const PlayerPtr& player);
    void OnAppWillEnterForeground() override;
    void OnAppDidEnterBackground() override;
    void OnTaskCompleted(int result, int operation, QVTemplate::task::CAbstractTaskPtr task) override;

    void onEnter() override;
    void onExit() override;
    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    // A player, or for none or one who has left an empty seat.
    void RefreshPlayerInfo(const PlayerPtr& player);
    void Reset();
    void SetActive(bool active);
    void SetShowCurrentPlayerBG(bool show);
    // Runs the ring from full to empty over the seconds, an earlier run stopped first.
    void StartProgressTimer(float seconds);
    void StopProgressTimer();
    void UpdatePlayerIcon();
    // Names of more than seven code points become the first three, "..." and the last three.
    static std::string FormatName(const std::string& name);
    void OnProfileTapped(engine::Object* sender, unsigned int event);
    void ProgressTimerEnds();

    // Read-only views for the table's tests and tools.
    const PlayerPtr& GetPlayer() const { return m_spPlayer; }
    bool GetActive() const { return m_bActive; }
    engine::ProgressTimer* GetTimer() const { return m_pTimer; }
    engine::Sprite* GetBackground() const { return m_pPlayerBgSprite; }
    engine::Sprite* GetOwnSeatBackground() const { return m_pPlayerBgSpriteStart; }
    CBJProfilePicSprite* GetProfilePic() const { return m_pProfilePicSprite; }
    engine::MenuItem* GetInviteButton() const { return m_pInviteButton; }
    engine::Label* GetBalanceLabel() const { return m_pPlayerBalanceLabel; }
    engine::Label* GetNameLabel() const { return m_pPlayerNameLabel; }
    QVTemplate::ui::CHitZone* GetProfileHitZone() const { return m_pProfileHitZone; }

    static std::string DefaultPicture();

private:
    bool m_bInitialised;
    bool m_bActive;
    PlayerPtr m_spPlayer;
    engine::Node* m_pPlayerIconNode;
    engine::Sprite* m_pPlayerBgSprite;
    engine::Sprite* m_pPlayerBgSpriteStart;
    CBJProfilePicSprite* m_pProfilePicSprite;
    engine::ProgressTimer* m_pTimer; // a child of the icon node
    engine::MenuItem* m_pInviteButton;
    engine::Label* m_pPlayerBalanceLabel;
    engine::Label* m_pPlayerNameLabel;
    QVTemplate::ui::CHitZone* m_pProfileHitZone;
    engine::Layer* m_pProgressBarLayer;
    // The registry the layer joined, left again in the destructor.
    Poco::SharedPtr<QVTemplate::manager::CMessageManager> m_spMessages;
};

} // namespace ui
} // namespace blackjack
