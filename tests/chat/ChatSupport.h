#pragma once
// A chat server beside the screens' test server, and the game API's room lookup pointing at it.
#include "support/ScreenTest.h"
#include "testserver/ChatServer.h"

#include <json/value.h>

#include <mutex>
#include <string>
#include <vector>

namespace chattest {

class ChatScreenTest : public screentest::ScreenTest
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The signed-in user the controllers read: a fresh player with this name.
    static long long SignInAs(const std::string& name);
    // "chatroom_info" parameters as they arrived since SetUp.
    static std::vector<Json::Value> Lookups();
    // Room lookups the game server was sent, answered or refused.
    static size_t Asked();
    // The chat tokens the next lookups hand out, in order (afterwards fresh ones).
    static void NextTokens(const std::vector<std::string>& tokens);
    // Polls the chat server (other threads) while ticking the render thread.
    static bool Until(const std::function<bool()>& done) { return Pump(done, 15000); }

    static testserver::ChatServer* s_chat;
    // The same chat server over TLS (test CA); lookups point at it while s_useTls is set.
    static testserver::ChatServer* s_chatTls;
    static bool s_useTls;

private:
    static std::mutex s_mutex;
    static std::vector<Json::Value>* s_lookups;
    static std::vector<std::string>* s_tokens;
};

} // namespace chattest
