// The chat wire format: frames built exactly, frames and replies parsed strictly.
#include "QVFramework/chat/CAPIManager.h"

#include <gtest/gtest.h>

#include <memory>

using QVFramework::CAPIManager;

namespace {

// Holds one parse as plain values, because two vectors of raw item pointers would compare by
// address. An item of type 202 with txid 5, usr b and message y becomes "202/5/b/y"; a missing
// user or message leaves its slot empty, as in "201/1//".
struct Parsed
{
    bool ok = false;
    std::vector<std::string> events; // "typ/txid/usr/msg"
};

// The parser hands its items back as raw pointers and the caller owns them, so each is turned into
// text and then deleted. Events are collected whatever the result was, so a failed parse that
// still produced items shows up in the comparison.
Parsed Parse(const std::string& text)
{
    std::vector<CAPIManager::HistoryParam*> items;
    Parsed p;
    p.ok = CAPIManager::DiassembleMessage(text, items);
    for (CAPIManager::HistoryParam* i : items)
    {
        p.events.push_back(std::to_string(static_cast<int>(i->type)) + "/" + std::to_string(i->txid) + "/" + i->usr +
                           "/" + i->GetChatMessage());
        delete i;
    }
    return p;
}

// The comparison is on exact text, so spacing and member order count: custom, msg, rid, txid, typ,
// uid, user_token, usr. An empty custom text leaves its member out, while a single space is kept.
// The room id 5000000000 does not fit in 32 bits and must come out whole.
TEST(ChatCodecTest, FramesAreCompactWithSortedMembers)
{
    struct Case
    {
        std::string built;
        std::string expected;
    } cases[] = {
        {CAPIManager::AssembleGetHistory(57), "{\"txid\":57,\"typ\":104}"},
        {CAPIManager::AssembleLeave(""), "{\"typ\":103}"},
        {CAPIManager::AssembleLeave(" "), "{\"custom\":\" \",\"typ\":103}"},
        {CAPIManager::AssembleSend("hi \"you\"", 9, ""), "{\"msg\":\"hi \\\"you\\\"\",\"txid\":9,\"typ\":102}"},
        {CAPIManager::AssembleJoin(5000000000LL, "Ann", "tok", 12, "u1", "c"),
         "{\"custom\":\"c\",\"rid\":5000000000,\"txid\":12,\"typ\":101,\"uid\":\"u1\",\"user_token\":\"tok\",\"usr\":"
         "\"Ann\"}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.built, c.expected);
}

// The result speaks for the outer frame: it is true even when an event or a history element is
// left out. In the first row, history txids 7, 5, 6 come out as 5, 6, 7, followed by the frame's
// own 10. A missing usr gives an event with an empty user, but a usr of the wrong type gives no
// event.
TEST(ChatCodecTest, MessagesWithHistoryComeOutInTxidOrder)
{
    struct Case
    {
        const char* name;
        const char* text;
        bool ok;
        std::vector<std::string> events;
    } cases[] = {
        {"history sorted, then the frame",
         "{\"typ\":201,\"txid\":10,\"time\":1,\"usr\":\"me\",\"history\":["
         "{\"typ\":202,\"txid\":7,\"time\":1,\"usr\":\"a\",\"msg\":\"x\"},"
         "{\"typ\":202,\"txid\":5,\"time\":1,\"usr\":\"b\",\"msg\":\"y\"},"
         "{\"typ\":203,\"txid\":6,\"time\":1,\"usr\":\"c\"}]}",
         true,
         {"202/5/b/y", "203/6/c/", "202/7/a/x", "201/10/me/"}},
        {"202 without msg: history still added",
         "{\"typ\":202,\"txid\":3,\"time\":1,\"history\":[{\"typ\":202,\"txid\":2,\"time\":1,\"msg\":\"m\"}]}", true,
         {"202/2//m"}},
        {"201 without usr", "{\"typ\":201,\"txid\":1,\"time\":1}", true, {"201/1//"}},
        {"unknown typ adds nothing", "{\"typ\":999,\"txid\":1,\"time\":1}", true, {}},
        {"history elements that are invalid are skipped",
         "{\"typ\":999,\"txid\":1,\"time\":1,\"history\":[1,{\"typ\":202},{\"typ\":202,\"txid\":\"4\",\"time\":1,"
         "\"msg\":\"m\"},{\"typ\":202,\"txid\":4,\"time\":1,\"msg\":7},{\"typ\":204,\"txid\":4,\"time\":1}]}",
         true,
         {}},
        {"txid as text", "{\"typ\":201,\"txid\":\"1\",\"time\":1}", false, {}},
        {"no time", "{\"typ\":201,\"txid\":1}", false, {}},
        {"not an object", "[{\"typ\":201,\"txid\":1,\"time\":1}]", false, {}},
        {"not json", "{\"typ\":201,", false, {}},
        {"usr of another type", "{\"typ\":201,\"txid\":1,\"time\":1,\"usr\":5}", true, {}},
        {"64-bit txid", "{\"typ\":202,\"txid\":9000000000,\"time\":1,\"msg\":\"big\"}", true, {"202/9000000000//big"}},
    };
    for (const Case& c : cases)
    {
        // The rows share the checks below, so the name tells which row a failure belongs to.
        SCOPED_TRACE(c.name);
        Parsed p = Parse(c.text);
        EXPECT_EQ(p.ok, c.ok);
        EXPECT_EQ(p.events, c.events);
    }
}

// The return value tells whether rc could be read as text, not whether the request succeeded: an
// ERROR reply returns true and reports the failure through the two output arguments.
TEST(ChatCodecTest, ResultAndErrorCode)
{
    struct Case
    {
        const char* text;
        bool result;
        bool isError;
        int code;
    } cases[] = {
        {"{\"rc\":\"ERROR\",\"error_code\":101}", true, true, 101},
        {"{\"rc\":\"SUCCESS\"}", true, false, -1},
        {"{\"rc\":\"OK\"}", true, true, -1}, // left as it was (true going in)
        {"{\"rc\":1}", false, true, -1},
        {"{\"typ\":202}", false, true, -1},
        {"nonsense", false, true, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The starting values make writes visible: the SUCCESS row must turn true into false, and
        // the ERROR row must replace -1 with 101. In the other rows both must survive the call.
        bool isError = true;
        int code = -1;
        EXPECT_EQ(CAPIManager::GetMessageResultAndErrorCode(c.text, isError, code), c.result);
        EXPECT_EQ(isError, c.isError);
        EXPECT_EQ(code, c.code);
    }
}

TEST(ChatCodecTest, RoomInfoReply)
{
    struct Case
    {
        const char* text;
        bool ok;
        const char* uri;
    } cases[] = {
        {"{\"status\":\"SUCCESS\",\"rid\":8000000001,\"host\":\"chat.local\",\"port\":9001}", true,
         "ws://chat.local:9001"},
        {"{\"status\":\"FULL\",\"rid\":1,\"host\":\"h\",\"port\":1}", false, "ws://old:1"},
        {"{\"status\":\"SUCCESS\",\"rid\":1,\"host\":\"h\"}", false, "ws://old:1"},
        {"{\"status\":\"SUCCESS\",\"rid\":1,\"host\":\"h\",\"port\":\"1\"}", false, "ws://old:1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // A new room for each row, so that values taken from an accepted reply cannot carry over.
        CAPIManager::RoomInfoParam room;
        room.host = "old";
        room.port = 1;
        EXPECT_EQ(CAPIManager::DiassembleGetRoomInfo(c.text, room), c.ok);
        EXPECT_EQ(room.toURI(), c.uri);
    }
}

TEST(ChatCodecTest, DisplayTexts)
{
    CAPIManager::DidReceiveParam r;
    // A failed parse ends the test here, as the checks below would read a record that was never
    // filled.
    ASSERT_TRUE(CAPIManager::DiassembleDidReceive(std::string("{\"typ\":202,\"txid\":1,\"time\":2,\"usr\":\"A\",\"msg\":\"hi\"}"), r));
    EXPECT_EQ(r.DisplayTest(), "User [A] says: hi");
    EXPECT_EQ(r.time, 2);
    CAPIManager::DidJoinParam j;
    // A join record read from a frame of another type takes the type but not the numbers.
    ASSERT_TRUE(CAPIManager::DiassembleDidJoin(std::string("{\"typ\":203,\"txid\":4,\"time\":2,\"usr\":\"B\"}"), j));
    EXPECT_EQ(static_cast<int>(j.type), 203);
    EXPECT_EQ(j.txid, 0);
    // The user is still taken from the frame, although its txid of 4 was not.
    EXPECT_EQ(j.DisplayTest(), "User [B] enters the room");
}

} // namespace
