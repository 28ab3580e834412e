#include "testserver/CrossSellService.h"

#include "testserver/MultipartForm.h"

#include <chrono>

namespace testserver {

void CrossSellService::install(TestServer& server)
{
    m_server = &server;
    for (const char* path : {"/r/connect.php", "/r/claim.php", "/r/list.php", "/r/claimDone.php"})
    {
        std::string p = path;
        server.route(m_base + p, [this, p](Exchange& ex) { handle(ex, p); });
    }
}

void CrossSellService::setList(int placeId, const Json::Value& campaigns)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lists[placeId] = campaigns;
}

void CrossSellService::setRewardList(const Json::Value& campaigns, bool stopFlag)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_rewards = campaigns;
    m_stopFlag = stopFlag;
}

void CrossSellService::setSuc(int suc)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_suc = suc;
}

void CrossSellService::hold(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_held[path] = true;
}

void CrossSellService::release(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_held[path] = false;
    m_released.notify_all();
}

std::vector<CrossSellService::Seen> CrossSellService::seen(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Seen> out;
    for (const auto& s : m_seen)
        if (path.empty() || s.path == path)
            out.push_back(s);
    return out;
}

void CrossSellService::handle(Exchange& ex, const std::string& path)
{
    const RecordedRequest& req = ex.request();
    MultipartForm form = MultipartForm::parse(req);
    Seen s;
    s.path = path;
    s.userAgent = req.header("User-Agent");
    s.formOk = form.ok && req.method == "POST" && form.find("data") != nullptr;
    s.data = form.value("data");
    Json::CharReaderBuilder b;
    std::unique_ptr<Json::CharReader> reader(b.newCharReader());
    std::string errors;
    if (!reader->parse(s.data.data(), s.data.data() + s.data.size(), &s.doc, &errors))
        s.doc = Json::Value();
    Json::Value reply(Json::objectValue);
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_seen.push_back(s);
        // Held answers wait for release, or for the server to stop.
        while (m_held[path])
        {
            m_released.wait_for(lock, std::chrono::milliseconds(50));
            lock.unlock();
            const bool stopping = m_server->waitStopFor(Poco::Timespan(0));
            lock.lock();
            if (stopping)
                return;
        }
        if (!s.formOk)
        {
            lock.unlock();
            ex.send(Reply::text("bad form: " + form.error, 400));
            return;
        }
        reply["suc"] = m_suc;
        if (path == "/r/list.php")
        {
            int place = std::atoi(s.doc.get("place_id", "0").asString().c_str());
            auto it = m_lists.find(place);
            reply["list"] = it == m_lists.end() ? Json::Value(Json::arrayValue) : it->second;
        }
        else if (path == "/r/claim.php")
        {
            reply["list"] = m_rewards;
            if (m_stopFlag)
                reply["stop_flag"] = 1;
        }
    }
    Json::StreamWriterBuilder w;
    w["indentation"] = "";
    ex.send(Reply::json(Json::writeString(w, reply)));
}

TESTSERVER_REGISTER_MODULE(CrossSellService, "cross-sell");

} // namespace testserver
