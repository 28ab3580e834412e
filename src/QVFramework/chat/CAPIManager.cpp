/*
 * Turns chat requests into one-line JSON text and JSON text from the server back into typed
 * records. Incoming text goes through Parse, then through checks that the required members are
 * present and of the right kind, and then to the DiassembleDid function that fits its typ.
 * DiassembleMessage gathers the records of one frame, history first and the frame's own event
 * last. Nothing is kept between calls, and bad input is answered with false or with a skipped
 * history entry.
 */
#include "QVFramework/chat/CAPIManager.h"

#include <json/reader.h>
#include <json/writer.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace QVFramework {

namespace {

// Frames and replies carry user data: a rejected one is reported by its size only.
void Invalid(const std::string& text) { std::printf("invalid message: %zu bytes\n", text.size()); }

// jsoncpp goes by the value here: a real without a fraction, such as 3.0, passes too, and a number
// outside the range fails.
bool IsInt(const Json::Value& v) { return v.isInt(); }
bool IsInt64(const Json::Value& v) { return v.isInt64(); }

// Present and of the expected kind.
bool Has(const Json::Value& o, const char* key, bool (*kind)(const Json::Value&))
{
    // The caller must have tested isObject first: isMember raises an error on a string, a number
    // or an array.
    return o.isMember(key) && kind(o[key]);
}

bool IsString(const Json::Value& v) { return v.isString(); }

// Optional text members: absent is fine, present of another kind makes the object invalid.
bool CopyOptional(const Json::Value& o, const char* key, std::string& out)
{
    if (!o.isMember(key))
        return true;
    if (!o[key].isString())
        return false;
    out = o[key].asString();
    return true;
}

// Check and fill shared by the event kinds. The work is done on a copy, so param is unchanged when
// the result is false. txid and time are taken only if typ equals ownType; with another typ the
// call can still succeed, and param then keeps its old txid and time.
template <class P>
bool DiassembleEvent(const Json::Value& value, P& param, int ownType, bool needsMsg)
{
    if (!value.isObject() || !Has(value, "typ", IsInt) || !Has(value, "txid", IsInt64) ||
        !Has(value, "time", IsInt64))
        return false;
    // Only the presence of msg is tested here, before param changes; DiassembleDidReceive copies
    // the text.
    if (needsMsg && !Has(value, "msg", IsString))
        return false;
    P parsed(param);
    parsed.type = static_cast<CAPIManager::EMessageType>(value["typ"].asInt());
    if (value["typ"].asInt() == ownType)
    {
        parsed.txid = value["txid"].asInt64();
        parsed.time = value["time"].asInt64();
    }
    if (!CopyOptional(value, "usr", parsed.usr) || !CopyOptional(value, "uid", parsed.uid) ||
        !CopyOptional(value, "custom", parsed.custom))
        return false;
    param = parsed;
    return true;
}

template <class P>
bool DiassembleEventText(const std::string& text, P& param, int ownType, bool needsMsg)
{
    Json::Value value;
    if (!CAPIManager::Parse(text, value))
        return false;
    return DiassembleEvent(value, param, ownType, needsMsg);
}

} // namespace

bool CAPIManager::Parse(const std::string& text, Json::Value& value)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    // The reader returns false for bad syntax but throws when values are nested beyond its stack
    // limit; the catch turns that into false as well.
    try
    {
        return reader->parse(text.data(), text.data() + text.size(), &value, &errors);
    }
    catch (...)
    {
        return false;
    }
}

std::string CAPIManager::JsonValueToString(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    // Empty indentation puts the whole value on one line, and emitUTF8 writes non-ASCII letters as
    // they are instead of as escape sequences.
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

// txid is the newest event the client knows of, 0 on a first join. An empty custom is left out,
// while usr, user_token and uid are written even when empty.
std::string CAPIManager::AssembleJoin(const long long& rid, const std::string& name, const std::string& token,
                                      const long long& txid, const std::string& uid, const std::string& custom)
{
    Json::Value v(Json::objectValue);
    v["typ"] = static_cast<int>(IQVChatClientHandler::eJoinRoom);
    v["txid"] = Json::Int64(txid);
    v["usr"] = name;
    v["rid"] = Json::Int64(rid);
    v["user_token"] = token;
    v["uid"] = uid;
    if (!custom.empty())
        v["custom"] = custom;
    return JsonValueToString(v);
}

std::string CAPIManager::AssembleSend(const std::string& msg, const long long& txid, const std::string& custom)
{
    Json::Value v(Json::objectValue);
    v["typ"] = static_cast<int>(IQVChatClientHandler::eSendMessage);
    v["txid"] = Json::Int64(txid);
    v["msg"] = msg;
    if (!custom.empty())
        v["custom"] = custom;
    return JsonValueToString(v);
}

std::string CAPIManager::AssembleLeave(const std::string& custom)
{
    Json::Value v(Json::objectValue);
    v["typ"] = static_cast<int>(IQVChatClientHandler::eLeaveRoom);
    if (!custom.empty())
        v["custom"] = custom;
    return JsonValueToString(v);
}

std::string CAPIManager::AssembleGetHistory(const long long& txid)
{
    Json::Value v(Json::objectValue);
    v["typ"] = static_cast<int>(IQVChatClientHandler::eGetHistory);
    v["txid"] = Json::Int64(txid);
    return JsonValueToString(v);
}

// False for a frame without a text rc, which OnReceiveMessage then handles as an ordinary event.
// An rc other than SUCCESS or ERROR gives true but leaves isError alone, and errorCode stays as it
// was when error_code is absent, so the caller must give both a start value.
bool CAPIManager::GetMessageResultAndErrorCode(const std::string& text, bool& isError, int& errorCode)
{
    Json::Value v;
    if (!Parse(text, v) || !v.isObject() || !Has(v, "rc", IsString))
        return false;
    if (v.isMember("error_code") && !v["error_code"].isInt())
        return false;
    const std::string rc = v["rc"].asString();
    if (rc == "SUCCESS")
        isError = false;
    else if (rc == "ERROR")
        isError = true;
    if (v.isMember("error_code"))
        errorCode = v["error_code"].asInt();
    return true;
}

// Sets both outputs or neither.
bool CAPIManager::GetMessageTypeAndTxid(const Json::Value& value, EMessageType& type, long long& txid)
{
    if (!value.isObject() || !Has(value, "typ", IsInt) || !Has(value, "txid", IsInt64))
        return false;
    type = static_cast<EMessageType>(value["typ"].asInt());
    txid = value["txid"].asInt64();
    return true;
}

bool CAPIManager::SortHistory(HistoryParam* a, HistoryParam* b) { return a->txid < b->txid; }

// Appends the usable entries and skips those with missing members or another typ; a value that is
// not an array adds nothing. The sort covers all of items, including records put there before the
// call.
void CAPIManager::ParseHistory(const Json::Value& history, std::vector<HistoryParam*>& items)
{
    if (!history.isArray())
        return;
    for (const Json::Value& e : history)
    {
        EMessageType type;
        long long txid = 0;
        if (!GetMessageTypeAndTxid(e, type, txid))
            continue;
        if (type == IQVChatClientHandler::eDidReceiveMessage)
        {
            // The unique_ptr frees the record if it cannot be filled; release passes it to items
            // only on success.
            std::unique_ptr<DidReceiveParam> p(new DidReceiveParam());
            if (DiassembleDidReceive(e, *p))
                items.push_back(p.release());
        }
        else if (type == IQVChatClientHandler::eDidLeaveRoom)
        {
            std::unique_ptr<DidLeaveParam> p(new DidLeaveParam());
            if (DiassembleDidLeave(e, *p))
                items.push_back(p.release());
        }
        else if (type == IQVChatClientHandler::eDidJoinRoom)
        {
            std::unique_ptr<DidJoinParam> p(new DidJoinParam());
            if (DiassembleDidJoin(e, *p))
                items.push_back(p.release());
        }
    }
    // Ascending by txid: 7, 5, 6 becomes 5, 6, 7, and entries with equal txids keep their order.
    std::stable_sort(items.begin(), items.end(), &SortHistory);
}

// True means that the frame had its own typ, txid and time, not that a record was added: with
// another typ, or a receive event without msg, items may stay empty.
bool CAPIManager::DiassembleMessage(const std::string& text, std::vector<HistoryParam*>& items)
{
    Json::Value v;
    if (!Parse(text, v) || !v.isObject() || !Has(v, "typ", IsInt) || !Has(v, "txid", IsInt64) ||
        !Has(v, "time", IsInt64))
    {
        Invalid(text);
        return false;
    }
    // History goes in before the frame's own event, so items.back() is that event whenever it
    // could be read. OnReceiveMessage depends on this to notice the user's own join or leave.
    if (v.isMember("history"))
        ParseHistory(v["history"], items);
    const int typ = v["typ"].asInt();
    if (typ == IQVChatClientHandler::eDidJoinRoom)
    {
        std::unique_ptr<DidJoinParam> p(new DidJoinParam());
        if (DiassembleDidJoin(v, *p))
            items.push_back(p.release());
    }
    else if (typ == IQVChatClientHandler::eDidReceiveMessage)
    {
        std::unique_ptr<DidReceiveParam> p(new DidReceiveParam());
        if (DiassembleDidReceive(v, *p))
            items.push_back(p.release());
    }
    else if (typ == IQVChatClientHandler::eDidLeaveRoom)
    {
        std::unique_ptr<DidLeaveParam> p(new DidLeaveParam());
        if (DiassembleDidLeave(v, *p))
            items.push_back(p.release());
    }
    return true;
}

bool CAPIManager::DiassembleDidJoin(const Json::Value& value, DidJoinParam& param)
{
    return DiassembleEvent(value, param, IQVChatClientHandler::eDidJoinRoom, false);
}

bool CAPIManager::DiassembleDidJoin(const std::string& text, DidJoinParam& param)
{
    return DiassembleEventText(text, param, IQVChatClientHandler::eDidJoinRoom, false);
}

bool CAPIManager::DiassembleDidReceive(const Json::Value& value, DidReceiveParam& param)
{
    if (!DiassembleEvent(value, param, IQVChatClientHandler::eDidReceiveMessage, true))
        return false;
    if (value["typ"].asInt() == IQVChatClientHandler::eDidReceiveMessage)
        param.msg = value["msg"].asString();
    return true;
}

bool CAPIManager::DiassembleDidReceive(const std::string& text, DidReceiveParam& param)
{
    Json::Value value;
    if (!Parse(text, value))
        return false;
    return DiassembleDidReceive(value, param);
}

bool CAPIManager::DiassembleDidLeave(const Json::Value& value, DidLeaveParam& param)
{
    return DiassembleEvent(value, param, IQVChatClientHandler::eDidLeaveRoom, false);
}

bool CAPIManager::DiassembleDidLeave(const std::string& text, DidLeaveParam& param)
{
    return DiassembleEventText(text, param, IQVChatClientHandler::eDidLeaveRoom, false);
}

// room is filled only when all four members have the right kind and status is SUCCESS; otherwise
// it keeps its values. A refusal that lacks rid, host or port counts as invalid and does not reach
// the status test.
bool CAPIManager::DiassembleGetRoomInfo(const std::string& text, RoomInfoParam& room)
{
    Json::Value v;
    if (!Parse(text, v) || !v.isObject() || !Has(v, "status", IsString) || !Has(v, "rid", IsInt64) ||
        !Has(v, "host", IsString) || !Has(v, "port", IsInt))
    {
        Invalid(text);
        return false;
    }
    const std::string status = v["status"].asString();
    if (status != "SUCCESS")
    {
        // The precision limits the server's text to 32 bytes of output.
        std::printf("Status: %.32s\n", status.c_str());
        return false;
    }
    room.host = v["host"].asString();
    room.port = v["port"].asInt();
    room.rid = v["rid"].asInt64();
    return true;
}

} // namespace QVFramework
