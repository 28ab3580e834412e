/*
 * Adds to the shared core what the blackjack game needs: its own sound paths, a handler lent to
 * the retry-claim manager for as long as the core lives, and a server clock. The clock keeps a
 * pair of times, the server's and the local one at the same moment, under one mutex, and works out
 * the present from the local time passed since.
 */
#include "QVTemplate/manager/CCoreExt.h"

#include <Poco/DateTimeFormatter.h>

#include "blackjack/manager/CBJManagerHandler.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CRetryClaimRewardManager.h"

namespace QVTemplate
{
namespace manager
{

CCoreExt::CCoreExt() : m_spRetryClaimHandler(new blackjack::manager::CBJManagerHandler())
{
    QV_LOG_WARNING("Blackjack started at %s",
                   Poco::DateTimeFormatter::format(Poco::DateTime(), "%Y-%m-%d %H:%M:%S").c_str());
    // The manager gets a plain pointer, so the destructor withdraws it before the member owning
    // the handler is destroyed.
    if (!GetRetryClaimRewardManager().isNull())
        GetRetryClaimRewardManager()->RegisterHandler(blackjack::manager::CBJManagerHandler::kGambleId,
                                                      m_spRetryClaimHandler.get());
}

CCoreExt::~CCoreExt()
{
    if (!GetRetryClaimRewardManager().isNull())
        GetRetryClaimRewardManager()->UnRegisterHandler(blackjack::manager::CBJManagerHandler::kGambleId,
                                                        m_spRetryClaimHandler.get());
}

std::string CCoreExt::GetSoundFile(int soundId)
{
    std::string file = CCore::GetSoundFile(soundId);
    switch (soundId)
    {
    case 1:
        return "media/sound/BJInGame/BJ_BGM.mp3";
    case 2002:
        return "media/sound/BJInGame/In_Game_01_Your_turn.mp3";
    case 2003:
        return "media/sound/BJInGame/In_Game_03_Put_Bet.mp3";
    case 2004:
        return "media/sound/BJInGame/In_Game_04_Deal_Card.mp3";
    case 2005:
        return "media/sound/BJInGame/In_Game_05_Turn_Card.mp3";
    case 2006:
        return "media/sound/BJInGame/In_Game_07_Gift.mp3";
    default:
        return file;
    }
}

void CCoreExt::Init() {}

Poco::Timestamp CCoreExt::LocalNow()
{
    // Reads m_localClock, so callers hold m_serverTimeMutex.
    return m_localClock ? m_localClock() : Poco::Timestamp();
}

void CCoreExt::SetLocalClock(const LocalClock& clock)
{
    Poco::Mutex::ScopedLock lock(m_serverTimeMutex);
    m_localClock = clock;
    // Restarts the pair from the new clock, since readings of two different clocks cannot be
    // subtracted; a server time received earlier is dropped.
    m_serverTime = Poco::DateTime(LocalNow());
    m_localTimeAtServerTime = m_serverTime;
}

void CCoreExt::UpdateServerTime(const Poco::DateTime& serverTime)
{
    Poco::Mutex::ScopedLock lock(m_serverTimeMutex);
    m_serverTime = serverTime;
    m_localTimeAtServerTime = Poco::DateTime(LocalNow());
}

void CCoreExt::UpdateServerTime(const Poco::Timestamp& serverTime)
{
    UpdateServerTime(Poco::DateTime(serverTime));
}

Poco::DateTime CCoreExt::GetServerTime()
{
    Poco::Mutex::ScopedLock lock(m_serverTimeMutex);
    // Server time 12:00:00 stored at local 11:58:30 gives 12:00:30 once the local clock reads
    // 11:59:00.
    const Poco::Timespan elapsed = Poco::DateTime(LocalNow()) - m_localTimeAtServerTime;
    return m_serverTime + elapsed;
}

} // namespace manager
} // namespace QVTemplate
