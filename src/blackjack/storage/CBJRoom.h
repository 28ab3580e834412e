/*
 * Declares a room as both a JSON-mapped server item and a game room, along with the colours used
 * to draw bets in it. The server-item side builds the request and reads the response, while the
 * accessors expose the stored values. Prerequisites are held by shared pointer, so how a room is
 * copied decides whether changes to them are seen by both rooms.
 */
#pragma once
#include "blackjack/server/CBJAbstractInfo.h"
#include "blackjack/storage/CBJRoomRequirement.h"
#include "QVTemplate/storage/model/game/CGameRoom.h"

#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>
#include <string>
#include <vector>

namespace blackjack {
namespace storage {

// A plain int, so a type number from the server is stored as it is, without a range check.
typedef int EBJRoomType;

// Chip picture of a bet, relative to the room's minimum bet (5 is never chosen).
enum EBJChipColor
{
    // The numbers do not rise with the bet: from small to large, GetChipColor uses 1, 2, 6, 4, 3,
    // 7.
    EBJChipColor_1 = 1,
    EBJChipColor_2 = 2,
    EBJChipColor_3 = 3,
    EBJChipColor_4 = 4,
    EBJChipColor_5 = 5,
    EBJChipColor_6 = 6,
    EBJChipColor_7 = 7
};

// One room of the room list.
class CBJRoom : public server::CBJAbstractInfo, public QVTemplate::storage::CGameRoom
{
public:
    typedef std::vector<Poco::SharedPtr<CBJRoomRequirement>> RoomReqList;

    CBJRoom();
    // Shares the requirement objects with the source.
    CBJRoom(const CBJRoom& other);
    ~CBJRoom() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;
    std::string GetName() const override;
    void BindJsonAttributes() override;

    virtual void SetRoomId(const long long& value);
    virtual const long long& GetRoomId() const;
    virtual long long& GetRoomId();
    virtual void SetRoomType(const EBJRoomType& value);
    virtual const EBJRoomType& GetRoomType() const;
    virtual EBJRoomType& GetRoomType();
    virtual void SetRoomName(const std::string& value);
    virtual const std::string& GetRoomName() const;
    virtual std::string& GetRoomName();
    virtual void SetMinBet(const long long& value);
    virtual const long long& GetMinBet() const;
    virtual long long& GetMinBet();
    virtual void SetDecisionTimeout(const int& value);
    virtual const int& GetDecisionTimeout() const;
    virtual int& GetDecisionTimeout();
    virtual void SetOrder(const int& value);
    virtual const int& GetOrder() const;
    virtual int& GetOrder();
    // Returned by value in both forms; use AddRoomRequirement to extend the room's own list.
    virtual RoomReqList GetRoomReqList() const;
    virtual RoomReqList GetRoomReqList();
    virtual void ConvRoomType(const int& value);

    void AddRoomRequirement(const Poco::SharedPtr<CBJRoomRequirement>& requirement);
    EBJChipColor GetChipColor(long long amount) const;
    // A copy with its own requirement objects.
    Poco::AutoPtr<CBJRoom> Clone() const;

private:
    long long m_llRoomId;
    EBJRoomType m_eRoomType;
    std::string m_strRoomName;
    long long m_llMinBet;
    int m_iDecisionTimeout;
    int m_iOrder;
    RoomReqList m_vRoomReqList;
};

// Counts references on the room itself and takes over the one a new room starts with, unlike the
// SharedPtr used for requirements.
typedef Poco::AutoPtr<CBJRoom> CBJRoomPtr;

} // namespace storage
} // namespace blackjack
