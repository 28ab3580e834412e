// The main job's switches on the server's loopback route: what each answers, and the faults and
// the table socket's refusal they put in, seen as a client sees them.
#include "TableFixture.h"
#include "support/GameApiPeer.h"

#include "testserver/AppServices.h"
#include "testserver/GameApi.h"
#include "testserver/TableModule.h"
#include "testserver/TestServer.h"
#include "testserver/TourSwitches.h"

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/WebSocket.h>
#include <Poco/StreamCopier.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using tabletest::Parse;

namespace {

// Runs the server with all the app's services and one registered player. Tests flip a switch
// through Switch or Switched, then look at the effect through GetTable, TableSocketOpens or
// PopupCampaigns, which act as clients and turn a failure into a plain result.
class TourSwitchesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The services are installed before the server starts to take requests; the player is
        // registered afterwards, hence under the world's lock.
        services = testserver::AppServices::Install(server, clock);
        server.start();
        std::lock_guard<std::recursive_mutex> lock(services.api->world().mutex());
        testserver::GameApiPlayer& player = services.api->world().registerGuest("switch-device");
        player.chips = 10000;
        pid = player.pid;
        token = services.api->world().issueToken(player);
    }
    // Stops the server while all the fixture's members still exist.
    void TearDown() override { server.stop(); }

    // The route's answer to one switch; status gets the HTTP status.
    Json::Value Switch(const std::string& what, const std::vector<std::string>& args, int& status,
                       const std::string& method = "POST")
    {
        Json::Value body(Json::objectValue);
        body["switch"] = what;
        // JsonCpp's Int64 may be long, not long long, and without the cast the choice of
        // constructor would then be ambiguous.
        body["pid"] = Json::Value(static_cast<Json::Int64>(pid));
        // Set explicitly so that a switch without arguments sends an empty array and not a missing
        // member.
        body["args"] = Json::Value(Json::arrayValue);
        for (const std::string& a : args)
            body["args"].append(a);
        const std::string text = Json::FastWriter().write(body);
        Poco::Net::HTTPClientSession session("127.0.0.1", server.port());
        Poco::Net::HTTPRequest request(method, testserver::TourSwitches::kPath, Poco::Net::HTTPMessage::HTTP_1_1);
        request.setContentLength(static_cast<std::streamsize>(text.size()));
        session.sendRequest(request) << text;
        Poco::Net::HTTPResponse response;
        std::string answer;
        Poco::StreamCopier::copyToString(session.receiveResponse(response), answer);
        // The status is filled in by receiveResponse, so it is read after the answer.
        status = response.getStatus();
        return Parse(answer);
    }

    // For switches that are expected to take. A wrong status is recorded but does not stop the
    // test, so callers assert on the result.
    bool Switched(const std::string& what, const std::vector<std::string>& args = {})
    {
        int status = 0;
        const Json::Value reply = Switch(what, args, status);
        EXPECT_EQ(200, status) << what << ": " << reply.toStyledString();
        return reply["ok"].asBool();
    }

    // get_table through the game API as the app sends it: whether the server took it.
    bool GetTable()
    {
        int status = 0;
        const std::string text = support::PostGameApi(
            server.port(),
            {{"controller", "game"}, {"action", "get_table"}, {"gamble_id", "2"}, {"room_id", "1"}, {"token", token}},
            status);
        // The status is tested first, so the body of a failed request is not parsed. Nothing is
        // reported as a failure here, because a faulted answer is what some tests want.
        return status == 200 && Parse(text)["suc"].asInt() == 1;
    }

    // Whether a web socket opens at the table socket's address.
    bool TableSocketOpens()
    {
        try
        {
            Poco::Net::HTTPClientSession session("127.0.0.1", server.port());
            Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_GET, "/", Poco::Net::HTTPMessage::HTTP_1_1);
            Poco::Net::HTTPResponse response;
            // Poco's constructor performs the handshake and throws a WebSocketException if the
            // server does not upgrade the connection. Other errors, such as no connection at all,
            // are not caught and fail the test.
            Poco::Net::WebSocket ws(session, request, response);
            ws.shutdown();
            return true;
        }
        catch (const Poco::Net::WebSocketException&)
        {
            return false;
        }
    }

    // The lobby popup's campaigns as the cross-sell service answers the app's list request; -1
    // when it does not answer.
    int PopupCampaigns()
    {
        // The same boundary has to stand in the body and in the content type. In the body it is
        // preceded by two dashes, and the closing one is followed by two more.
        const std::string boundary = testserver::kClientBoundary;
        const std::string body = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"data\"\r\n\r\n" +
                                 "{\"place_id\":\"2\"}\r\n--" + boundary + "--\r\n";
        Poco::Net::HTTPClientSession session("127.0.0.1", server.port());
        // Two seconds bound the wait when the service holds its answer back.
        session.setTimeout(Poco::Timespan(2, 0));
        Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_POST, "/xs/r/list.php",
                                       Poco::Net::HTTPMessage::HTTP_1_1);
        request.setContentType("multipart/form-data; boundary=" + boundary);
        request.setContentLength(static_cast<std::streamsize>(body.size()));
        try
        {
            session.sendRequest(request) << body;
            Poco::Net::HTTPResponse response;
            std::string answer;
            Poco::StreamCopier::copyToString(session.receiveResponse(response), answer);
            const Json::Value reply = Parse(answer);
            // An empty list gives 0, which is an answer; another status or a missing list gives
            // -1, like a time-out.
            return response.getStatus() == 200 && reply["list"].isArray() ? static_cast<int>(reply["list"].size()) : -1;
        }
        catch (const Poco::TimeoutException&)
        {
            return -1;
        }
    }

    // Declared ahead of the server so that it is destroyed after it.
    testserver::TableManualClock clock;
    testserver::TestServer server;
    testserver::AppServices services;
    long long pid = 0;
    std::string token;
};

TEST_F(TourSwitchesTest, EachSwitchSaysWhetherItTookAndWhy)
{
    struct Case
    {
        std::string what;
        std::vector<std::string> args;
        int status;
        std::string error; // part of the reason when it did not take
    };
    // The rows share one server and one player and run in this order. In a fault's text, "*"
    // introduces a count and "@" a rate; several rows are refused for a combination that the kind
    // of fault does not allow.
    const Case cases[] = {
        {"chips", {"150"}, 200, ""},
        {"tickets", {"3"}, 200, ""},
        {"friend-request", {"Dana"}, 200, ""},
        {"seat", {"2"}, 200, ""},
        {"deal", {"split"}, 400, "sits at no table"},
        {"bots-hold", {}, 400, "sits at no table"},
        {"bots-go", {}, 400, "sits at no table"},
        {"chips", {"many"}, 400, "no switch 'chips many'"},
        {"account", {"Erin"}, 400, "no switch 'account Erin'"},
        {"fault", {"no-such"}, 400, "no such fault"},
        {"fault", {"drop:user/login@2"}, 400, "at a rate"},
        {"fault", {"socket-close"}, 400, "no table socket is open"},
        {"fault", {"txn-reorder*2"}, 400, "goes in once"},
        {"fault", {"txn-late*-1"}, 400, "unless at a rate"},
        {"table-socket", {"sideways"}, 400, "no switch 'table-socket sideways'"},
        {"weather", {}, 400, "no switch 'weather'"},
    };
    for (const Case& c : cases)
    {
        int status = 0;
        const Json::Value reply = Switch(c.what, c.args, status);
        EXPECT_EQ(c.status, status) << c.what << ": " << reply.toStyledString();
        EXPECT_EQ(c.status == 200, reply["ok"].asBool()) << c.what;
        EXPECT_NE(std::string::npos, reply["error"].asString().find(c.error)) << c.what << ": " << reply["error"];
    }
    // Read after all the rows, so it also shows that the refused "chips many" left the amount
    // alone.
    EXPECT_EQ(150, services.table->LedgerChips(pid)) << "the account holds what the chips switch said";
    // A fault without a count holds for one matching request, here the verification posted next.
    ASSERT_TRUE(Switched("fault", {"failure:gpayment/verify"}));
    int verifyStatus = 0;
    const std::string verified = support::PostGameApi(
        server.port(), {{"controller", "gpayment"}, {"action", "verify"}, {"token", token}, {"sig", "sig-SECRET"},
                        {"data", R"({"orderId":"GPA.SECRET-1","productId":"bj.chips.small"})"}},
        verifyStatus);
    EXPECT_EQ(0, Parse(verified)["suc"].asInt()) << "the payment fault took: " << verified;

    int status = 0;
    // With two arguments the switch takes; the table above has it refused with the name alone.
    const Json::Value account = Switch("account", {"Erin", "246810"}, status);
    EXPECT_FALSE(account["value"].asString().empty()) << "the friend code the new account signs in with";
    const Json::Value invite = Switch("invite", {"2"}, status);
    EXPECT_FALSE(invite["push"].asString().empty()) << "the push the invited device gets";
    // The comma makes the request run first and fill status, which is then the value compared.
    EXPECT_EQ(400, (Switch("chips", {"1"}, status, "GET"), status)) << "a switch changes the server: POST only";
}

// A fault names its kind and the controller/action it applies to. Without a count it is used up by
// one matching request; with *-1 it stays until faults-off.
TEST_F(TourSwitchesTest, AFaultPutInMisleadsTheMatchingRequestsItCountsAndFaultsOffEndsOneForEver)
{
    ASSERT_TRUE(Switched("fault", {"failure:game/get_table"}));
    EXPECT_FALSE(GetTable()) << "the fault's one time";
    EXPECT_TRUE(GetTable()) << "once only";

    ASSERT_TRUE(Switched("fault", {"failure:game/get_table*-1"}));
    EXPECT_FALSE(GetTable());
    EXPECT_FALSE(GetTable()) << "for ever";
    ASSERT_TRUE(Switched("faults-off"));
    EXPECT_TRUE(GetTable());
}

// Unlike a fault with a count, "down" is a state that refusals do not use up. Either "up" or
// faults-off ends it.
TEST_F(TourSwitchesTest, TheTableSocketIsRefusedBeforeItsHandshakeUntilTakenAgain)
{
    ASSERT_TRUE(TableSocketOpens());
    ASSERT_TRUE(Switched("table-socket", {"down"}));
    EXPECT_FALSE(TableSocketOpens());
    EXPECT_FALSE(TableSocketOpens()) << "every reconnect refused while it is down";
    ASSERT_TRUE(Switched("table-socket", {"up"}));
    EXPECT_TRUE(TableSocketOpens());

    ASSERT_TRUE(Switched("table-socket", {"down"}));
    ASSERT_TRUE(Switched("faults-off"));
    EXPECT_TRUE(TableSocketOpens()) << "faults-off takes the table socket again too";
}

// The popup's campaign is the service's until taken back: a run that offered it leaves the next
// device, or the next start, nothing that a server started anew would not offer.
TEST_F(TourSwitchesTest, TheCrossSellPopupCampaignStaysOfferedUntilTakenBack)
{
    EXPECT_EQ(0, PopupCampaigns()) << "a new server's service offers the popup nothing";
    ASSERT_TRUE(Switched("cross-sell", {"popup"}));
    // Once the popup is offered, the service holds its answers until this switch lets them go.
    ASSERT_TRUE(Switched("cross-sell", {"answer"}));
    EXPECT_EQ(1, PopupCampaigns());
    EXPECT_EQ(1, PopupCampaigns()) << "still offered to whoever asks next";
    ASSERT_TRUE(Switched("cross-sell", {"off"}));
    EXPECT_EQ(0, PopupCampaigns());

    // Taken back while its answers are held: they go out at once, with nothing in them.
    ASSERT_TRUE(Switched("cross-sell", {"popup"}));
    ASSERT_TRUE(Switched("cross-sell", {"off"}));
    // No "answer" was switched this time, so 0 instead of -1 shows that "off" released the held
    // answers.
    EXPECT_EQ(0, PopupCampaigns());
    int status = 0;
    EXPECT_FALSE(Switch("cross-sell", {"sideways"}, status)["ok"].asBool());
    EXPECT_EQ(400, status);
}

} // namespace

namespace {

// "next" aims one level up and "next n" at the next multiple of n above the user's level. From
// level 7, n = 3 gives 9 and n = 7 gives 14, as 7 itself does not count. A bare number is the
// level itself and must be above the current one.
TEST_F(TourSwitchesTest, ExperienceAimsAtTheNextLevelAboveTheUsersAndSaysWhichLevelThatIs)
{
    // Level 7 is the starting point from which all the expected values in the table follow.
    services.table->emulator().EnsureUser(token, pid, "switch-device", 10000, 7);
    struct Case
    {
        std::vector<std::string> args;
        int level;  // 0: refused
    };
    const Case cases[] = {
        {{"next"}, 8},      {{"next", "3"}, 9},  {{"next", "7"}, 14}, {{"12"}, 12},
        {{"7"}, 0},         {{"next", "0"}, 0},  {{"next", "x"}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.args.back());
        int status = 0;
        const Json::Value reply = Switch("exp-to-level", c.args, status);
        EXPECT_EQ(c.level > 0, reply["ok"].asBool()) << reply.toStyledString();
        if (c.level > 0)
        {
            EXPECT_EQ(c.level, reply["value"].asInt()) << "the level aimed at, for the script's later checks";
            // The experience is left one point short of the level's threshold: 50 * 7 - 1 = 349
            // for level 8, 549 for level 12. It is set, not added, since the row for 12 comes
            // after the one for 14, which left 649.
            EXPECT_EQ(50LL * (c.level - 1) - 1, services.table->emulator().GetExp(pid));
        }
        // Every row therefore starts from level 7, whatever the rows before it did.
        EXPECT_EQ(7, services.table->emulator().GetLevel(pid)) << "the level itself comes with the next hand";
    }
}

} // namespace
