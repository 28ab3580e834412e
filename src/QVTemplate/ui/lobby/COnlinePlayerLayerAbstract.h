#pragma once
#include "QVTemplate/storage/model/game/CSociety.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"

#include <Poco/SharedPtr.h>

#include <vector>

namespace QVTemplate
{
namespace ui
{

// The second page of the main menu: players the user can join. So far it keeps the list it was
// given; the friends screens complete it.
class COnlinePlayerLayerAbstract : public CBaseLayer
{
public:
    typedef Poco::SharedPtr<std::vector<storage::CSociety>> CSocietyListPtr;
    virtual void RefreshUserList(CSocietyListPtr users) { m_spUsers = users; }
    CSocietyListPtr GetUserList() const { return m_spUsers; }

private:
    CSocietyListPtr m_spUsers;
};

COnlinePlayerLayerAbstract* CreateOnlinePlayerLayer();

} // namespace ui
} // namespace QVTemplate
