#pragma once
#include "QVTemplate/server/CQVServerDataAction.h"

#include <json/json.h>
#include <string>

namespace QVTemplate {
namespace storage {

// track/add of type "install": the device's identifiers as a compact JSON text.
class CActionTrackInstall : public QVTemplate::server::CQVServerDataAction
{
public:
    explicit CActionTrackInstall(const std::string& openUdid);
    ~CActionTrackInstall() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;

    virtual void SetOpenUDID(const std::string& v) { m_strOpenUDID = v; }
    virtual std::string GetOpenUDID() const { return m_strOpenUDID; }
    virtual std::string GetOpenUDID() { return m_strOpenUDID; }

private:
    std::string m_strOpenUDID;
};

} // namespace storage
} // namespace QVTemplate
