/*
 * Wraps a platform socket bridge with a connection status, automatic retries and an optional
 * heartbeat. Bridge callbacks move the status: an open starts the heartbeat, and a close or
 * failure stops it and leads to a finished close, another attempt or giving up. The heartbeat
 * sends numbered beats from a timer thread, strikes off those the server echoes and asks the
 * socket to reconnect once its score is too low. Status, URL and retry data are guarded by the
 * socket's m_mutex, which is released before the bridge, the handler or the sleeper is called, as
 * these may block or call back in.
 */
#include "QVFramework/socket/CQVSocket.h"

#include "QVFramework/socket/CQVSocketImpl.h"
#include "QVFramework/logging/QVLoggerUtil.h"

#include <Poco/Thread.h>
#include <Poco/Timestamp.h>

#include <json/json.h>

#include <memory>
#include <sstream>

namespace QVFramework {

namespace {
const char* StatusName(int status)
{
    switch (status)
    {
    case CQVSocket::eIdle:
        return "idle";
    case CQVSocket::eConnect:
        return "eConnect";
    case CQVSocket::eReconnecting:
        return "eReconnecting";
    case CQVSocket::eDisconnecting:
        return "eDisconnecting";
    case CQVSocket::eDisconnected:
        return "eDisconnected";
    default:
        return "unknown";
    }
}

// Whole seconds, so two beats made within the same second carry the same value and share one entry
// in m_setBeats.
long long NowSeconds() { return static_cast<long long>(Poco::Timestamp().epochTime()); }
} // namespace

// ---- heartbeat ----

CQVSocket::CQVSocketHeartBeat::CQVSocketHeartBeat(CQVSocket* owner, long interval)
    : m_pOwner(owner), m_lInterval(interval), m_iScore(kFullScore), m_iThreshold(kThreshold), m_timer(0, 0),
      m_bStarted(false), m_clock(&NowSeconds)
{
}

// Poco's stop waits for a running callback to finish, so the heartbeat must not be destroyed from
// inside its own cycle.
CQVSocket::CQVSocketHeartBeat::~CQVSocketHeartBeat() { m_timer.stop(); }

void CQVSocket::CQVSocketHeartBeat::Start()
{
    if (m_bStarted || !m_pOwner)
        return;
    // The previous timer is ended (and waited for) before the cycle mutex is taken: a cycle
    // waiting for that mutex would otherwise never let the timer end.
    m_timer.stop();
    Poco::Mutex::ScopedLock cycle(m_cycleMutex);
    {
        Poco::FastMutex::ScopedLock lock(m_mutex);
        m_iScore = kFullScore;
        m_setBeats.clear();
    }
    try
    {
        // The start interval delays the first beat by one full period. The periodic one has to be
        // set again because Stop leaves it at 0.
        m_timer.setStartInterval(m_lInterval);
        m_timer.setPeriodicInterval(m_lInterval);
        m_timer.start(Poco::TimerCallback<CQVSocketHeartBeat>(*this, &CQVSocketHeartBeat::onCycle));
    }
    catch (...)
    {
    }
    m_bStarted = true;
}

void CQVSocket::CQVSocketHeartBeat::Stop()
{
    // Restarting with 0 ends the timer without waiting for the callback. That matters because
    // HeartBeatReconnect calls this from inside a cycle, where m_timer.stop() would wait for
    // itself. The exchange lets only one of several concurrent callers touch the timer.
    if (m_bStarted.exchange(false))
        m_timer.restart(0);
    Poco::FastMutex::ScopedLock lock(m_mutex);
    m_setBeats.clear();
}

void CQVSocket::CQVSocketHeartBeat::SetInterval(long milliseconds)
{
    m_lInterval = milliseconds;
    m_timer.setStartInterval(milliseconds);
    // A running timer takes the new period at once; a stopped one just keeps it for the next
    // Start.
    if (m_bStarted)
        m_timer.restart(milliseconds);
    else
        m_timer.setPeriodicInterval(milliseconds);
}

long CQVSocket::CQVSocketHeartBeat::GetInterval() const { return m_lInterval; }

void CQVSocket::CQVSocketHeartBeat::onCycle(Poco::Timer&) { Cycle(); }

void CQVSocket::CQVSocketHeartBeat::Cycle()
{
    Poco::Mutex::ScopedLock cycle(m_cycleMutex);
    // Scoring comes before the new beat is sent, so only beats that had a whole interval to be
    // answered cost points.
    ScoreMe();
    if (IsSocketHealthy())
        GenerateHeartBeat();
    else
        ReconnectSocket();
}

void CQVSocket::CQVSocketHeartBeat::ScoreMe()
{
    Poco::FastMutex::ScopedLock lock(m_mutex);
    // The deduction is the same for one open beat or several, and an echo only prevents further
    // deductions without giving points back. The score returns to full in Start and
    // ReconnectSocket.
    if (!m_setBeats.empty())
        m_iScore -= kPenalty;
}

bool CQVSocket::CQVSocketHeartBeat::IsSocketHealthy() const
{
    Poco::FastMutex::ScopedLock lock(m_mutex);
    // Reaching the threshold exactly is already unhealthy. If the full score lay three penalties
    // above it, the third penalised cycle would trigger the reconnect.
    return m_iScore > m_iThreshold;
}

void CQVSocket::CQVSocketHeartBeat::GenerateHeartBeat()
{
    std::function<long long()> clock;
    {
        Poco::FastMutex::ScopedLock lock(m_mutex);
        // Copied so that the clock, which SetClock may replace at any time, is called without the
        // lock.
        clock = m_clock;
    }
    // The time doubles as the beat's identity. At 1700000000 the message is
    // {"typ":1,"val":"1700000000"}, and the echo has to bring back the same string.
    const std::string value = std::to_string(clock());
    Json::Value beat(Json::objectValue);
    beat["typ"] = 1;
    beat["val"] = value;
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    m_pOwner->Send(Json::writeString(builder, beat));
    Poco::FastMutex::ScopedLock lock(m_mutex);
    m_setBeats.insert(value);
}

void CQVSocket::CQVSocketHeartBeat::ReconnectSocket()
{
    {
        // The lock has to end before the owner is called: HeartBeatReconnect calls Stop, which
        // takes this same non-recursive mutex.
        Poco::FastMutex::ScopedLock lock(m_mutex);
        m_iScore = kFullScore;
        m_setBeats.clear();
    }
    m_pOwner->HeartBeatReconnect();
}

// Sees every incoming message, so anything that is not a beat echo is passed over quietly. An echo
// such as {"typ":2,"val":"1700000000"} removes that beat; an unknown value removes nothing.
void CQVSocket::CQVSocketHeartBeat::HealthCheck(const std::string& text)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    // The object test is needed before the lookups below, since jsoncpp does not allow access by
    // key on arrays or plain values.
    if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors) || !value.isObject())
        return;
    const Json::Value& typ = value["typ"];
    const Json::Value& val = value["val"];
    // A missing key reads as null and fails these tests. The conversion check keeps asInt from
    // throwing on a number such as 3000000000 that does not fit an int.
    if (!typ.isNumeric() || !typ.isConvertibleTo(Json::intValue) || typ.asInt() != 2 || !val.isString())
        return;
    Poco::FastMutex::ScopedLock lock(m_mutex);
    m_setBeats.erase(val.asString());
}

int CQVSocket::CQVSocketHeartBeat::GetScore() const
{
    Poco::FastMutex::ScopedLock lock(m_mutex);
    return m_iScore;
}

size_t CQVSocket::CQVSocketHeartBeat::GetOutstandingCount() const
{
    Poco::FastMutex::ScopedLock lock(m_mutex);
    return m_setBeats.size();
}

bool CQVSocket::CQVSocketHeartBeat::IsStarted() const { return m_bStarted; }

void CQVSocket::CQVSocketHeartBeat::SetClock(std::function<long long()> secondsNow)
{
    Poco::FastMutex::ScopedLock lock(m_mutex);
    // An empty function brings back the system clock, so m_clock can always be called.
    m_clock = secondsNow ? std::move(secondsNow) : std::function<long long()>(&NowSeconds);
}

// ---- socket ----

CQVSocket::CQVSocket(const long long& roomId, bool heartBeat)
    : m_pImpl(new CQVSocketImpl()), m_pHandler(nullptr), m_eStatus(eIdle), m_llRoomId(roomId),
      m_usRetryMax(kDefaultRetryMax), m_usRetryCount(0), m_uiRetryInterval(kDefaultRetryInterval),
      m_pHeartBeat(nullptr)
{
    Init(heartBeat);
}

// Takes ownership of the bridge, which the destructor deletes. With a null bridge the calls to it
// are skipped.
CQVSocket::CQVSocket(const long long& roomId, bool heartBeat, IQVSocketImpl* bridge)
    : m_pImpl(bridge), m_pHandler(nullptr), m_eStatus(eIdle), m_llRoomId(roomId), m_usRetryMax(kDefaultRetryMax),
      m_usRetryCount(0), m_uiRetryInterval(kDefaultRetryInterval), m_pHeartBeat(nullptr)
{
    Init(heartBeat);
}

void CQVSocket::Init(bool heartBeat)
{
    // Set before the callbacks are registered, because CloseOrFailure calls the sleeper without
    // testing it.
    m_sleeper = [](unsigned int ms) { Poco::Thread::sleep(static_cast<long>(ms)); };
    if (m_pImpl)
        m_pImpl->registerCallBack(this);
    if (heartBeat)
        m_pHeartBeat = new CQVSocketHeartBeat(this, kDefaultHeartBeatInterval);
}

CQVSocket::~CQVSocket()
{
    QV_LOG_DEBUG("CQVSocket::~CQVSocket rid=%lld", m_llRoomId);
    if (m_pHeartBeat)
        m_pHeartBeat->Stop();
    // Unregistered first: once this returns no bridge callback is running on another thread,
    // so none can reach the heartbeat after it is gone.
    if (m_pImpl)
        m_pImpl->registerCallBack(nullptr);
    if (m_pHeartBeat)
    {
        // Waits for a cycle still in progress. The bridge is deleted only afterwards because that
        // cycle may still send or connect through it. For the same reason the socket must not be
        // destroyed from a handler call made by the heartbeat.
        delete m_pHeartBeat;
        m_pHeartBeat = nullptr;
    }
    delete m_pImpl;
    m_pImpl = nullptr;
}

IQVSocketHandler* CQVSocket::Handler() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pHandler;
}

void CQVSocket::RegisterSocketHandler(IQVSocketHandler* handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pHandler = handler;
}

void CQVSocket::OpenSocketChannel(const std::string& url)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only a fresh open resets the count. RetryOrGiveUp also comes through here, with status
        // eReconnecting, and a reset then would make the retries endless.
        if (m_eStatus == eIdle || m_eStatus == eDisconnected)
            m_usRetryCount = 0;
        m_strUrl = url;
        QV_LOG_DEBUG("CQVSocket::OpenSocketChannel rid=%lld status=%s retry=%u", m_llRoomId, StatusName(m_eStatus),
                     static_cast<unsigned>(m_usRetryCount));
    }
    if (m_pImpl)
        m_pImpl->connect(url);
}

// Text is dropped, not queued, unless the socket is connected; the caller gets no sign of it apart
// from the log.
void CQVSocket::Send(const std::string& text)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_eStatus != eConnect)
        {
            QV_LOG_DEBUG("Status is not eConnect, Discard MSG (rid=%lld, %zu bytes)", m_llRoomId, text.size());
            return;
        }
    }
    if (m_pImpl)
        m_pImpl->send(text);
}

void CQVSocket::CloseSocketChannel()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_eStatus != eConnect)
            return;
        // Set before close() is called, so that a close callback arriving at once is taken as the
        // wanted end and not as a lost connection to retry.
        m_eStatus = eDisconnecting;
        QV_LOG_DEBUG("CQVSocket::CloseSocketChannel rid=%lld status eConnect -> eDisconnecting", m_llRoomId);
    }
    if (m_pImpl)
        m_pImpl->close();
    if (m_pHeartBeat)
        m_pHeartBeat->Stop();
}

void CQVSocket::SetHeartBeatInterval(const long& milliseconds)
{
    if (m_pHeartBeat)
        m_pHeartBeat->SetInterval(milliseconds);
}

void CQVSocket::SetRetryMax(const unsigned short& count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Takes effect at the next failure; 0 means giving up without any retry.
    m_usRetryMax = count;
}

void CQVSocket::SetRetryInterval(const unsigned int& milliseconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_uiRetryInterval = milliseconds;
}

void CQVSocket::SetSleeper(std::function<void(unsigned int)> sleeper)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An empty function is ignored, which keeps m_sleeper callable.
    if (sleeper)
        m_sleeper = std::move(sleeper);
}

int CQVSocket::GetStatus() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_eStatus;
}

unsigned short CQVSocket::GetRetryCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_usRetryCount;
}

void CQVSocket::OnConnectDidOpen()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        QV_LOG_DEBUG("CQVSocket::OnConnectDidOpen rid=%lld status %s -> eConnect", m_llRoomId, StatusName(m_eStatus));
        // Set before the handler is told, so the handler can already send from its callback.
        m_eStatus = eConnect;
    }
    if (IQVSocketHandler* h = Handler())
        h->OnConnectDidOpen(m_llRoomId);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Cleared only after the handler returns, so during the callback GetRetryCount still tells
        // how many retries this connection took.
        m_usRetryCount = 0;
    }
    if (m_pHeartBeat)
        m_pHeartBeat->Start();
}

void CQVSocket::OnReceiveMessage(const std::string& text)
{
    // Beat echoes are not filtered out; the handler receives them like other messages.
    if (m_pHeartBeat)
        m_pHeartBeat->HealthCheck(text);
    if (IQVSocketHandler* h = Handler())
        h->OnReceiveMessage(text, m_llRoomId);
}

void CQVSocket::OnFailWithError(int code) { CloseOrFailure(true, code); }

void CQVSocket::OnCloseWithCode(int code) { CloseOrFailure(false, code); }

void CQVSocket::CloseOrFailure(bool failure, int code)
{
    // Stopped first so that the timer does not start a reconnect of its own while this one is
    // being handled.
    if (m_pHeartBeat)
        m_pHeartBeat->Stop();
    // Platform errors that end handling here.
    if (failure && (code == 4 || code == 5))
        return;

    int status;
    unsigned int interval;
    std::function<void(unsigned int)> sleeper;
    {
        // Everything needed later is copied here, because the sleep below may last the whole
        // interval and must not block other users of the mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        status = m_eStatus;
        interval = m_uiRetryInterval;
        sleeper = m_sleeper;
        if (status == eDisconnecting)
            m_eStatus = eDisconnected;
        QV_LOG_DEBUG("CQVSocket::%s rid=%lld code=%d status=%s", failure ? "OnFailWithError" : "OnCloseWithCode",
                     m_llRoomId, code, StatusName(status));
    }
    // The close was asked for, so there is no retry; the handler learns only whether it ended
    // cleanly or with an error.
    if (status == eDisconnecting)
    {
        if (IQVSocketHandler* h = Handler())
        {
            if (failure)
                h->OnFailWithError(IQVSocketHandler::eFailWhileClosing, m_llRoomId);
            else
                h->OnConnectDidClose(m_llRoomId);
        }
        return;
    }
    // A lost connection is retried at once, and only failed retries wait. With a maximum of 3 and
    // 2000 ms, the drop leads to attempt 1 immediately, attempts 2 and 3 follow after 2000 ms
    // each, and the failure of attempt 3 waits once more before giving up.
    if (status == eReconnecting)
        sleeper(interval);
    else if (status == eConnect)
    {
        if (IQVSocketHandler* h = Handler())
            h->OnReconnecting(m_llRoomId);
    }

    RetryOrGiveUp(IQVSocketHandler::eRetryExhausted);
}

void CQVSocket::RetryOrGiveUp(IQVSocketHandler::ESocketError exhausted)
{
    bool retry = false;
    std::string url;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_usRetryCount < m_usRetryMax)
        {
            // The status has to be eReconnecting before OpenSocketChannel runs, or the count
            // raised here could be cleared there.
            m_eStatus = eReconnecting;
            ++m_usRetryCount;
            url = m_strUrl;
            retry = true;
        }
        else
            m_eStatus = eDisconnected;
        QV_LOG_DEBUG("CQVSocket rid=%lld status -> %s retry=%u", m_llRoomId, StatusName(m_eStatus),
                     static_cast<unsigned>(m_usRetryCount));
    }
    // Called after the lock has ended because OpenSocketChannel takes the same non-recursive
    // mutex. The URL copy stays valid even if another thread opens a different one.
    if (retry)
        OpenSocketChannel(url);
    else if (IQVSocketHandler* h = Handler())
        h->OnFailWithError(exhausted, m_llRoomId);
}

void CQVSocket::HeartBeatReconnect()
{
    // Runs inside the heartbeat's cycle. Beats resume when OnConnectDidOpen reports the new
    // connection.
    if (m_pHeartBeat)
        m_pHeartBeat->Stop();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The status may have changed since the cycle began. If a close or failure is already
        // being handled, a second reconnect would compete with it.
        if (m_eStatus != eConnect)
            return;
    }
    if (IQVSocketHandler* h = Handler())
        h->OnReconnecting(m_llRoomId);
    RetryOrGiveUp(IQVSocketHandler::eHeartBeatExhausted);
}

} // namespace QVFramework
