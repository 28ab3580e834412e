#pragma once
// A table of the emulator with a user and two bots, driven directly (no HTTP), with a socket that
// records every frame pushed to the user.
#include "testserver/TableEmulator.h"

#include <json/json.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tabletest {

class RecordingConnection : public testserver::ITableConnection
{
public:
    void Send(const std::string& frame) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_frames.push_back(frame);
        m_all.push_back(frame);
    }
    void Close() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = true;
    }
    std::vector<std::string> Frames() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_frames;
    }
    // Every frame since the start, whatever Clear did.
    std::vector<std::string> All() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_all;
    }
    bool Closed() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_closed;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_frames.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_frames;
    std::vector<std::string> m_all;
    bool m_closed = false;
};

inline Json::Value Parse(const std::string& text)
{
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(text);
    Json::parseFromStream(builder, in, &value, &errors);
    return value;
}

inline int Code(int rank, int suit = 1) { return (suit - 1) * 13 + rank; }

// The deck of the scripted hand, in the order the table deals: first cards (bot 1, bot 2, user),
// the dealer's hole card, second cards, the dealer's up card, then bot 2's hit, the user's hit and
// the dealer's hit. Bot 1 stands on 17, bot 2 busts, the user makes 20, the dealer busts with 26.
inline std::vector<int> ScriptedHand()
{
    return {Code(10), Code(9), Code(10, 2), Code(10, 3), Code(7), Code(5), Code(6), Code(6, 2),
            Code(10, 4), Code(4), Code(13)};
}

struct TableFixture
{
    static testserver::TableEmulator::Options Opts()
    {
        testserver::TableEmulator::Options o;
        o.seed = 42;
        o.startDelay = 5;
        return o;
    }

    TableFixture() : emulator(clock, Opts())
    {
        emulator.AddRoom(3, 100, 10);
        user = emulator.AddUser("user-token", "User", 10000);
        other = emulator.AddUser("other-token", "Other", 10000);
        table = emulator.OpenTable(3);
        bot1 = emulator.AddBot(table, "Bot One", 5000);
        bot2 = emulator.AddBot(table, "Bot Two", 5000);
        socket = std::make_shared<RecordingConnection>();
        connection = emulator.ConnectSocket(socket);
        Json::Value init(Json::objectValue);
        init["msg_type"] = "init_ws";
        init["token"] = "user-token";
        init["tid"] = std::to_string(table);
        emulator.OnSocketText(connection, Json::FastWriter().write(init));
    }

    testserver::TableReply Act(const std::string& action, testserver::TableFields fields,
                               const std::string& token = "user-token")
    {
        fields["gamble_id"] = "2";
        fields["room_id"] = "3";
        fields["table_id"] = std::to_string(table);
        return emulator.Handle("game", action, token, fields);
    }

    testserver::TableReply Move(const std::string& type, testserver::TableFields fields = {},
                                const std::string& token = "user-token")
    {
        fields["action_type"] = type;
        if (!fields.count("game_id"))
            fields["game_id"] = std::to_string(emulator.GetGameId(table));
        return Act("perform_act", fields, token);
    }

    // The user's current sequence number as the socket told it (the sn_list of the last frame).
    long long SnFromStream(long long pid) const
    {
        long long sn = 0;
        for (const std::string& frame : socket->All())
        {
            Json::Value m = Parse(frame);
            for (const Json::Value& txn : m["game_txn"])
                for (const Json::Value& e : txn["sn_list"])
                    if (e["pid"].asInt64() == pid && e["sn"].asInt64() > sn)
                        sn = e["sn"].asInt64();
        }
        return sn;
    }

    testserver::TableReply Join()
    {
        return Act("join_game", {});
    }

    testserver::TableReply Bet(long long amount)
    {
        return Move("bj_set_bet", {{"pid", std::to_string(user)}, {"bet_amount", std::to_string(amount)}});
    }

    testserver::TableReply UserMove(const std::string& type, int hand = 0, long long sn = -1)
    {
        return Move(type, {{"pid", std::to_string(user)}, {"hand", std::to_string(hand)},
                           {"sn", std::to_string(sn >= 0 ? sn : SnFromStream(user))}});
    }

    testserver::TableReply Stage(int stage)
    {
        return Move("bj_next_stage", {{"stage", std::to_string(stage)}});
    }

    // Joined, bet 500 and dealt: the bots have played, the user is to play with 16.
    void DealScriptedHand()
    {
        emulator.ScriptDeck(table, ScriptedHand());
        Join();
        Bet(500);
        clock.Advance(5);
        Act("start_game", {{"game_id", std::to_string(emulator.GetGameId(table))}});
    }

    testserver::TableManualClock clock;
    testserver::TableEmulator emulator;
    long long user = 0;
    long long other = 0;
    long long table = 0;
    long long bot1 = 0;
    long long bot2 = 0;
    std::shared_ptr<RecordingConnection> socket;
    long long connection = 0;
};

// Checks what the table's clients rely on in a run of frames: per game, transaction ids 1, 2, 3 ...
// with no gap once repeats are set aside, every transaction's own player holding its id in the
// sequence-number list, and, taken in id order (the order the client releases them), no player's
// number moving backwards. Empty when consistent.
inline std::string CheckNumbering(const std::vector<std::string>& frames)
{
    std::map<long long, std::map<long long, Json::Value>> games;
    for (const std::string& frame : frames)
    {
        Json::Value m = Parse(frame);
        for (const Json::Value& txn : m["game_txn"])
            games[m["game_id"].asInt64()].emplace(txn["gtid"].asInt64(), txn);
    }
    std::ostringstream problems;
    for (const auto& game : games)
    {
        // A socket that joined mid-game starts from the first id it was sent.
        long long expect = game.second.begin()->first;
        std::map<long long, long long> lastSn;
        for (const auto& entry : game.second)
        {
            const long long gtid = entry.first;
            const Json::Value& txn = entry.second;
            if (gtid != expect)
                problems << "game " << game.first << ": gap before " << gtid << "; ";
            expect = gtid + 1;
            bool own = false;
            for (const Json::Value& e : txn["sn_list"])
            {
                const long long p = e["pid"].asInt64();
                const long long sn = e["sn"].asInt64();
                own = own || (p == txn["pid"].asInt64() && sn == gtid);
                if (sn < lastSn[p])
                    problems << "game " << game.first << " gtid " << gtid << ": sn of " << p << " went back; ";
                lastSn[p] = std::max(lastSn[p], sn);
            }
            if (!own)
                problems << "game " << game.first << " gtid " << gtid << ": own sn missing; ";
        }
    }
    return problems.str();
}

} // namespace tabletest
