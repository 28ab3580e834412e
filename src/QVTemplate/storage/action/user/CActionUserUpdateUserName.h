/*
 * Holds the requested name for one update_name call, with no way to change it after construction.
 */
#pragma once
#include "QVTemplate/server/CQVServerDataAction.h"

#include <json/json.h>
#include <string>

namespace QVTemplate {
namespace storage {

// user/update_name: sets the player's display name.
class CActionUserUpdateUserName : public QVTemplate::server::CQVServerDataAction
{
public:
    explicit CActionUserUpdateUserName(const std::string& name);
    ~CActionUserUpdateUserName() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;

    // Gives the name that was asked for; ProcessResponse does not replace it with one from the
    // reply.
    virtual std::string GetNewUserName() const { return m_strName; }
    virtual std::string GetNewUserName() { return m_strName; }

private:
    std::string m_strName;
};

} // namespace storage
} // namespace QVTemplate
