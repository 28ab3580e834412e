#pragma once
#include "QVTemplate/ui/profile/EProfileTab.h"

#include <vector>

namespace QVTemplate
{
namespace ui
{

// What the profile tabs ask of the popup that holds them.
class IProfilePopupHandler
{
public:
    virtual void createTrophyLayerByID(std::vector<int> ids) = 0;
    virtual void SwitchToTab(EProfileTab tab) = 0;
    virtual void ClosePopup() = 0;

protected:
    ~IProfilePopupHandler() = default;
};

} // namespace ui
} // namespace QVTemplate
