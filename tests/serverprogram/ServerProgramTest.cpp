// felthaven-testserver's --fault switches as a run uses them: the program is started on a free port
// with a getinfo-query fault, a socket close once and a fault on a payment command, and a client
// of the running program sees each do what it says, once; the switch route's payment fault as
// well, the pictures its campaigns name, and a port it cannot have.
#include "support/GameApiPeer.h"
#include "testserver/CrossSellService.h"
#include "testserver/Listen.h"

#include <gtest/gtest.h>

#include <Poco/Exception.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/WebSocket.h>
#include <Poco/StreamCopier.h>
#include <Poco/Timespan.h>
#include <json/json.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Runs the test server's binary as a child process and talks to it over loopback by HTTP and
// WebSocket, as a client would. Program starts the child, learns its port from its output and
// stops it again; the ServerProgram fixture shares one such process between its tests. Accounts
// and pending faults therefore live in that process and not in a single test, which is why some
// tests first send faults-off through the switch route. A fault is checked by sending a matching
// request twice: the first is hit, the second goes through. The port conflict test starts
// processes of its own, because there the program has to exit.
extern char** environ;

namespace {

// The program as a child process; its port is read from what it prints at start.
class Program
{
public:
    // Starts the child and returns once the port is known or cannot be learned. Nothing is thrown
    // on failure; Port() then stays 0, and the fixture's SetUp turns that into a test failure.
    explicit Program(const std::vector<std::string>& switches)
    {
        // Port 0 lets the system choose a free port, so parallel runs do not collide. The caller's
        // switches follow these arguments.
        std::vector<std::string> args = {FELTHAVEN_TESTSERVER_BIN, "--port", "0", "--no-tls"};
        args.insert(args.end(), switches.begin(), switches.end());
        // The pointers refer to the strings inside args, so args must not be changed from here
        // until execve. That call also needs the null entry at the end.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(&a[0]);
        argv.push_back(nullptr);
        // Both pipe ends close on exec, but a copy made by dup2 does not inherit that flag. The
        // child thus keeps the pipe only as its standard output.
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0)
            return;
        // If fork fails, the id is -1 and the parent's path still runs: the write end is closed,
        // the read meets the end of the pipe and the port stays 0.
        m_pid = ::fork();
        if (m_pid == 0)
        {
            ::dup2(out[1], STDOUT_FILENO);
            // Error output is dropped, so Printed() holds standard output alone.
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDERR_FILENO);
            // Closes what the child inherited from the test process, so it cannot hold the test's
            // sockets or pipes open.
            for (int fd = 3; fd < 4096; ++fd)
                ::close(fd);
            ::execve(argv[0], argv.data(), environ);
            ::_exit(127);
        }
        ::close(out[1]);
        // The parent has just closed its own write end. Without that, a child that dies early
        // would never show up as the end of the pipe.
        m_out = out[0];
        ReadPort();
    }
    ~Program()
    {
        // The check matters because kill with -1 would signal every process the user may signal.
        // After SIGTERM the wait blocks until the child has gone, so no zombie stays behind and
        // the port is free again.
        if (m_pid > 0)
        {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
        if (m_out >= 0)
            ::close(m_out);
    }

    // 0 until the program has printed its address, and for good if it never does.
    int Port() const { return m_port; }
    // Holds what was read up to the moment the port was found; later output is not collected.
    const std::string& Printed() const { return m_printed; }

private:
    // "http  http://127.0.0.1:PORT/" is among the first lines.
    void ReadPort()
    {
        // The limit of 15 seconds uses the steady clock, so a change of the system time cannot
        // shorten or stretch it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        const std::string marker = "http  http://127.0.0.1:";
        while (std::chrono::steady_clock::now() < until)
        {
            const size_t at = m_printed.find(marker);
            // A read may end in the middle of the number. With "...:80" in hand and "81/" still to
            // come, the missing slash keeps the loop reading, so 80 is not taken for the port.
            if (at != std::string::npos && m_printed.find('/', at + marker.size()) != std::string::npos)
            {
                // The conversion stops at the first character that is not a digit, here the slash
                // after the port.
                m_port = std::atoi(m_printed.c_str() + at + marker.size());
                return;
            }
            pollfd p{m_out, POLLIN, 0};
            // Waits at most 100 ms at a time, so the deadline above is checked even when the
            // program prints nothing.
            if (::poll(&p, 1, 100) <= 0)
                continue;
            char buffer[512];
            const ssize_t n = ::read(m_out, buffer, sizeof(buffer));
            // Zero bytes mean the child closed its output, normally by exiting. Waiting longer
            // would bring no port, so the search ends early.
            if (n <= 0)
                return;
            m_printed.append(buffer, static_cast<size_t>(n));
        }
    }

    pid_t m_pid = -1;
    int m_out = -1;
    int m_port = 0;
    std::string m_printed;
};

// A text that is not JSON is not reported here. Callers notice it by the reply's members or by the
// HTTP status.
Json::Value ParseJson(const std::string& text)
{
    Json::Value v;
    Json::Reader().parse(text, v);
    return v;
}

std::string Compact(const Json::Value& v)
{
    Json::StreamWriterBuilder b;
    // An empty indentation puts the document on one line, the form used for the getinfo field,
    // request bodies and socket messages.
    b["indentation"] = "";
    return Json::writeString(b, v);
}

class ServerProgram : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite. The three faults wait in the program until a
    // fitting request or socket appears: a getinfo query for client_info, a table socket, and the
    // verify action of gpayment.
    static void SetUpTestSuite()
    {
        s_program = new Program({"--fault", "failure:?client_info", "--fault", "socket-close", "--fault",
                                 "http-503:gpayment/verify"});
    }
    static void TearDownTestSuite()
    {
        delete s_program;
        s_program = nullptr;
    }
    // A fatal failure in SetUp skips the test body, so no test sends requests to port 0, and the
    // program's output is shown as the reason.
    void SetUp() override { ASSERT_GT(s_program->Port(), 0) << s_program->Printed(); }

    static Json::Value Post(const std::map<std::string, std::string>& fields, int& status)
    {
        return ParseJson(support::PostGameApi(s_program->Port(), fields, status));
    }
    // A new guest's token.
    static std::string Guest()
    {
        // Process id and counter together make the device id new for each call and each run, for
        // example program-test-4711-1 and then program-test-4711-2. Each call therefore logs in as
        // a different guest.
        static int n = 0;
        int status = 0;
        const Json::Value reply = Post({{"controller", "user"}, {"action", "login"},
                                        {"open_udid", "program-test-" + std::to_string(::getpid()) + "-" +
                                                          std::to_string(++n)}},
                                       status);
        return reply["token"].asString();
    }

    static Program* s_program;
};

Program* ServerProgram::s_program = nullptr;

TEST_F(ServerProgram, AGetinfoTargetFailsTheFirstRequestCarryingThatQueryOnly)
{
    Json::Value client(Json::objectValue);
    client["client_info"]["ver"] = "1.0";
    // The query travels as text in a form field, here {"client_info":{"ver":"1.0"}}. The fault's
    // target names the top-level member of that object.
    const std::string asksClientInfo = Compact(client);
    const struct
    {
        const char* label;
        std::map<std::string, std::string> fields;
        bool refused;
    } requests[] = {
        {"a command without the query",
         {{"controller", "track"}, {"action", "add"}, {"type", "launch"}, {"param", "{}"}},
         false},
        {"the query", {{"getinfo", asksClientInfo}}, true},
        {"the query again: the fault was once", {{"getinfo", asksClientInfo}}, false},
    };
    for (const auto& r : requests)
    {
        SCOPED_TRACE(r.label);
        int status = 0;
        const Json::Value reply = Post(r.fields, status);
        // A scripted failure is still answered with HTTP 200. The refusal is in the body, as suc 0
        // with its message.
        ASSERT_EQ(200, status);
        EXPECT_EQ(r.refused ? 0 : 1, reply["suc"].asInt());
        // Compares two truth values, so it also fails when a request that should pass carries the
        // scripted message.
        EXPECT_EQ(r.refused, reply["err_msg"].asString() == "scripted failure");
    }
}

TEST_F(ServerProgram, APaymentCommandTakesItsFault)
{
    const std::string token = Guest();
    ASSERT_FALSE(token.empty());
    // The same fields are sent twice, so only the pending fault can explain why the first answer
    // is 503 and the second 200.
    const std::map<std::string, std::string> verify = {
        {"controller", "gpayment"}, {"action", "verify"},   {"token", token},
        {"user_id", "1"},           {"open_udid", "udid"},  {"sig", "sig-SECRET"},
        {"data", R"({"orderId":"GPA.SECRET-1","productId":"bj.chips.small"})"}};
    // The first row uses the same controller with another action. It shows that the fault is tied
    // to the action as well and is not spent by a neighbouring command.
    const struct
    {
        const char* label;
        std::map<std::string, std::string> fields;
        int status;
    } requests[] = {
        {"another payment command", {{"controller", "gpayment"}, {"action", "gen_payload"}, {"token", token},
                                     {"pid", "bj.chips.small"}, {"mode", "0"}}, 200},
        {"the verification", verify, 503},
        {"the verification again: the fault was once", verify, 200},
    };
    for (const auto& r : requests)
    {
        SCOPED_TRACE(r.label);
        int status = 0;
        const Json::Value reply = Post(r.fields, status);
        EXPECT_EQ(r.status, status);
        // The body is judged only for a 200; the row that expects 503 is settled by its status
        // alone.
        if (status == 200)
            EXPECT_EQ(1, reply["suc"].asInt());
    }
}

// A table socket as the app opens it: get_table, then the socket with init_ws.
class TableSocket
{
public:
    // The WebSocket handshake happens while m_socket is constructed and uses the three members
    // before it. The init_ws message follows at once, with the table id sent as a string.
    TableSocket(int port, const std::string& token, long long tableId)
        : m_session("127.0.0.1", static_cast<Poco::UInt16>(port)),
          m_request(Poco::Net::HTTPRequest::HTTP_GET, "/", Poco::Net::HTTPMessage::HTTP_1_1),
          m_socket(m_session, m_request, m_response)
    {
        Json::Value init(Json::objectValue);
        init["msg_type"] = "init_ws";
        init["token"] = token;
        init["tid"] = std::to_string(tableId);
        const std::string text = Compact(init);
        m_socket.sendFrame(text.data(), static_cast<int>(text.size()), Poco::Net::WebSocket::FRAME_TEXT);
    }
    // Whether the server closed the socket within the time (frames it sends meanwhile are read).
    bool ClosedWithin(double seconds)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        std::vector<char> buffer(1 << 16);
        while (std::chrono::steady_clock::now() < until)
        {
            // Each receive waits at most 200 ms, so a quiet server cannot hold the loop past the
            // deadline by more than that.
            m_socket.setReceiveTimeout(Poco::Timespan(0, 200000));
            int flags = 0;
            try
            {
                const int n = m_socket.receiveFrame(buffer.data(), static_cast<int>(buffer.size()), flags);
                // Either an empty read or a close frame counts as closed. Other frames are read
                // and dropped, so ordinary table traffic does not end the wait.
                if (n <= 0 || (flags & Poco::Net::WebSocket::FRAME_OP_BITMASK) == Poco::Net::WebSocket::FRAME_OP_CLOSE)
                    return true;
            }
            catch (const Poco::TimeoutException&)
            {
            }
            catch (const Poco::Exception&)
            {
                // Any other network error, such as a reset connection, also counts as closed. The
                // timeout handler has to stand before this one, because a timeout is a
                // Poco::Exception too and would otherwise be taken for a close.
                return true;
            }
        }
        return false;
    }

private:
    // Members are constructed in the order of declaration, and m_socket needs the other three, so
    // it has to stay last.
    Poco::Net::HTTPClientSession m_session;
    Poco::Net::HTTPRequest m_request;
    Poco::Net::HTTPResponse m_response;
    Poco::Net::WebSocket m_socket;
};

// POST of a JSON body to a path of the program: the reply parsed, status the HTTP status.
Json::Value PostJson(int port, const std::string& path, const Json::Value& body, int& status)
{
    const std::string text = Compact(body);
    Poco::Net::HTTPClientSession session("127.0.0.1", static_cast<Poco::UInt16>(port));
    Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_POST, path, Poco::Net::HTTPMessage::HTTP_1_1);
    // The length is counted in bytes of the serialised body and has to be set before the request
    // is sent, since the headers go out first.
    request.setContentLength(static_cast<std::streamsize>(text.size()));
    session.sendRequest(request) << text;
    Poco::Net::HTTPResponse response;
    std::string answer;
    Poco::StreamCopier::copyToString(session.receiveResponse(response), answer);
    status = response.getStatus();
    return ParseJson(answer);
}

TEST_F(ServerProgram, APaymentFaultThroughTheSwitchRouteTakesAsAtStartUp)
{
    const std::string token = Guest();
    ASSERT_FALSE(token.empty());
    // Every call passes its own order id, so no verification here repeats an earlier purchase.
    auto verify = [&](const std::string& order, int& status) {
        return Post({{"controller", "gpayment"}, {"action", "verify"}, {"token", token}, {"user_id", "1"},
                     {"open_udid", "udid"}, {"sig", "sig-SECRET"},
                     {"data", R"({"orderId":")" + order + R"(","productId":"bj.chips.small"})"}},
                    status);
    };
    // The switch route takes the same fault text as the --fault option, as the single entry of an
    // args array.
    auto fault = [&](const std::string& spec, int& status) {
        Json::Value body(Json::objectValue);
        body["switch"] = "fault";
        body["args"].append(spec);
        return PostJson(s_program->Port(), "/switch", body, status);
    };
    Json::Value off(Json::objectValue);
    off["switch"] = "faults-off";
    int status = 0;
    // What the program was started with for the test above is not this test's.
    ASSERT_TRUE(PostJson(s_program->Port(), "/switch", off, status)["ok"].asBool());
    const Json::Value took = fault("failure:gpayment/verify", status);
    EXPECT_EQ(200, status) << Compact(took);
    EXPECT_TRUE(took["ok"].asBool()) << Compact(took);
    Json::Value reply = verify("GPA.SECRET-switch-1", status);
    // This fault kind leaves the HTTP status at 200 and refuses in the body, unlike the http-503
    // fault the program was started with.
    EXPECT_EQ(200, status);
    EXPECT_EQ(0, reply["suc"].asInt()) << "the purchase is refused: " << Compact(reply);
    reply = verify("GPA.SECRET-switch-2", status);
    EXPECT_EQ(1, reply["suc"].asInt()) << "once: " << Compact(reply);

    // No verification is sent between setting this fault and faults-off. The next one must
    // succeed, which shows that the fault was dropped and not used up.
    EXPECT_TRUE(fault("failure:gpayment/verify*-1", status)["ok"].asBool());
    EXPECT_TRUE(PostJson(s_program->Port(), "/switch", off, status)["ok"].asBool());
    EXPECT_EQ(1, verify("GPA.SECRET-switch-3", status)["suc"].asInt()) << "faults-off drops a payment fault too";

    // Through the route, socket-close needs a table socket that is open at that moment and is
    // otherwise answered with 400. At start-up the same fault is accepted before any socket
    // exists.
    const Json::Value none = fault("socket-close", status);
    EXPECT_EQ(400, status);
    EXPECT_NE(none["error"].asString().find("no table socket is open"), std::string::npos) << Compact(none);
}

TEST_F(ServerProgram, EveryPictureTheCampaignsNameIsServedWhereTheAppAsksForIt)
{
    // The campaign lists come from the service class linked into the test, while the pictures are
    // requested from the running program. A name that the program does not serve fails here.
    Json::Value campaigns = testserver::CrossSellService::MoreGames();
    for (const Json::Value& c : testserver::CrossSellService::PopupCampaigns())
        campaigns.append(c);
    for (const Json::Value& c : campaigns)
        for (const char* member : {"tapp_img", "cam_img"})
        {
            // Below the cross-sell service's address, as the app joins them.
            const std::string path = "/xs" + c[member].asString();
            SCOPED_TRACE(path);
            Poco::Net::HTTPClientSession session("127.0.0.1", static_cast<Poco::UInt16>(s_program->Port()));
            Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_GET, path, Poco::Net::HTTPMessage::HTTP_1_1);
            session.sendRequest(request);
            Poco::Net::HTTPResponse response;
            std::string bytes;
            Poco::StreamCopier::copyToString(session.receiveResponse(response), bytes);
            EXPECT_EQ(200, response.getStatus());
            EXPECT_EQ("image/png", response.getContentType());
            // A result of 0 means the body begins with the PNG signature. Searching from position
            // 0 backwards looks at the start only, so a later occurrence does not count.
            EXPECT_EQ(0u, bytes.rfind("\x89PNG", 0));
        }
}

TEST(ServerProgramOptions, APortAnotherProgramHoldsIsRefusedWithOneLineAndCode2)
{
    // This listener lives until the end of the test, so its port is occupied for both options.
    Poco::Net::ServerSocket taken = testserver::ListenOnLoopback(0);
    const std::string port = std::to_string(taken.address().port());
    for (const char* option : {"--port", "--bad-tls-port"})
    {
        SCOPED_TRACE(option);
        std::vector<std::string> args = {FELTHAVEN_TESTSERVER_BIN, "--no-tls", option, port};
        // For the second option the other listeners get port 0 and therefore cannot collide. The
        // refusal can then only come from the port under test.
        if (std::string(option) == "--bad-tls-port")
            args = {FELTHAVEN_TESTSERVER_BIN, "--port", "0", "--tls-port", "0", option, port};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(&a[0]);
        argv.push_back(nullptr);
        // Here standard error is captured and standard output dropped, the reverse of Program,
        // because the refusal is expected on standard error.
        int err[2];
        ASSERT_EQ(0, ::pipe2(err, O_CLOEXEC));
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            ::dup2(err[1], STDERR_FILENO);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::execve(argv[0], argv.data(), environ);
            ::_exit(127);
        }
        ::close(err[1]);
        std::string said;
        char buffer[512];
        // Reads until the child has closed its end, and only then is it waited for. Waiting first
        // could block for ever if the child filled the pipe.
        for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, static_cast<size_t>(n));
        ::close(err[0]);
        int status = 0;
        ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
        // The program must end by itself; being killed by a signal has no exit code to compare.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(2, WEXITSTATUS(status)) << said;
        EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;
        // The line has to name both the option and the port, for example "--port 40123", so the
        // user can see which setting to change.
        EXPECT_NE(said.find(std::string(option) + " " + port), std::string::npos) << said;
    }
}

TEST_F(ServerProgram, SocketCloseOnceClosesTheFirstTableSocketThatOpens)
{
    const std::string token = Guest();
    ASSERT_FALSE(token.empty());
    int status = 0;
    // The table has to be requested first: its reply gives the table id that init_ws needs and the
    // port on which table sockets are served.
    const Json::Value table = Post({{"controller", "game"}, {"action", "get_table"}, {"token", token},
                                    {"room_id", "2"}, {"gamble_id", "2"}, {"table_id", "0"}},
                                   status);
    ASSERT_EQ(1, table["suc"].asInt()) << Compact(table);
    const long long tableId = table["table_id"].asInt64();
    const int wsPort = table["ws_port"].asInt();
    ASSERT_GT(wsPort, 0);

    TableSocket first(wsPort, token, tableId);
    // Ten seconds is only an upper limit; the call returns as soon as the close is seen.
    EXPECT_TRUE(first.ClosedWithin(10)) << "closed once a table socket was open";
    TableSocket again(wsPort, token, tableId);
    // Here a pass takes the full 1.5 seconds, since a socket staying open can only be shown by
    // waiting.
    EXPECT_FALSE(again.ClosedWithin(1.5)) << "once: the socket that opens next stays";
}

} // namespace

// A paid pack of the shop's product list credits its own kind by its "amount", tickets too.
TEST_F(ServerProgram, APaidPackCreditsItsOwnKindByItsAmount)
{
    // Clears any verification fault still pending from the start-up switches, which would
    // otherwise hit the first pack.
    Json::Value off(Json::objectValue);
    off["switch"] = "faults-off";
    int status = 0;
    ASSERT_TRUE(PostJson(s_program->Port(), "/switch", off, status)["ok"].asBool());

    const std::string token = Guest();
    ASSERT_FALSE(token.empty());
    // Reads the balances with a bare getinfo query, so the reading itself carries out no command
    // on the account.
    auto account = [&] {
        int st = 0;
        return Post({{"token", token}, {"getinfo", R"({"user_info":{}})"}}, st)["getinfo"]["user_info"];
    };
    const struct
    {
        const char* product;
        const char* member;
        long long amount;
    } packs[] = {{"bj.chips.small", "chip", 100000}, {"bj.gold.pack", "gold", 50}, {"bj.tickets", "ticket", 5}};
    // Raised before each use, so every purchase gets an order id of its own.
    int order = 0;
    for (const auto& pack : packs)
    {
        SCOPED_TRACE(pack.product);
        // Balances are compared as differences, so the test does not depend on what a new guest
        // starts with or on earlier packs.
        const Json::Value before = account();
        ASSERT_TRUE(before.isObject()) << Compact(before);
        const Json::Value reply =
            Post({{"controller", "gpayment"}, {"action", "verify"}, {"token", token}, {"user_id", "1"},
                  {"open_udid", "udid"}, {"sig", "sig-SECRET"},
                  {"data", R"({"orderId":"GPA.SECRET-pack-)" + std::to_string(++order) + R"(","productId":")" +
                               pack.product + R"("})"}},
                 status);
        ASSERT_EQ(200, status);
        EXPECT_EQ(1, reply["vstatus"].asInt()) << Compact(reply);
        const Json::Value after = account();
        // All three kinds are checked for each pack. The gold pack must add 50 gold and leave
        // chips and tickets unchanged, so a credit to the wrong kind fails twice.
        for (const char* member : {"chip", "gold", "ticket"})
            EXPECT_EQ(after[member].asInt64() - before[member].asInt64(),
                      std::string(member) == pack.member ? pack.amount : 0)
                << member;
    }
}
