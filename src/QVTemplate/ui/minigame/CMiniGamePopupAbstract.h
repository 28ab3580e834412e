#pragma once
#include <string>
#include <vector>

#include <Poco/SharedPtr.h>

#include "QVTemplate/storage/model/shop/CItem.h"
#include "QVTemplate/storage/model/bonus/CMiniGame.h"
#include "QVTemplate/storage/model/bonus/CMiniGameResult.h"
#include "QVTemplate/storage/model/user/CUser.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"
#include "QVTemplate/utils/CStringUtil.h"

namespace engine { class Layer; class Sprite; }
namespace QVTemplate { namespace controller { class IStandardViewEvent; } }

namespace QVTemplate { namespace ui {

class CHitZone;
class CLabel;
class CMenuItemImage;

// The popup every mini-game shares: the cost of one game with the game's line, the user's
// tickets, the end message (the won reward, or a consolation line) with the Play Again button,
// and a container of reward images with their amounts. Presses and the end of the animations
// go to the controller.
class CMiniGamePopupAbstract : public CPopupLayer
{
public:
    typedef Poco::SharedPtr<std::vector<Poco::SharedPtr<storage::CMiniGameResult>>> CResultListPtr;

    CMiniGamePopupAbstract();
    ~CMiniGamePopupAbstract() override;

    using CPopupLayer::Init;
    virtual bool Init(storage::CUserPtr user, Poco::SharedPtr<storage::CMiniGame> miniGame);
    virtual bool StartNewGame(CResultListPtr results, Poco::SharedPtr<storage::CMiniGame> miniGame);
    virtual void StartGameAnimation();
    virtual void ShowResultAnimation(CResultListPtr results);
    virtual void EndGameAnimation();
    virtual void AfterShowResultAnimation(engine::Node* node);
    virtual void SetStardardViewEventListener(controller::IStandardViewEvent* listener);
    virtual void UpdateStartGameMessage(bool show, std::string neededTicketText, std::string forOneGameText);
    virtual void UpdateEndGameMessage(bool isWin, std::string image, long long amount, std::string buttonText,
                                      Poco::SharedPtr<storage::CItem> item, utils::EFormatNumber numberStyle);
    // A play the server did not take: no prize, the message and the button that starts anew.
    virtual void ShowPlayRefused(const std::string& message, const std::string& buttonText);
    virtual void UpdateUserTicket(std::string text);
    virtual void UpdateUserInfo(storage::CUserPtr user);
    virtual void OnButtonPressed(engine::Object* sender, unsigned int tag);
    virtual void AssignResult(CResultListPtr results);

    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;

    controller::IStandardViewEvent* GetListener() const { return m_pListener; }
    CLabel* GetYouveWonLabel() const { return m_pYouveWonLabel; }
    engine::Sprite* GetChipSprite() const { return m_pChipSprite; }
    CLabel* GetWonChipLabel() const { return m_pWonChipLabel; }
    CLabel* GetBetterLuckNextTimeLabel() const { return m_pBetterLuckNextTimeLabel; }
    CLabel* GetNeededTicketLabel() const { return m_pNeededTicketLabel; }
    engine::Sprite* GetTicketSprite() const { return m_pTicketSprite; }
    CLabel* GetForOneGameLabel() const { return m_pForOneGameLabel; }
    CLabel* GetUserTicketLabel() const { return m_pUserTicket; }
    CMenuItemImage* GetTryAgainBtn() const { return m_pTryAgainBtn; }
    engine::Layer* GetRewardContainer() const { return m_pRewardContainer; }
    // The container's child of that tag, or null.
    engine::Node* RewardNode(int tag) const;

protected:
    // Taps on the zone reach OnButtonPressed with the zone and its tag.
    void ForwardTaps(CHitZone* zone);

    std::string m_strCCBPath;
    CLabel* m_pYouveWonLabel;
    engine::Sprite* m_pChipSprite;
    CLabel* m_pWonChipLabel;
    CLabel* m_pBetterLuckNextTimeLabel;
    CLabel* m_pNeededTicketLabel;
    engine::Sprite* m_pTicketSprite;
    CLabel* m_pForOneGameLabel;
    CLabel* m_pUserTicket;
    CMenuItemImage* m_pTryAgainBtn;
    engine::Layer* m_pRewardContainer;
    int m_iImageTagBase;
    int m_iAmountTagBase;
    controller::IStandardViewEvent* m_pListener; // not owned
};

// A view of the given class made and initialised, or null (destroyed) when Init fails.
template <class T>
T* MakeMiniGamePopup(storage::CUserPtr user, Poco::SharedPtr<storage::CMiniGame> miniGame)
{
    T* popup = new T();
    return AutoreleasedIf(popup, popup->Init(user, miniGame));
}

}} // namespace QVTemplate::ui
