/*
 * Registers two routes that share one handler. The handler parses the form, records it, looks up
 * the answer set for the path and replies with compact JSON. Recorded requests and scripted
 * answers share one mutex, so a test may set or read them while the server is running; the reply
 * is sent after the lock is released.
 */
#include "testserver/NotificationApi.h"
#include "testserver/KeepLatest.h"

#include "testserver/MultipartForm.h"

#include <json/json.h>

namespace testserver {

const char* const NotificationApi::kAddDevicePath = "/notification/add_device";
const char* const NotificationApi::kResetBadgePath = "/notification/reset_badge";

void NotificationApi::install(TestServer& server)
{
    server.route(kAddDevicePath, [this](Exchange& ex) { handle(ex); });
    server.route(kResetBadgePath, [this](Exchange& ex) { handle(ex); });
}

void NotificationApi::setAnswer(const std::string& path, const std::string& status, const std::string& errorCode)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Stays in force for every later request to the path until set again.
    m_answers[path] = {status, errorCode};
}

std::vector<NotificationApi::Seen> NotificationApi::seen(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Seen> out;
    for (const auto& s : m_seen)
        if (s.path == path)
            out.push_back(s);
    return out;
}

std::size_t NotificationApi::count(const std::string& path) const { return seen(path).size(); }

void NotificationApi::handle(Exchange& ex)
{
    const RecordedRequest& req = ex.request();
    MultipartForm form = MultipartForm::parse(req);
    Seen s;
    s.path = req.path;
    s.formOk = form.ok;
    s.formError = form.error;
    // A field name sent twice keeps its last value.
    for (const auto& p : form.parts)
        s.fields[p.name] = p.value;
    // Used for a path that has no answer set.
    std::pair<std::string, std::string> answer("SUCCESS", "");
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        MakeRoom(m_seen);
        m_seen.push_back(s);
        auto it = m_answers.find(req.path);
        if (it != m_answers.end())
            answer = it->second;
    }
    // Comes after the recording, so refused requests also show up in seen and count.
    if (!form.ok || req.method != "POST")
    {
        ex.send(Reply::text("bad form: " + form.error, 400));
        return;
    }
    Json::Value reply(Json::objectValue);
    reply["response"]["status"] = answer.first;
    // An error code set together with "SUCCESS" is never sent.
    if (answer.first != "SUCCESS")
        reply["response"]["error_code"] = answer.second;
    Json::StreamWriterBuilder b;
    b["indentation"] = "";
    ex.send(Reply::json(Json::writeString(b, reply)));
}

TESTSERVER_REGISTER_MODULE(NotificationApi, "notification");

} // namespace testserver
