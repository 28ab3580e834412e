#pragma once
#include "QVTemplate/storage/model/user/CUser.h"

namespace QVTemplate { namespace ui {

// What the store popup asks of the tab it shows once a purchase operation is over.
class IIAPViewHandler
{
public:
    virtual ~IIAPViewHandler() {}
    virtual void ReLoadProductList() = 0;
    virtual void UpdateUserInfo(storage::CUserPtr user) = 0;
};

}} // namespace QVTemplate::ui
