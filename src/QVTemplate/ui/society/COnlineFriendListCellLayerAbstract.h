/*
 * Declares the row for one friend in the online list. The texts come ready made from the list
 * layer, and the ids with the room's JSON are kept just so that a press can pass them to the
 * controller. Layout nodes are bound by name and reached through pointers that may be null.
 */
#pragma once
#include "QVTemplate/ui/base/layer/CBaseLayer.h"

#include <json/json.h>

#include <string>

namespace engine
{
// Forward declarations are enough here, as the header uses these types just through pointers; code
// that calls their methods must include the real headers.
class Label;
}

namespace QVTemplate
{
namespace ui
{

class CMenuItemImage;
class CProfilePicSprite;

// One friend at a table: picture, name, room, buy-in and the join button.
class COnlineFriendListCellLayerAbstract : public CBaseLayer
{
public:
    static const std::string s_strCCBPath;

    // Out of line because the release of the bound nodes needs their full types.
    ~COnlineFriendListCellLayerAbstract() override;

    static COnlineFriendListCellLayerAbstract* MakeLayer(std::string name, std::string picFbid,
                                                         std::string roomName, std::string buyInText,
                                                         int roomId, long long tableId, int gambleId,
                                                         int roomType, Json::Value room);
    using CBaseLayer::Init;
    // A separate overload and not an override; the using line keeps the base Init callable beside
    // it. Called once by the factory, before the row is shown.
    virtual bool Init(std::string name, std::string picFbid, std::string roomName, std::string buyInText,
                      int roomId, long long tableId, int gambleId, int roomType, Json::Value room);
    // Virtual, so a derived row can change what a press does: the resolver's lambda calls it
    // through this.
    virtual void OnButtonPressed(engine::Object* sender, unsigned tag);
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;

    // Null if the layout has no such node, as with the label getters below.
    CMenuItemImage* GetJoinTableButton() const { return m_pJoinTableButton; }
    engine::Label* GetRoomNameLabel() const { return m_pRoomNameLabel; }
    engine::Label* GetChipsLabel() const { return m_pChipsLabel; }
    engine::Label* GetPlayerNameLabel() const { return m_pPlayerNameLabel; }

protected:
    // The zero defaults stand until Init has loaded the layout; a table id of 0 counts as no
    // table.
    int m_iRoomId = 0;
    long long m_llTableId = 0;
    int m_iGambleId = 0;
    int m_iRoomType = 0;
    Json::Value m_room;
    // Set by onAssignMember and released in the destructor, unlike the plain values above.
    CProfilePicSprite* m_pProfilePicSprite = nullptr;
    engine::Label* m_pPlayerNameLabel = nullptr;
    engine::Label* m_pRoomNameLabel = nullptr;
    engine::Label* m_pChipsLabel = nullptr;
    CMenuItemImage* m_pJoinTableButton = nullptr;
};

// Takes the arguments in the order of MakeLayer. Name, picture id, room name and buy-in are all
// strings, so the compiler will not notice if two are swapped.
COnlineFriendListCellLayerAbstract* CreateOnlineFriendListCellLayer(std::string name, std::string picFbid,
                                                                    std::string roomName,
                                                                    std::string buyInText, int roomId,
                                                                    long long tableId, int gambleId,
                                                                    int roomType, Json::Value room);

} // namespace ui
} // namespace QVTemplate
