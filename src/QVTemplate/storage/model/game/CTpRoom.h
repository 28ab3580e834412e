/*
 * Defines a room record that lives under the reference counting of its CGameRoom base, and the two
 * static parsers that create such records from JSON. Rooms are handed out as AutoPtr, and the list
 * parser returns them as base pointers, so a caller needing these fields must cast down.
 */
#pragma once
#include "QVTemplate/storage/model/game/CGameRoom.h"
#include "QVTemplate/storage/model/bonus/CPrerequisites.h"

#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>
#include <json/json.h>

#include <string>
#include <vector>

namespace QVTemplate {
namespace storage {

// The template's default room record.
class CTpRoom : public CGameRoom
{
public:
    // A plain int, so the compiler does not check the numbering. ProcessResponseToRoomList
    // compares it with the raw type in the JSON, whereas CInGameMenuPopupInfo stores the number
    // one lower: room type 1 becomes 0 there.
    typedef int ERoomType;

    CTpRoom();
    ~CTpRoom() override;

    virtual void SetRid(const int& v) { m_iRid = v; }
    virtual const int& GetRid() const { return m_iRid; }
    // This and the other reference getters point into the record; keep an AutoPtr to the room for
    // as long as the reference is used.
    virtual int& GetRid() { return m_iRid; }
    virtual void SetType(const int& v) { m_iType = v; }
    virtual const int& GetType() const { return m_iType; }
    virtual int& GetType() { return m_iType; }
    virtual void SetName(const std::string& v) { m_strName = v; }
    virtual const std::string& GetName() const { return m_strName; }
    virtual std::string& GetName() { return m_strName; }
    virtual void SetBuyIn(const long long& v) { m_llBuyIn = v; }
    virtual const long long& GetBuyIn() const { return m_llBuyIn; }
    virtual long long& GetBuyIn() { return m_llBuyIn; }
    virtual void SetFee(const int& v) { m_iFee = v; }
    virtual const int& GetFee() const { return m_iFee; }
    virtual int& GetFee() { return m_iFee; }
    virtual void SetSmallBlind(const int& v) { m_iSmallBlind = v; }
    virtual const int& GetSmallBlind() const { return m_iSmallBlind; }
    virtual int& GetSmallBlind() { return m_iSmallBlind; }
    virtual void SetBigBlind(const int& v) { m_iBigBlind = v; }
    virtual const int& GetBigBlind() const { return m_iBigBlind; }
    virtual int& GetBigBlind() { return m_iBigBlind; }
    virtual void SetActionTimeout(const int& v) { m_iActionTimeout = v; }
    virtual const int& GetActionTimeout() const { return m_iActionTimeout; }
    virtual int& GetActionTimeout() { return m_iActionTimeout; }
    virtual void SetOrder(const int& v) { m_iOrder = v; }
    virtual const int& GetOrder() const { return m_iOrder; }
    virtual int& GetOrder() { return m_iOrder; }
    virtual void SetPrereq(const CPrerequisites& v) { m_prereq = v; }
    virtual CPrerequisites GetPrereq() const { return m_prereq; }
    // Returns a copy, so changing the result does not alter the room; write it back with
    // SetPrereq.
    virtual CPrerequisites GetPrereq() { return m_prereq; }

    static Poco::AutoPtr<CTpRoom> ProcessResponseToRoom(Json::Value& room);
    // Both parsers take the JSON by non-const reference because they index it with the mutable
    // operator[].
    static Poco::SharedPtr<std::vector<Poco::AutoPtr<CGameRoom>>> ProcessResponseToRoomList(Json::Value& list,
                                                                                           ERoomType type);

private:
    int m_iRid;
    int m_iType;
    std::string m_strName;
    long long m_llBuyIn;
    int m_iFee;
    int m_iSmallBlind;
    int m_iBigBlind;
    int m_iActionTimeout;
    int m_iOrder;
    CPrerequisites m_prereq;
};

} // namespace storage
} // namespace QVTemplate
