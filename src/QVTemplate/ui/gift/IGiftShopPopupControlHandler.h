#pragma once
#include <vector>

#include <Poco/SharedPtr.h>

#include "QVTemplate/storage/model/game/CPlayer.h"
#include "QVTemplate/storage/model/shop/CItem.h"
#include "QVTemplate/storage/model/user/CVip.h"

namespace QVTemplate { namespace ui {

// What the gift shop asks of its controller: it knows nothing of requests itself.
class IGiftShopPopupControlHandler
{
public:
    // The category's items go back to the popup's InitTableView.
    virtual void GetGiftItemListByType(int type) = 0;
    virtual void SendGiftAction(int itemId, const std::vector<long long>& receiverIds) = 0;
    virtual Poco::SharedPtr<storage::CVip> GetCurrentUserVipInfo() = 0;
    virtual Poco::SharedPtr<storage::CItem> GetItemByItemId(int itemId) = 0;
    virtual Poco::SharedPtr<storage::CPlayer> GetCurrentUser() = 0;

protected:
    ~IGiftShopPopupControlHandler() = default;
};

}} // namespace QVTemplate::ui
