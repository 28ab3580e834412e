#pragma once
#include <Poco/AutoPtr.h>

#include <atomic>

namespace QVTemplate {
namespace storage {

// Counted base of room records.
class CGameRoom
{
public:
    CGameRoom();
    virtual ~CGameRoom();
    virtual int duplicate();
    virtual int release();

    CGameRoom(const CGameRoom&) = delete;
    CGameRoom& operator=(const CGameRoom&) = delete;

private:
    std::atomic<int> m_iRefCount;
};

typedef Poco::AutoPtr<CGameRoom> CGameRoomPtr;

} // namespace storage
} // namespace QVTemplate
