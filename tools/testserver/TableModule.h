#pragma once
#include "testserver/GameApi.h"
#include "testserver/Module.h"
#include "testserver/TableEmulator.h"

#include <Poco/Net/WebSocket.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace testserver {

// Puts the table emulator on a server: the table commands of the game API, and the table web
// socket at "/" of the same listener (the client connects to "ws://host:port" with no path).
class TableModule : public Module
{
public:
    TableModule(GameApi& api, TableClock& clock, const TableEmulator::Options& options = TableEmulator::Options());
    ~TableModule() override;

    const char* name() const override { return "table"; }
    void install(TestServer& server) override;

    TableEmulator& emulator() { return *m_emulator; }
    // The account's chips as the server's ledger holds them (the account record; the table's own
    // balance for a player the game world does not know). Read only.
    long long LedgerChips(long long pid);
    // GET kLedgerPath?pid=N answers {"pid", "chips", "gold" (an account's), "seated", "table_id",
    // "room_id", "table_mode" (0 open, 1 friends only, 2 by invitation), "players"}:
    // the ledger and the seat, for a tool that plays against this server from outside.
    static const char* const kLedgerPath;
    // Refused, the table socket's open connections are closed and new ones answered 503 before
    // their handshake, so a client's reconnects fail until it gives up; taken again, they open.
    void RefuseSockets(bool refused);
    // The server program's table acts on its own time-outs: a thread runs the emulator's Expire
    // once a second until the module goes. Tests call Expire themselves instead.
    void StartOwnTimeouts();
    // Where the table learns a caller's friends and invitations (the game world), asked on every
    // table command with the world's lock held; without it friends-only and private tables seat
    // only their openers.
    typedef std::function<void(long long pid, std::set<long long>& friends, std::set<long long>& invitedTables)>
        SocialSource;
    void SetSocialSource(SocialSource source) { m_socialSource = std::move(source); }

private:
    void OnCall(GameApiCall& call);
    void ServeLedger(Exchange& ex);
    void ServeSocket(Poco::Net::WebSocket& ws);

    GameApi& m_api;
    TestServer* m_server = nullptr;
    TableClock& m_clock;
    std::unique_ptr<TableEmulator> m_emulator;
    std::mutex m_tickMutex;
    std::condition_variable m_tickWake;
    bool m_tickStop = false;
    std::thread m_ticker;
    SocialSource m_socialSource;
};

} // namespace testserver
