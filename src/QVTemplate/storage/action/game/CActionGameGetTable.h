/*
 * Keeps the two sides of a table query together: plain fields that describe the request and a
 * shared CTable that receives the reply. The setters change only the request fields, so they
 * matter only before PopulateRequest runs. After ProcessResponse, the table that was found is read
 * through GetTable.
 */
#pragma once
#include "QVTemplate/server/CQVServerDataAction.h"
#include "QVTemplate/storage/model/game/CTable.h"

#include <Poco/SharedPtr.h>
#include <json/json.h>
#include <string>

namespace QVTemplate {
namespace storage {

// game/get_table: a table of a room (any, or a given one) and the address of its web socket.
class CActionGameGetTable : public QVTemplate::server::CQVServerDataAction
{
public:
    CActionGameGetTable(int gambleId, int roomId, int tableMode);
    CActionGameGetTable(int gambleId, int roomId, int tableMode, long long tableId);
    ~CActionGameGetTable() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;

    // Shares ownership, so the table can outlive this action.
    virtual Poco::SharedPtr<CTable> GetTable() const { return m_spTable; }
    virtual Poco::SharedPtr<CTable> GetTable() { return m_spTable; }
    virtual void SetGambleId(const int& v) { m_iGambleId = v; }
    virtual int GetGambleId() const { return m_iGambleId; }
    virtual int GetGambleId() { return m_iGambleId; }
    virtual void SetTableId(const long long& v) { m_llTableId = v; }
    // The id asked for, not the one received; a request made with 0 still gives 0 here after the
    // reply.
    virtual long long GetTableId() const { return m_llTableId; }
    virtual long long GetTableId() { return m_llTableId; }
    virtual void SetiTableMode(const int& v) { m_iTableMode = v; }
    virtual int GetiTableMode() const { return m_iTableMode; }
    virtual int GetiTableMode() { return m_iTableMode; }
    virtual int GetRoomId() const { return m_iRoomId; }
    virtual int GetRoomId() { return m_iRoomId; }

private:
    int m_iGambleId;
    int m_iRoomId;
    long long m_llTableId;
    int m_iTableMode;
    Poco::SharedPtr<CTable> m_spTable;
};

} // namespace storage
} // namespace QVTemplate
