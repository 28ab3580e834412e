#pragma once

#include "blackjack/server/CBJGameActionServerData.h"
#include "QVTemplate/task/IServerHandler.h"

#include <Poco/SharedPtr.h>

namespace blackjack {
namespace transaction {

// One game request the server refused as out of sync, with the range of ids that explains it.
class CBJConflictItem
{
public:
    CBJConflictItem();
    virtual ~CBJConflictItem();

    virtual void SetFromGameTransId(const long long& id) { m_llFrom = id; }
    virtual const long long& GetFromGameTransId() const { return m_llFrom; }
    virtual long long& GetFromGameTransId() { return m_llFrom; }
    virtual void SetTargetGameTransId(const long long& id) { m_llTarget = id; }
    virtual const long long& GetTargetGameTransId() const { return m_llTarget; }
    virtual long long& GetTargetGameTransId() { return m_llTarget; }
    virtual void SetPid(const long long& pid) { m_llPid = pid; }
    virtual const long long& GetPid() const { return m_llPid; }
    virtual long long& GetPid() { return m_llPid; }
    virtual void SetOp(const int& op) { m_iOp = op; }
    virtual const int& GetOp() const { return m_iOp; }
    virtual int& GetOp() { return m_iOp; }
    virtual void SetServerDataAction(const Poco::SharedPtr<server::CBJGameActionServerData>& action) { m_spAction = action; }
    virtual Poco::SharedPtr<server::CBJGameActionServerData> GetServerDataAction() const { return m_spAction; }
    virtual Poco::SharedPtr<server::CBJGameActionServerData> GetServerDataAction() { return m_spAction; }
    void SetHandler(QVTemplate::task::IServerHandler* handler) { m_pHandler = handler; }
    QVTemplate::task::IServerHandler* GetHandler() const { return m_pHandler; }
    // Kept while a transaction of its range has not arrived; the gap was asked for once.
    void SetHeld(bool held) { m_bHeld = held; }
    bool GetHeld() const { return m_bHeld; }

private:
    long long m_llFrom;
    long long m_llTarget;
    long long m_llPid;
    int m_iOp;
    Poco::SharedPtr<server::CBJGameActionServerData> m_spAction;
    QVTemplate::task::IServerHandler* m_pHandler;
    bool m_bHeld;
};

} // namespace transaction
} // namespace blackjack
