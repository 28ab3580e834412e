#pragma once
#include <functional>

#include <Poco/DateTime.h>
#include <Poco/Mutex.h>
#include <Poco/SharedPtr.h>
#include <Poco/Timestamp.h>

#include "QVTemplate/manager/CCore.h"

namespace blackjack
{
namespace manager
{
class CBJManagerHandler;
}
} // namespace blackjack

namespace QVTemplate
{
namespace manager
{

// The game's core: the game's sound files, the server clock and the game's rules for settling
// an interrupted hand.
class CCoreExt : public CCore
{
public:
    CCoreExt();
    ~CCoreExt() override;

    std::string GetSoundFile(int soundId) override;

    // Called once by the host after creating the core.
    void Init();

    // Any thread: the server's time as last received, advanced by the local time since.
    void UpdateServerTime(const Poco::DateTime& serverTime);
    void UpdateServerTime(const Poco::Timestamp& serverTime);
    Poco::DateTime GetServerTime();

    // The local clock the server clock advances with; the system clock unless replaced.
    typedef std::function<Poco::Timestamp()> LocalClock;
    void SetLocalClock(const LocalClock& clock);

private:
    Poco::Timestamp LocalNow();

    Poco::SharedPtr<blackjack::manager::CBJManagerHandler> m_spRetryClaimHandler;
    LocalClock m_localClock;
    Poco::DateTime m_serverTime;
    Poco::DateTime m_localTimeAtServerTime;
    Poco::Mutex m_serverTimeMutex;
};

typedef Poco::AutoPtr<CCoreExt> CCoreExtPtr;

} // namespace manager
} // namespace QVTemplate
