#pragma once
#include "QVTemplate/server/CQVServerDataItem.h"

#include <map>
#include <string>

namespace QVTemplate {
namespace server {

// Base of every command record: controller/action names and the reply's common error members.
class CQVServerDataAction : public CQVServerDataItem
{
public:
    CQVServerDataAction();
    CQVServerDataAction(const std::string& controller, const std::string& action);
    CQVServerDataAction(const CQVServerDataAction& other);
    ~CQVServerDataAction() override;

    virtual const std::string& GetController() const;
    virtual std::string& GetController();
    virtual const std::string& GetAction() const;
    virtual std::string& GetAction();
    virtual void SetSuc(const bool& suc);
    virtual const bool& GetSuc() const;
    virtual bool& GetSuc();
    virtual void SetErrMsg(const std::string& msg);
    virtual const std::string& GetErrMsg() const;
    virtual std::string& GetErrMsg();
    virtual void SetErrMsid(const int& msid);
    virtual const int& GetErrMsid() const;
    virtual int& GetErrMsid();

    void SetErrMsgVar(const std::map<std::string, std::string>& vars);

protected:
    // Writes "controller" and "action"; every record's PopulateRequest starts with it.
    void WriteCommand(Json::Value& request) const;

    std::string m_strController;
    std::string m_strAction;
    bool m_bSuc;
    std::string m_strErrMsg;
    int m_iErrMsid;
    std::map<std::string, std::string> m_mapErrMsgVar;
};

} // namespace server
} // namespace QVTemplate
