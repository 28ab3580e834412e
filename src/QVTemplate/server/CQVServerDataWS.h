#pragma once
#include <Poco/AutoPtr.h>
#include <json/json.h>

#include <atomic>

namespace QVTemplate {
namespace server {

// Counted base of the payloads pushed on the table web socket.
class CQVServerDataWS
{
public:
    CQVServerDataWS();
    virtual ~CQVServerDataWS();
    virtual bool ProcessResponse(Json::Value& response) = 0;
    virtual int duplicate();
    virtual int release();

    CQVServerDataWS(const CQVServerDataWS&) = delete;
    CQVServerDataWS& operator=(const CQVServerDataWS&) = delete;

private:
    std::atomic<int> m_iRefCount;
};

typedef Poco::AutoPtr<CQVServerDataWS> CQVServerDataWSPtr;

} // namespace server
} // namespace QVTemplate
