/*
 * Runs a plain and a TLS chat server for each suite and answers the game API's "chatroom_info"
 * query with the address of one of them. Each lookup records its parameters and takes a token from
 * a queue the test may have filled; both lists are shared with the test under one mutex. The suite
 * setup creates the lists before the handler that writes to them, and each test's SetUp empties
 * them.
 */
#include "ChatSupport.h"

#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/storage/model/user/CUser.h"
#include "testserver/GameApiCall.h"

namespace chattest {

testserver::ChatServer* ChatScreenTest::s_chat = nullptr;
testserver::ChatServer* ChatScreenTest::s_chatTls = nullptr;
bool ChatScreenTest::s_useTls = false;
std::mutex ChatScreenTest::s_mutex;
std::vector<Json::Value>* ChatScreenTest::s_lookups = nullptr;
std::vector<std::string>* ChatScreenTest::s_tokens = nullptr;

void ChatScreenTest::SetUpTestSuite()
{
    ScreenTest::SetUpTestSuite();
    s_lookups = new std::vector<Json::Value>();
    s_tokens = new std::vector<std::string>();
    s_chat = new testserver::ChatServer();
    s_chat->start();
    s_chatTls = new testserver::ChatServer();
    s_chatTls->startTls();
    const int port = s_chat->port();
    const int tlsPort = s_chatTls->port();
    s_api->addQuery("chatroom_info", [port, tlsPort](testserver::GameApiCall& call, const Json::Value& params) {
        std::string token = "chat-" + std::to_string(call.world().nextId("chat-token"));
        {
            std::lock_guard<std::mutex> lock(s_mutex);
            s_lookups->push_back(params);
            // After NextTokens({"a"}) the first lookup hands out "a" and the second falls back to
            // a fresh "chat-" token.
            if (!s_tokens->empty())
            {
                token = s_tokens->front();
                s_tokens->erase(s_tokens->begin());
            }
        }
        // Type 1 with key 6000000002 gets room 6000000002; other lookups land in room 1.
        const bool priv = params.isObject() && params["rm_type"].isIntegral() && params["rm_type"].asInt() == 1;
        Json::Value v(Json::objectValue);
        v["rid"] = Json::Int64(priv ? params["rm_key"].asInt64() : 1);
        v["ut"] = token;
        v["host"] = "127.0.0.1";
        v["port"] = s_useTls ? tlsPort : port;
        return v;
    });
}

void ChatScreenTest::TearDownTestSuite()
{
    s_chat->stop();
    delete s_chat;
    s_chat = nullptr;
    s_chatTls->stop();
    delete s_chatTls;
    s_chatTls = nullptr;
    // The lists are deleted after the base teardown, because the handler registered on s_api
    // dereferences them at each lookup.
    ScreenTest::TearDownTestSuite();
    delete s_lookups;
    s_lookups = nullptr;
    delete s_tokens;
    s_tokens = nullptr;
}

void ChatScreenTest::SetUp()
{
    ScreenTest::SetUp();
    std::lock_guard<std::mutex> lock(s_mutex);
    s_lookups->clear();
    s_tokens->clear();
}

void ChatScreenTest::TearDown()
{
    ScreenTest::TearDown();
}

long long ChatScreenTest::SignInAs(const std::string& name)
{
    const long long pid = SignIn();
    QVTemplate::storage::CUserPtr user(new QVTemplate::storage::CUser());
    user->SetPid(pid);
    user->SetName(name);
    s_core->GetAccountManager()->SetCurrentUser(user);
    return pid;
}

void ChatScreenTest::NextTokens(const std::vector<std::string>& tokens)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    *s_tokens = tokens;
}

std::vector<Json::Value> ChatScreenTest::Lookups()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return *s_lookups;
}

size_t ChatScreenTest::Asked()
{
    // A request counts once, however often its "getinfo" field names the query.
    size_t n = 0;
    for (const testserver::GameApi::Seen& seen : s_api->seen())
    {
        auto q = seen.fields.find("getinfo");
        n += q != seen.fields.end() && q->second.find("chatroom_info") != std::string::npos ? 1 : 0;
    }
    return n;
}

} // namespace chattest
