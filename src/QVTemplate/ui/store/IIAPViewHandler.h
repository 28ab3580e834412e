#pragma once
#include "QVTemplate/storage/model/user/CUser.h"

namespace QVTemplate { namespace ui {

// What the store popup tells its visible tab: a fresh product list, or a purchase that changed
// the player's money.
class IIAPViewHandler
{
public:
    virtual void ReLoadProductList() = 0;
    virtual void UpdateUserInfo(storage::CUserPtr user) = 0;

protected:
    ~IIAPViewHandler() = default;
};

}} // namespace QVTemplate::ui
