/*
 * Puts the table emulator behind a test server by way of game API commands, a web socket and a
 * small JSON ledger page. A command goes through OnCall, which brings the emulator's balance level
 * with the account record, runs the command and writes the outcome back. On the socket, the
 * request's own thread reads and passes whole text messages to the emulator, while frames for the
 * client go through a queue to a writer thread. install has to run first, since it stores the
 * server pointer and registers the handlers.
 */
#include "testserver/TableModule.h"

#include <Poco/Exception.h>
#include <Poco/NumberParser.h>
#include <Poco/URI.h>
#include <Poco/Net/NetException.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace testserver {

namespace {

// Controller and action pairs. install gives them one shared handler, which passes the names on
// from the call, so a new emulator command reaches it through this module only once it is listed
// here.
const char* const kCommands[][2] = {
    {"game", "get_table"},       {"game", "join_game"},     {"game", "leave_game"},      {"game", "leave_after_game"},
    {"game", "start_game"},      {"game", "perform_act"},   {"game", "claim_reward"},    {"game", "get_game_status"},
    {"game", "list_game_txn"},   {"game", "list_player_txn"}, {"game", "list_table_txn"}, {"user", "update_user_stats"},
};

// Frames queued by the emulator and written by a thread of their own, so a slow reader never
// blocks the table.
class TableWebSocketConnection : public ITableConnection
{
public:
    explicit TableWebSocketConnection(Poco::Net::WebSocket& ws) : m_ws(ws), m_writer([this] { Write(); }) {}

    // The thread has to be joined before its members go: destroying a std::thread that is still
    // joinable ends the program.
    ~TableWebSocketConnection() override { Stop(); }

    void Send(const std::string& frame) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopped)
            return;
        m_queue.push_back(frame);
        m_wake.notify_one();
    }

    // Poco's shutdown sends the peer a close frame. Nothing is joined or released here; the read
    // loop in ServeSocket ends afterwards and does the cleaning up. A failure is ignored because
    // the peer may already be gone.
    void Close() override
    {
        try
        {
            m_ws.shutdown();
        }
        catch (...)
        {
        }
    }

    // Can be called twice, as it is by ServeSocket and then the destructor: the second call finds
    // nothing to join. The join is made without the lock because the writer needs the mutex to
    // wake and see the flag.
    void Stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopped = true;
            m_wake.notify_one();
        }
        if (m_writer.joinable())
            m_writer.join();
    }

private:
    void Write()
    {
        for (;;)
        {
            std::string frame;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopped || !m_queue.empty(); });
                // The flag is looked at before the queue, so frames still waiting at a stop are
                // dropped.
                if (m_stopped)
                    return;
                frame = std::move(m_queue.front());
                m_queue.pop_front();
            }
            try
            {
                // Sent without the lock, so that Send can go on queueing while a slow peer holds
                // up this call.
                m_ws.sendFrame(frame.data(), static_cast<int>(frame.size()), Poco::Net::WebSocket::FRAME_TEXT);
            }
            catch (...)
            {
                return;
            }
        }
    }

    Poco::Net::WebSocket& m_ws;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::string> m_queue;
    bool m_stopped = false;
    // Declared last because members are built in declaration order: the thread starts at once and
    // uses the mutex, the condition, the queue and the flag above.
    std::thread m_writer;
};

} // namespace

// The API and the clock are held by reference and have to outlive the module.
TableModule::TableModule(GameApi& api, TableClock& clock, const TableEmulator::Options& options)
    : m_api(api), m_clock(clock), m_emulator(new TableEmulator(clock, options))
{
}

// The ticker calls into the emulator, so it is joined here, before the members are destroyed. The
// flag is set under the mutex so that the ticker cannot miss it between its check and its sleep.
TableModule::~TableModule()
{
    {
        std::lock_guard<std::mutex> lock(m_tickMutex);
        m_tickStop = true;
    }
    m_tickWake.notify_all();
    if (m_ticker.joinable())
        m_ticker.join();
}

void TableModule::StartOwnTimeouts()
{
    // A ticker already running is kept; assigning over a joinable thread would end the program.
    if (m_ticker.joinable())
        return;
    m_ticker = std::thread([this] {
        std::unique_lock<std::mutex> lock(m_tickMutex);
        // wait_for gives false when a second has passed without a stop, which is the moment to
        // expire, and true once the stop flag is set, which ends the loop.
        while (!m_tickWake.wait_for(lock, std::chrono::seconds(1), [this] { return m_tickStop; }))
        {
            // Let go during Expire so that the destructor can set its flag meanwhile; the next
            // wait_for checks the flag before it sleeps.
            lock.unlock();
            m_emulator->Expire();
            lock.lock();
        }
    });
}

const char* const TableModule::kLedgerPath = "/ledger";

long long TableModule::LedgerChips(long long pid)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_api.world().mutex());
        if (const GameApiPlayer* account = m_api.world().findByPid(pid))
            return account->chips;
    }
    return m_emulator->GetChips(pid);
}

void TableModule::ServeLedger(Exchange& ex)
{
    // Stays 0 without a pid parameter, which is answered with 400 below.
    Poco::Int64 pid = 0;
    for (const auto& pair : Poco::URI(ex.request().target).getQueryParameters())
        if (pair.first == "pid")
            Poco::NumberParser::tryParse64(pair.second, pid);
    if (ex.request().method != "GET" || pid <= 0)
    {
        ex.send(Reply::json("{\"error\":\"GET ?pid=N\"}", 400));
        return;
    }
    Json::Value out(Json::objectValue);
    out["pid"] = Json::Value(static_cast<Json::Int64>(pid));
    out["chips"] = Json::Value(static_cast<Json::Int64>(LedgerChips(pid)));
    {
        std::lock_guard<std::recursive_mutex> lock(m_api.world().mutex());
        if (const GameApiPlayer* account = m_api.world().findByPid(pid))
            out["gold"] = Json::Value(static_cast<Json::Int64>(account->gold));
    }
    long long tableId = 0, roomId = 0;
    int mode = 0;
    const bool seated = m_emulator->SeatedAt(pid, tableId, roomId, mode);
    out["seated"] = seated;
    out["table_id"] = Json::Value(static_cast<Json::Int64>(seated ? tableId : 0));
    out["room_id"] = Json::Value(static_cast<Json::Int64>(seated ? roomId : 0));
    out["table_mode"] = seated ? mode : 0;
    out["players"] = Json::Value(Json::arrayValue);
    if (seated)
    {
        // Seat entries of 0 or less are left out: a seat_order of 7, 0, 12 gives players 7 and 12.
        // If the table has gone since SeatedAt was asked, the list stays empty.
        const Json::Value snapshot = m_emulator->Snapshot();
        for (const Json::Value& table : snapshot["tables"])
            if (table["table_id"].asInt64() == tableId)
                for (const Json::Value& seat : table["seat_order"])
                    if (seat.asInt64() > 0)
                        out["players"].append(seat);
    }
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    ex.send(Reply::json(Json::writeString(writer, out)));
}

void TableModule::RefuseSockets(bool refused)
{
    if (!m_server)
        return;
    // Refusal comes before the closing, or a client that reconnects at once could get in again.
    m_server->refuseWebSockets("/", refused);
    if (!refused)
        return;
    const Json::Value snapshot = m_emulator->Snapshot();
    for (const Json::Value& table : snapshot["tables"])
        m_emulator->CloseSockets(table["table_id"].asInt64());
}

// The handlers capture this, so the module has to live as long as the server or the API can call
// them.
void TableModule::install(TestServer& server)
{
    m_server = &server;
    server.route(kLedgerPath, [this](Exchange& ex) { ServeLedger(ex); });
    for (const auto& command : kCommands)
        m_api.addAction(command[0], command[1], [this](GameApiCall& call) { OnCall(call); });
    server.webSocket("/", [this](Poco::Net::WebSocket& ws, const RecordedRequest&) { ServeSocket(ws); });
}

void TableModule::OnCall(GameApiCall& call)
{
    GameApiPlayer* player = call.player();
    if (!player)
    {
        call.fail(TableEmulator::kErrRefused, "unknown player");
        return;
    }
    call.world().srvTs = static_cast<std::int32_t>(m_clock.Now());
    // The table socket is served by the same listener; its port is known once the server runs.
    if (m_server)
        m_emulator->SetWsPort(m_server->port());
    m_emulator->EnsureUser(call.token(), player->pid, player->name, player->chips, player->level);
    // One ledger per account, the account's own record: what was paid or spent outside the table
    // since its last command (mini-games, bonuses, purchases) is in the table's balance before it
    // acts, and the table's result goes back into the record.
    const long long outside = player->chips - m_emulator->GetChips(player->pid);
    // With 1200 in the record and 1000 at the table the adjustment is 200; with 900 in the record
    // it is -100.
    if (outside != 0)
        m_emulator->AdjustChips(player->pid, outside);
    if (m_socialSource)
    {
        // Asked afresh and handed over before Handle, so the command is judged by the current
        // friends and invitations.
        std::set<long long> friends, invitedTables;
        m_socialSource(player->pid, friends, invitedTables);
        m_emulator->SetSocial(player->pid, std::move(friends), std::move(invitedTables));
    }
    TableReply reply = m_emulator->Handle(call.controller(), call.action(), call.token(), call.fields());
    // Copied key by key, so fields already in the reply under other names stay. A refused command
    // keeps its body too.
    for (const std::string& key : reply.body.getMemberNames())
        call.reply()[key] = reply.body[key];
    if (!reply.suc)
        call.fail(reply.errCode, reply.errMsg);
    // Done after a refusal as well. Without it the next command would undo the table's result: a
    // win that takes 1000 to 1100 would then look like -100 spent outside.
    player->chips = m_emulator->GetChips(player->pid);
    player->level = m_emulator->GetLevel(player->pid);
    player->exp = m_emulator->GetExp(player->pid);
}

void TableModule::ServeSocket(Poco::Net::WebSocket& ws)
{
    // The client is silent for long stretches; the server's stop shuts the socket down.
    ws.setReceiveTimeout(Poco::Timespan(3600, 0));
    // Shared with the emulator, but it refers to a socket owned by the caller, hence the order at
    // the end of this method.
    std::shared_ptr<TableWebSocketConnection> connection(new TableWebSocketConnection(ws));
    const long long id = m_emulator->ConnectSocket(connection);
    // Room for one frame of up to 65536 bytes. Poco throws on a larger one, which ends the loop; a
    // longer message has to come in several frames.
    std::vector<char> buffer(1 << 16);
    std::string message;
    for (;;)
    {
        int flags = 0;
        int n = 0;
        try
        {
            n = ws.receiveFrame(buffer.data(), static_cast<int>(buffer.size()), flags);
        }
        catch (const Poco::TimeoutException&)
        {
            continue;
        }
        catch (...)
        {
            break;
        }
        // A peer gone without a close frame (an app killed) reads as nothing at all: it is gone,
        // not an empty continuation to wait on.
        if (n == 0 && flags == 0)
            break;
        // Drops the final-fragment bit: a whole text frame has 0x81 in its low byte, which leaves
        // 1, the text opcode.
        const int opcode = flags & Poco::Net::WebSocket::FRAME_OP_BITMASK;
        if (n <= 0 && opcode != Poco::Net::WebSocket::FRAME_OP_CONT && opcode != Poco::Net::WebSocket::FRAME_OP_TEXT)
            break;
        if (opcode == Poco::Net::WebSocket::FRAME_OP_CLOSE)
            break;
        if (opcode == Poco::Net::WebSocket::FRAME_OP_TEXT || opcode == Poco::Net::WebSocket::FRAME_OP_CONT)
        {
            // Fragments are gathered until the final bit: "he" without it and then "llo" with it
            // reach the emulator once, as "hello".
            message.append(buffer.data(), static_cast<size_t>(n));
            if (flags & Poco::Net::WebSocket::FRAME_FLAG_FIN)
            {
                m_emulator->OnSocketText(id, message);
                message.clear();
            }
        }
    }
    // The emulator is told first, then the writer is joined, because the socket it writes to goes
    // away once this method has returned.
    m_emulator->DisconnectSocket(id);
    connection->Stop();
}

} // namespace testserver
