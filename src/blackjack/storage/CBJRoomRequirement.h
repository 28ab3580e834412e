#pragma once
#include <Poco/SharedPtr.h>
#include <json/value.h>
#include <string>

namespace blackjack {
namespace storage {

// Kind of a room prerequisite: 0 none, 1 "rd_construct_time".
typedef int EBJRoomReq;

// One prerequisite of a room.
class CBJRoomRequirement
{
public:
    CBJRoomRequirement();
    CBJRoomRequirement(const CBJRoomRequirement& other);
    CBJRoomRequirement& operator=(const CBJRoomRequirement& other);
    virtual ~CBJRoomRequirement();

    virtual void SetRoomReq(const EBJRoomReq& req);
    virtual const EBJRoomReq& GetRoomReq() const;
    virtual EBJRoomReq& GetRoomReq();
    virtual void SetValue(const double& value);
    virtual const double& GetValue() const;
    virtual double& GetValue();
    // 0 for a known prerequisite, 5 (and no change) for any other key.
    virtual int SetKeyAndValue(const std::string& key, const Json::Value& value);

    Poco::SharedPtr<CBJRoomRequirement> Clone() const;

private:
    EBJRoomReq m_eRoomReq;
    double m_dValue;
};

} // namespace storage
} // namespace blackjack
