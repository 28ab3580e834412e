#pragma once
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/storage/model/game/CChatMessageInfo.h"
#include "blackjack/ui/widget/CBJBaseLayer.h"

#include <Poco/SharedPtr.h>

#include <string>

namespace engine
{
class Layer;
class Menu;
class MenuItem;
} // namespace engine
namespace QVTemplate
{
namespace ui
{
class CLabel;
}
} // namespace QVTemplate

namespace blackjack
{
namespace ui
{

// The table's top bar: the chat button with the latest chat line, and the table menu (buy
// chips, gift shop, back to the lobby, settings) that the menu button opens and closes.
class CBJHeaderLayer : public CBJBaseLayer, public QVTemplate::controller::IStandardViewEvent
{
public:
    static const char* const kCCBPath;
    static const char* const kLeaveTablePopupTag;

    CBJHeaderLayer();
    ~CBJHeaderLayer() override;

    bool Init() override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;

    // The leave-table question's answer: Yes leaves after the hand, No at once.
    void OnPopupEvent(std::string popupTag, int button) override;
    virtual void OnChatButtonPressed(engine::Object* sender, unsigned int event);
    virtual void OnMenuButtonPressed(engine::Object* sender, unsigned int event);
    virtual void OnBuyChipsButtonPressed(engine::Object* sender, unsigned int event);
    virtual void OnGiftShopButtonPressed(engine::Object* sender, unsigned int event);
    virtual void OnLobbyButtonPressed(engine::Object* sender, unsigned int event);
    virtual void OnSettingButtonPressed(engine::Object* sender, unsigned int event);
    virtual void OnHiddenButtonPressed(engine::Object* sender, unsigned int event);

    // The table chat's latest line: "name: message" in the message's colour.
    void UpdateChatroomMessage(const Poco::SharedPtr<QVTemplate::storage::CChatMessageInfo>& message);

    engine::Layer* GetPopupLayer() const { return m_pPopupLayer; }
    QVTemplate::ui::CLabel* GetChatLabel() const { return m_pChatLabel; }
    engine::MenuItem* GetChatButton() const { return m_pChatButton; }
    engine::MenuItem* GetMenuButton() const { return m_pMenuButton; }
    engine::MenuItem* GetBuyChipsButton() const { return m_pBuyChipsButton; }
    engine::MenuItem* GetGiftShopButton() const { return m_pGiftShopButton; }
    engine::MenuItem* GetLobbyButton() const { return m_pLobbyButton; }
    engine::MenuItem* GetSettingButton() const { return m_pSettingButton; }
    engine::MenuItem* GetHiddenButton() const { return m_pHiddenButton; }

private:
    void HideMenu();

    engine::MenuItem* m_pChatButton;
    engine::MenuItem* m_pMenuButton;
    QVTemplate::ui::CLabel* m_pChatLabel;
    engine::Layer* m_pPopupLayer;
    engine::Menu* m_pButtonsMenu;
    engine::MenuItem* m_pBuyChipsButton;
    engine::MenuItem* m_pGiftShopButton;
    engine::MenuItem* m_pLobbyButton;
    engine::MenuItem* m_pSettingButton;
    engine::MenuItem* m_pHiddenButton;
};

} // namespace ui
} // namespace blackjack
