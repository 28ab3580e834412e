#include "QVTemplate/controller/popup/CRoomSelectPopupControllerAbstract.h"

namespace QVTemplate
{
namespace controller
{

CRoomSelectPopupControllerAbstract::CRoomSelectPopupControllerAbstract(const CGameRoomListPtr& rooms)
    : m_spRooms(rooms)
{
}

bool CRoomSelectPopupControllerAbstract::Run(long long popupId, engine::Scene* scene,
                                             const Poco::AutoPtr<storage::CBaseInfo>&)
{
    return RunMessage(popupId, scene, "Play with friends",
                      std::to_string(m_spRooms.isNull() ? 0 : m_spRooms->size()) + " rooms");
}

} // namespace controller
} // namespace QVTemplate
