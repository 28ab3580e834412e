#pragma once
#include "QVFramework/socket/IQVSocket.h"
#include "QVFramework/socket/IQVSocketHandler.h"
#include "QVFramework/socket/IQVSocketImpl.h"
#include "QVFramework/socket/IQVSocketImplHandler.h"

#include <Poco/Mutex.h>
#include <Poco/Timer.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <string>

namespace QVFramework {

// One client web socket of one room: opens through its bridge, reconnects by itself when the
// connection drops, optionally watches its health with an application-level heartbeat and
// reports every event to its handler. Status, retry count and URL are shared by the owner's
// thread, the bridge's callback threads and the heartbeat's timer thread; they are guarded by
// one mutex that is never held across a handler or bridge call.
class CQVSocket : public IQVSocket, public IQVSocketImplHandler
{
public:
    enum EStatus
    {
        eIdle = 0,
        eConnect = 2,
        eReconnecting = 3,
        eDisconnecting = 4,
        eDisconnected = 5,
    };

    static constexpr unsigned short kDefaultRetryMax = 3;
    static constexpr unsigned int kDefaultRetryInterval = 1000;
    static constexpr long kDefaultHeartBeatInterval = 10000;

    class CQVSocketHeartBeat
    {
    public:
        static constexpr int kFullScore = 100;
        static constexpr int kThreshold = 60;
        static constexpr int kPenalty = 10;

        CQVSocketHeartBeat(CQVSocket* owner, long interval);
        ~CQVSocketHeartBeat();
        CQVSocketHeartBeat(const CQVSocketHeartBeat&) = delete;
        CQVSocketHeartBeat& operator=(const CQVSocketHeartBeat&) = delete;

        // Never on the timer's own thread.
        void Start();
        // Safe anywhere, also inside a cycle: does not wait for the timer thread.
        void Stop();
        void SetInterval(long milliseconds);
        long GetInterval() const;
        // An echo removes its beat from the outstanding set.
        void HealthCheck(const std::string& text);
        // One timer cycle (what the timer runs).
        void Cycle();
        void onCycle(Poco::Timer& timer);

        int GetScore() const;
        size_t GetOutstandingCount() const;
        bool IsStarted() const;
        // Seconds since the epoch that beats carry; replaceable so tests control them.
        void SetClock(std::function<long long()> secondsNow);

    private:
        void ScoreMe();
        bool IsSocketHealthy() const;
        void GenerateHeartBeat();
        void ReconnectSocket();

        CQVSocket* m_pOwner; // not owned
        std::atomic<long> m_lInterval;
        mutable Poco::FastMutex m_mutex; // guards the beats, the score and the clock
        std::set<std::string> m_setBeats;
        int m_iScore;
        int m_iThreshold;
        Poco::Mutex m_cycleMutex; // serialises cycles against Start
        Poco::Timer m_timer;
        std::atomic<bool> m_bStarted;
        std::function<long long()> m_clock;
    };

    CQVSocket(const long long& roomId, bool heartBeat);
    // With another connection than the Java bridge (owned).
    CQVSocket(const long long& roomId, bool heartBeat, IQVSocketImpl* bridge);
    // Never from inside one of this socket's own callbacks.
    ~CQVSocket() override;
    CQVSocket(const CQVSocket&) = delete;
    CQVSocket& operator=(const CQVSocket&) = delete;

    void OpenSocketChannel(const std::string& url) override;
    void Send(const std::string& text) override;
    void CloseSocketChannel() override;
    void RegisterSocketHandler(IQVSocketHandler* handler) override;
    void SetHeartBeatInterval(const long& milliseconds) override;
    void SetRetryMax(const unsigned short& count) override;
    void SetRetryInterval(const unsigned int& milliseconds) override;

    void OnReceiveMessage(const std::string& text) override;
    void OnFailWithError(int code) override;
    void OnCloseWithCode(int code) override;
    void OnConnectDidOpen() override;

    // Called by the heartbeat when the connection is unhealthy.
    void HeartBeatReconnect();

    int GetStatus() const;
    unsigned short GetRetryCount() const;
    long long GetRoomId() const { return m_llRoomId; }
    CQVSocketHeartBeat* GetHeartBeat() { return m_pHeartBeat; }
    // How the retry pause is waited; replaceable so tests need not wait.
    void SetSleeper(std::function<void(unsigned int milliseconds)> sleeper);

private:
    void Init(bool heartBeat);
    void CloseOrFailure(bool failure, int code);
    // The next reconnect while tries are left, else the end of the socket with this error.
    void RetryOrGiveUp(IQVSocketHandler::ESocketError exhausted);
    IQVSocketHandler* Handler() const;

    IQVSocketImpl* m_pImpl;
    IQVSocketHandler* m_pHandler;
    int m_eStatus;
    std::string m_strUrl;
    const long long m_llRoomId;
    unsigned short m_usRetryMax;
    unsigned short m_usRetryCount;
    unsigned int m_uiRetryInterval;
    CQVSocketHeartBeat* m_pHeartBeat;
    std::function<void(unsigned int)> m_sleeper;
    mutable std::mutex m_mutex;
};

} // namespace QVFramework
