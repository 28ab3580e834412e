#pragma once
#include "DIDoruduzorOru/common/CJsonObject.h"

#include <Poco/AutoPtr.h>

#include <atomic>
#include <string>

namespace blackjack {
namespace transaction {

// Kind of a frame of the table socket, from its "msg_type".
enum EBJTransactionMsgType
{
    EBJTransactionMsgType_None = 0,
    EBJTransactionMsgType_TableAction = 1,
    EBJTransactionMsgType_TableTransaction = 2,
    EBJTransactionMsgType_GameAction = 3,
    EBJTransactionMsgType_GameTransaction = 4,
    EBJTransactionMsgType_PlayerAction = 5,
    EBJTransactionMsgType_PlayerTransaction = 6
};

// Base of the frames the table server pushes: the common keys.
class CBJTransactionMsg : public DIDoruduzorOru::common::CJsonObject
{
public:
    CBJTransactionMsg();
    ~CBJTransactionMsg() override;
    CBJTransactionMsg(const CBJTransactionMsg&) = delete;
    CBJTransactionMsg& operator=(const CBJTransactionMsg&) = delete;

    virtual int duplicate();
    virtual int release();
    virtual void SetMsgType(const EBJTransactionMsgType& value);
    virtual const EBJTransactionMsgType& GetMsgType() const;
    virtual EBJTransactionMsgType& GetMsgType();
    virtual void SetGambleId(const long long& value);
    virtual const long long& GetGambleId() const;
    virtual long long& GetGambleId();
    virtual void SetRoomId(const long long& value);
    virtual const long long& GetRoomId() const;
    virtual long long& GetRoomId();
    virtual void SetTableId(const long long& value);
    virtual const long long& GetTableId() const;
    virtual long long& GetTableId();

    // The "msg_type" text as the key gives it; other texts leave 0.
    void SetMsgTypeText(const std::string& text);
    static EBJTransactionMsgType MsgTypeFromString(const std::string& text);

    // The one frame the client sends: {"msg_type":"init_ws","token":<token>,"tid":"<table id>"}, members in this
    // order, no spaces, no line break. The token is written as a JSON string, escaped, so no token can break
    // the frame; an ordinary token comes out byte for byte.
    static std::string BuildInitMessage(const std::string& token, long long tableId);

private:
    std::atomic<int> m_iRefCount;
    EBJTransactionMsgType m_eMsgType;
    long long m_llGambleId;
    long long m_llRoomId;
    long long m_llTableId;
};

typedef Poco::AutoPtr<CBJTransactionMsg> CBJTransactionMsgPtr;

// Unix seconds of the server, of which only the low 32 bits count.
long long LowSeconds(long long seconds);

} // namespace transaction
} // namespace blackjack
