/*
 * Tab numbers start at 1; SwitchToTab opens nothing for other values.
 */
#pragma once

namespace QVTemplate
{
namespace ui
{

enum EProfileTab
{
    ePROFILE_TAB_DETAILS = 1,
    ePROFILE_TAB_STAT = 2,
    ePROFILE_TAB_TROPHY = 3,
    ePROFILE_TAB_GIFTS = 4,
};

} // namespace ui
} // namespace QVTemplate
