#pragma once
#include "QVTemplate/controller/gift/CBaseGiftShopPopupController.h"
#include "QVTemplate/controller/popup/TPopupView.h"
#include "QVTemplate/storage/model/game/CInGameIdentity.h"
#include "QVTemplate/storage/model/shop/CItem.h"

#include <Poco/SharedPtr.h>

#include "QVTemplate/ui/gift/CGiftForTablePopupAbstract.h"

namespace QVTemplate
{
namespace controller
{

// Offers one gift for every player at the table (the user included) after a win. The table keeps
// the controller to close the popup when the hand moves on.
class CGiftForTablePopupControllerAbstract : public CBaseGiftShopPopupController
{
public:
    typedef ReceiverList PlayerList;
    static const unsigned int kBuyButtonTag = 1001;

    CGiftForTablePopupControllerAbstract(Poco::SharedPtr<storage::CItem> item, PlayerList players,
                                         const Poco::SharedPtr<storage::CInGameIdentity>& identity);
    ~CGiftForTablePopupControllerAbstract() override;

    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;
    void OnPopupEvent(std::string popupTag, int button) override;
    void OnPopupClose() override;
    // Closes the popup if it is still open.
    virtual void ClosePopup();

    Poco::SharedPtr<storage::CItem> GetItem() const { return m_spItem; }
    ui::CGiftForTablePopupAbstract* GetPopup() const { return m_popup.Get(); }
    // How often the table asked for the popup to close.
    int GetCloseCalls() const { return m_iCloseCalls; }

protected:
    Poco::SharedPtr<storage::CItem> m_spItem;
    TPopupView<ui::CGiftForTablePopupAbstract> m_popup;
    int m_iCloseCalls = 0;
};

} // namespace controller
} // namespace QVTemplate
