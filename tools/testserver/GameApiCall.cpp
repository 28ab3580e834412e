/*
 * Holds one request's form fields and gathers the reply or failure that a handler produces. The
 * getters turn missing or unreadable fields into a default or null, so handlers need no parse
 * checks of their own.
 */
#include "testserver/GameApiCall.h"

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace testserver {

GameApiCall::GameApiCall(GameApiWorld& world, const RecordedRequest& request, std::map<std::string, std::string> fields)
    : m_world(world), m_request(request), m_fields(std::move(fields)), m_reply(Json::objectValue)
{
    m_controller = field("controller");
    m_action = field("action");
    m_token = field("token");
}

std::string GameApiCall::field(const std::string& name, const std::string& dflt) const
{
    auto it = m_fields.find(name);
    return it == m_fields.end() ? dflt : it->second;
}

long long GameApiCall::fieldInt64(const std::string& name, long long dflt) const
{
    auto it = m_fields.find(name);
    if (it == m_fields.end() || it->second.empty())
        return dflt;
    // strtoll sets errno on overflow but does not clear it, so an old error would spoil a good
    // number.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(it->second.c_str(), &end, 10);
    // The whole text must be a number: "12x" or a value too large for long long gives the default.
    if (errno != 0 || !end || *end != '\0')
        return dflt;
    return v;
}

Json::Value GameApiCall::fieldJson(const std::string& name) const
{
    Json::Value v;
    const std::string text = field(name);
    Json::CharReaderBuilder b;
    std::unique_ptr<Json::CharReader> r(b.newCharReader());
    std::string errs;
    // A missing field reads as empty text, which does not parse, so it gives null as well.
    if (!r->parse(text.data(), text.data() + text.size(), &v, &errs))
        return Json::Value();
    return v;
}

void GameApiCall::fail(int errCode, const std::string& errMsg)
{
    m_failed = true;
    m_errCode = errCode;
    m_errMsg = errMsg;
}

} // namespace testserver
