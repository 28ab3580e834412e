#pragma once

namespace QVTemplate {

// Which loading overlay a scene raises: the plain one, or the one shown on leaving a table,
// which may carry a cross-sell campaign.
enum ELoadingType
{
    eLOADING_TYPE_NORMAL = 0,
    eLOADING_TYPE_XS = 1,
};

// Where the cross-sell overlay's Next button leads once loading is done.
enum ELoadingNextBtnTo
{
    eLOADING_NEXT_BTN_TO_NONE = 0,
    eLOADING_NEXT_BTN_TO_GAME_MODE_1 = 1,
    eLOADING_NEXT_BTN_TO_GAME_MODE_2 = 2,
    eLOADING_NEXT_BTN_TO_GAME_MODE_3 = 3,
    eLOADING_NEXT_BTN_TO_GAME_MODE_4 = 4,
};

} // namespace QVTemplate
