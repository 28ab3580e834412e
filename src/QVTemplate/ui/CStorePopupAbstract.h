#pragma once

namespace QVTemplate { namespace ui {

// The chips and gold store popup's view. So far only its tabs.
class CStorePopupAbstract
{
public:
    enum EStorePopupTab
    {
        eSTORE_TAB_CHIPS = 1,
        eSTORE_TAB_GOLD = 2,
    };
};

}} // namespace QVTemplate::ui
