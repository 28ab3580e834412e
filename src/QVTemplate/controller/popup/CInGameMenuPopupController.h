#pragma once
#include <string>
#include <vector>

#include <Poco/SharedPtr.h>

#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/controller/gift/CGiftShopPopupControllerAbstract.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/controller/popup/TPopupView.h"
#include "QVTemplate/storage/model/game/CInGameIdentity.h"
#include "QVTemplate/storage/model/game/CInGamePlayer.h"
#include "QVTemplate/storage/model/popup/CInGameMenuPopupInfo.h"
#include "QVTemplate/ui/popup/CInGameMenuPopup.h"

namespace QVTemplate { namespace controller {

// The table's menu: the chip store, the gift shop for the players seated at the table, the
// question whether to leave now or after the hand, and the settings (without switching account).
// The answer to the leave question goes to OnLeaveGame, which the game passes to its table.
// Sends nothing to the server.
class CInGameMenuPopupController : public CBasePopupController, public IStandardViewEvent
{
public:
    static constexpr int kBuyChipsTag = 101;
    static constexpr int kGiftShopTag = 102;
    static constexpr int kLeaveTableTag = 103;
    static constexpr int kSettingsTag = 104;
    static const char* const kLeaveTablePopupTag;
    // The gift shop opened from a table: its start category and shop mode.
    static constexpr int kGiftShopCategory = 200;
    static constexpr int kGiftShopTableMode = 2;

    CInGameMenuPopupController(Poco::SharedPtr<storage::CInGameIdentity> identity,
                               const std::vector<Poco::SharedPtr<storage::CInGamePlayer>>& players);
    ~CInGameMenuPopupController() override;

    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
    // The table's completions are not the menu's.
    void OnServerCompleted(int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<server::CQVServerData> data) override;
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;
    void OnPopupEvent(std::string popupTag, int button) override;
    virtual ui::CInGameMenuPopup* CreatePopup(const Poco::AutoPtr<storage::CInGameMenuPopupInfo>& info);
    virtual void PreShowPopup();
    virtual void PostShowPopup();
    virtual void PopBuyChipDialog();
    virtual void PopLeaveDialog();
    virtual void PopGiftShopDialog();
    // leaveNow: true for "Leave Now", false for "After this hand".
    virtual void OnLeaveGame(bool leaveNow) = 0;

    // The seated players as gift receivers, in seat-vector order.
    CGiftShopPopupControllerAbstract::ReceiverList GetGiftReceivers() const;
    ui::CInGameMenuPopup* GetPopup() const { return m_popup.Get(); }

protected:
    void CloseMenu();

    TPopupView<ui::CInGameMenuPopup> m_popup;
    std::vector<Poco::SharedPtr<storage::CInGamePlayer>> m_vecPlayers;
    Poco::SharedPtr<storage::CInGameIdentity> m_spIdentity;
};

}} // namespace QVTemplate::controller
