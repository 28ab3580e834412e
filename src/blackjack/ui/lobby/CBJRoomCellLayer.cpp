/*
 * Fills a lobby room cell with two pictures chosen by room id and the minimum bet. MakeLayer
 * builds and initialises the cell; RefreshRoomCell then derives the picture paths from the room
 * and the cell type.
 */
#include "blackjack/ui/lobby/CBJRoomCellLayer.h"

#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/utils/CCommonUtil.h"
#include "app/Config.h"
#include "blackjack/storage/CBJRoom.h"
#include "blackjack/ui/widget/CBJBaseLayer.h"
#include "engine/nodes/Sprite.h"

#include <cstdio>

namespace blackjack
{
namespace ui
{

namespace
{

// The format must hold a single %d, which is why the id is narrowed to int. A path longer than 511
// characters is cut off.
std::string Picture(const std::string& format, long long id)
{
    char path[512];
    std::snprintf(path, sizeof(path), format.c_str(), static_cast<int>(id));
    return path;
}

} // namespace

QVTemplate::ui::CRoomCellLayerAbstract* CBJRoomCellLayer::MakeLayer(Poco::AutoPtr<QVTemplate::storage::CGameRoom> room,
                                                                    EType type)
{
    CBJRoomCellLayer* cell = new CBJRoomCellLayer();
    return QVTemplate::ui::AutoreleasedIf(cell, cell->Init(room, type));
}

CBJRoomCellLayer::CBJRoomCellLayer() : m_pDesc1LabelSelected(nullptr), m_pDesc1TitleLabeSelectedl(nullptr)
{
    // Set in the constructor so that both layout paths are in place before MakeLayer calls Init.
    m_strPopupCCBPath = "ccb/BJPopupRoomCellLayer.ccbi";
    m_strLobbyCCBPath = "ccb/BJRoomCellLayer.ccbi";
}

CBJRoomCellLayer::~CBJRoomCellLayer()
{
    QV_RELEASE_MEMBER(m_pDesc1LabelSelected);
    QV_RELEASE_MEMBER(m_pDesc1TitleLabeSelectedl);
}

void CBJRoomCellLayer::RefreshRoomCell()
{
    // The base class holds a general room. A null one, or one of another kind, leaves the cell as
    // it is.
    const storage::CBJRoom* room = dynamic_cast<const storage::CBJRoom*>(m_spRoom.get());
    if (!room)
        return;
    const std::string folder = "media/" + Config::s_strCommonImgFolderName;
    const std::string set = m_eType == eTYPE_POPUP ? "/popup/3ai_Lobby_Friend/" : "/3_Lobby_room/";
    // Rooms share a fixed set of pictures, repeating every 20 ids: room 45 gives 45 % 20 = 5 and
    // so picture 151005, the same as room 25. The title picture uses the same number.
    const long long picture = room->GetRoomId() % kPicturesPerSet + kPictureBase;
    QVTemplate::utils::CCommonUtil::SetSpriteTexture(m_pRoomImageSprite, Picture(folder + set + "%d.png", picture), "");
    QVTemplate::utils::CCommonUtil::SetSpriteTexture(m_pRoomNameSprite, Picture(folder + set + "%d_title.png", picture),
                                                     "");
    if (m_pDesc1Label)
        m_pDesc1Label->setString(CBJBaseLayer::FormatBalance(room->GetMinBet(), 3));
}

bool CBJRoomCellLayer::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    // The quoted names, odd spelling included, are lookup keys that must match the layout's. The
    // remaining nodes are left to the base class.
    ENGINE_BIND_MEMBER(target, name, node, "Desc1LabelSelected", QVTemplate::ui::CLabel, m_pDesc1LabelSelected);
    ENGINE_BIND_MEMBER(target, name, node, "Desc1TitleLabeSelectedl", QVTemplate::ui::CLabel, m_pDesc1TitleLabeSelectedl);
    return CRoomCellLayerAbstract::onAssignMember(target, name, node);
}

} // namespace ui
} // namespace blackjack
