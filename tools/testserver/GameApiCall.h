#pragma once
#include "testserver/GameApiWorld.h"
#include "testserver/RecordedRequest.h"

#include <json/json.h>

#include <map>
#include <string>

namespace testserver {

// One game-API request as a handler sees it: the checked form fields, the signed-in player
// (when the token is known) and the reply being built.
class GameApiCall
{
public:
    GameApiCall(GameApiWorld& world, const RecordedRequest& request, std::map<std::string, std::string> fields);

    GameApiWorld& world() { return m_world; }
    const RecordedRequest& request() const { return m_request; }
    const std::map<std::string, std::string>& fields() const { return m_fields; }
    bool has(const std::string& name) const { return m_fields.count(name) != 0; }
    std::string field(const std::string& name, const std::string& dflt = "") const;
    // Decimal field as a 64-bit number; dflt when absent or not a number.
    long long fieldInt64(const std::string& name, long long dflt = 0) const;
    // A field holding the text of a JSON value (the id lists, "param"); null when it does not parse.
    Json::Value fieldJson(const std::string& name) const;

    const std::string& controller() const { return m_controller; }
    const std::string& action() const { return m_action; }
    const std::string& token() const { return m_token; }
    // The player the token belongs to, or null.
    GameApiPlayer* player() const { return m_player; }
    void setPlayer(GameApiPlayer* p) { m_player = p; }

    // Top-level reply members the action handler adds ("pid", "gtid", ...).
    Json::Value& reply() { return m_reply; }
    // Answer "suc" 0 with these error members instead of success.
    void fail(int errCode, const std::string& errMsg);
    bool failed() const { return m_failed; }
    int errCode() const { return m_errCode; }
    const std::string& errMsg() const { return m_errMsg; }

private:
    GameApiWorld& m_world;
    const RecordedRequest& m_request;
    std::map<std::string, std::string> m_fields;
    std::string m_controller;
    std::string m_action;
    std::string m_token;
    GameApiPlayer* m_player = nullptr;
    Json::Value m_reply;
    bool m_failed = false;
    int m_errCode = 0;
    std::string m_errMsg;
};

} // namespace testserver
