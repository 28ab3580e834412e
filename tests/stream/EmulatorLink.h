#pragma once
// The table emulator as the client's table socket and missing-transaction query see it, in-process:
// frames both ways wait in a mailbox the test pumps, so no callback runs inside connect, send or close.
#include "blackjack/transaction/IBJMissingTransQuery.h"
#include "QVFramework/socket/IQVSocketImpl.h"
#include "QVFramework/socket/IQVSocketImplHandler.h"
#include "QVTemplate/storage/model/game/CInGameIdentity.h"
#include "testserver/TableEmulator.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace streamtest {

using testserver::TableEmulator;
using blackjack::transaction::IBJMissingTransQuery;

// Everything the bridge would do asynchronously waits in one queue until the test pumps it, so
// no callback ever runs inside connect, send or close.
class Mailbox
{
public:
    void Post(std::function<void()> f)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(std::move(f));
    }
    bool RunAll()
    {
        bool ran = false;
        for (;;)
        {
            std::function<void()> f;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_queue.empty())
                    return ran;
                f = std::move(m_queue.front());
                m_queue.pop_front();
            }
            f();
            ran = true;
        }
    }

private:
    std::mutex m_mutex;
    std::deque<std::function<void()>> m_queue;
};

struct Link
{
    std::mutex mutex;
    QVFramework::IQVSocketImplHandler* handler = nullptr;
    std::vector<std::string> sent; // what the client sent

    // Callbacks run on the test thread, outside the lock, as the socket's thread would.
    QVFramework::IQVSocketImplHandler* Handler()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return handler;
    }
};

class EmulatorConnection : public testserver::ITableConnection
{
public:
    EmulatorConnection(std::shared_ptr<Link> link, Mailbox& mail) : m_link(link), m_mail(mail) {}
    void Send(const std::string& frame) override
    {
        std::shared_ptr<Link> link = m_link;
        m_mail.Post([link, frame] {
            if (auto* h = link->Handler())
                h->OnReceiveMessage(frame);
        });
    }
    // The server dropped the connection: the client hears it as a socket closed under it.
    void Close() override
    {
        std::shared_ptr<Link> link = m_link;
        m_mail.Post([link] {
            if (auto* h = link->Handler())
                h->OnCloseWithCode(1006);
        });
    }

private:
    std::shared_ptr<Link> m_link;
    Mailbox& m_mail;
};

class EmulatorBridge : public ::IQVSocketImpl
{
public:
    EmulatorBridge(TableEmulator& emulator, Mailbox& mail, std::shared_ptr<Link> link)
        : m_emulator(emulator), m_mail(mail), m_link(link)
    {
    }
    ~EmulatorBridge() override
    {
        std::lock_guard<std::mutex> lock(m_link->mutex);
        m_link->handler = nullptr;
    }
    void connect(const std::string& url) override
    {
        m_url = url;
        std::shared_ptr<Link> link = m_link;
        TableEmulator& emulator = m_emulator;
        auto id = m_connection;
        Mailbox& mail = m_mail;
        m_mail.Post([link, &emulator, id, &mail] {
            *id = emulator.ConnectSocket(std::make_shared<EmulatorConnection>(link, mail));
            if (auto* h = link->Handler())
                h->OnConnectDidOpen();
        });
    }
    void send(const std::string& text) override
    {
        m_link->sent.push_back(text); // the test thread sends and reads
        TableEmulator& emulator = m_emulator;
        auto id = m_connection;
        m_mail.Post([&emulator, id, text] { emulator.OnSocketText(*id, text); });
    }
    void close() override
    {
        TableEmulator& emulator = m_emulator;
        auto id = m_connection;
        m_mail.Post([&emulator, id] {
            if (*id)
                emulator.DisconnectSocket(*id);
        });
    }
    void registerCallBack(QVFramework::IQVSocketImplHandler* handler) override
    {
        std::lock_guard<std::mutex> lock(m_link->mutex);
        m_link->handler = handler;
    }

private:
    TableEmulator& m_emulator;
    Mailbox& m_mail;
    std::shared_ptr<Link> m_link;
    std::shared_ptr<long long> m_connection = std::make_shared<long long>(0);
    std::string m_url;
};

// Missing transactions asked of the emulator as the game server would be asked.
class EmulatorQuery : public IBJMissingTransQuery
{
public:
    EmulatorQuery(TableEmulator& emulator, const std::string& token) : m_emulator(emulator), m_token(token) {}
    void ListGameTrans(const Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>& identity,
                       const long long& currentId) override
    {
        Record("list_game_txn", currentId);
        m_emulator.Handle("game", "list_game_txn", m_token,
                          {{"gamble_id", std::to_string(identity->GetGambleId())},
                           {"room_id", std::to_string(identity->GetRoomId())},
                           {"table_id", std::to_string(identity->GetTableId())},
                           {"game_id", std::to_string(identity->GetGameId())},
                           {"gtid", std::to_string(currentId)}});
    }
    void ListPlayerTrans(const Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>& identity,
                         const long long& ptid) override
    {
        Record("list_player_txn", ptid);
        m_emulator.Handle("game", "list_player_txn", m_token,
                          {{"gamble_id", std::to_string(identity->GetGambleId())},
                           {"room_id", std::to_string(identity->GetRoomId())},
                           {"table_id", std::to_string(identity->GetTableId())},
                           {"ptid", std::to_string(ptid)}});
    }
    std::vector<std::string> Calls() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }

private:
    void Record(const std::string& what, long long id)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(what + " " + std::to_string(id));
    }
    TableEmulator& m_emulator;
    std::string m_token;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

} // namespace streamtest
