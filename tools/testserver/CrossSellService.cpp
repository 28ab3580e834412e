/*
 * Answers the cross-promotion requests and serves the campaigns' pictures under the same base
 * path. The four routes share handle, which logs the request, waits while a script holds that
 * path, then builds the reply from the lists and flags the setters left. hold and release work
 * with handle through two per-path maps, a held flag and a count of waiting answers, under one
 * mutex and one condition variable. Lists are read per request, so a script can change them while
 * the server runs.
 */
#include "testserver/CrossSellService.h"
#include "testserver/KeepLatest.h"

#include "testserver/MultipartForm.h"
#include "testserver/PictureHost.h"

#include <chrono>
#include <memory>

namespace testserver {

const char* const CrossSellService::kImageFolder = "/img/";

void CrossSellService::install(TestServer& server)
{
    m_server = &server;
    for (const char* path : {"/r/connect.php", "/r/claim.php", "/r/list.php", "/r/claimDone.php"})
    {
        std::string p = path;
        server.route(m_base + p, [this, p](Exchange& ex) { handle(ex, p); });
    }
    // The campaigns' pictures (cam_img, tapp_img), where the app asks for them: under the service.
    Reply picture = Reply::bytes(PictureHost::silhouette(), true);
    // Set before the handler below copies the reply; that handler keeps its own copies because
    // these locals end with install.
    picture.contentType = "image/png";
    const std::string images = m_base + kImageFolder;
    server.routePrefix(images, [images, picture](Exchange& ex) {
        if (IsCampaignPicture(ex.request().path.substr(images.size())))
            ex.send(picture);
        else
            ex.send(Reply::text("not found: " + ex.request().path, 404));
    });
}

bool CrossSellService::IsCampaignPicture(const std::string& name)
{
    // "app<digits>.png" or "cam<digits>.png", as Campaign names them.
    const std::string ext = ".png";
    // The length test demands at least one character between prefix and extension: "app.png" has 7
    // and fails, "app1.png" has 8 and goes on to the digit test.
    if (name.size() <= 3 + ext.size() || (name.compare(0, 3, "app") != 0 && name.compare(0, 3, "cam") != 0) ||
        name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
        return false;
    const std::string digits = name.substr(3, name.size() - 3 - ext.size());
    return digits.find_first_not_of("0123456789") == std::string::npos;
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

bool CrossSellService::release(const std::string& path, int waitMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_held[path] = false;
    m_released.notify_all();
    // m_released carries both signals: it wakes the held handlers, and each of them notifies it
    // again once its answer is done. The result is false if some answer is still waiting after
    // waitMs.
    return m_released.wait_for(lock, std::chrono::milliseconds(waitMs), [&] { return m_waiting[path] == 0; });
}

namespace {

Json::Value Campaign(int id, const std::string& name, const std::string& desc, int targetApp, int amount,
                     const std::string& link, int place)
{
    // The service writes every member as text, as the engine reads them.
    Json::Value c(Json::objectValue);
    c["cam_id"] = std::to_string(id);
    c["cam_name"] = name;
    c["cam_desc"] = desc;
    // The name has to keep the form IsCampaignPicture accepts, such as "cam41.png", or the picture
    // route answers 404.
    c["cam_img"] = std::string(CrossSellService::kImageFolder) + "cam" + std::to_string(id) + ".png";
    c["app_id"] = "1";
    c["tapp_id"] = std::to_string(targetApp);
    c["tapp_img"] = std::string(CrossSellService::kImageFolder) + "app" + std::to_string(targetApp) + ".png";
    c["custom_type"] = "0";
    c["custom_id"] = "0";
    c["amount"] = std::to_string(amount);
    c["tapp_status"] = "a";
    c["link"] = link;
    c["place_id"] = std::to_string(place);
    c["app_store_id"] = link.substr(link.find('=') + 1);
    c["ref_id"] = "ref" + std::to_string(id);
    c["ref_code"] = "code" + std::to_string(id);
    return c;
}

} // namespace

Json::Value CrossSellService::MoreGames()
{
    Json::Value list(Json::arrayValue);
    list.append(Campaign(41, "Felthaven Poker", "Texas hold'em at a table of nine", 1, 5000,
                         "market://details?id=felthaven.poker", kMoreGamesPlace));
    list.append(Campaign(42, "Felthaven Slots", "Forty reels of the old coast", 2, 3000,
                         "market://details?id=felthaven.slots", kMoreGamesPlace));
    list.append(Campaign(43, "Felthaven Bingo", "A room of bingo halls", 5, 2000,
                         "market://details?id=felthaven.bingo", kMoreGamesPlace));
    return list;
}

Json::Value CrossSellService::PopupCampaigns()
{
    Json::Value list(Json::arrayValue);
    // The amount is also spelled out in the description, so the two have to be changed together.
    list.append(Campaign(51, "Felthaven Roulette", "Install Felthaven Roulette and get 10,000 chips", 3, 10000,
                         "market://details?id=felthaven.roulette", kPopupPlace));
    return list;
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
    // Data that does not parse leaves a null document; the request is still logged and can still
    // be answered, with place_id falling back to "0".
    if (!reader->parse(s.data.data(), s.data.data() + s.data.size(), &s.doc, &errors))
        s.doc = Json::Value();
    Json::Value reply(Json::objectValue);
    // A held answer counts as waiting until it has been written, however the handler ends.
    struct Held
    {
        CrossSellService& service;
        std::string path;
        ~Held()
        {
            std::lock_guard<std::mutex> lock(service.m_mutex);
            --service.m_waiting[path];
            service.m_released.notify_all();
        }
    };
    // Declared outside the locked block so that it is destroyed after the lock is let go, on the
    // early returns as well. Its destructor takes the same mutex and would otherwise block on its
    // own thread.
    std::unique_ptr<Held> held;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        MakeRoom(m_seen);
        // Logged before the wait, so a script can see a request whose answer it is holding.
        m_seen.push_back(s);
        // Held answers wait for release, or for the server to stop; release waits for them until
        // they have been written.
        if (m_held[path])
        {
            ++m_waiting[path];
            held.reset(new Held{*this, path});
        }
        while (m_held[path])
        {
            // Wakes at least every 50 ms to look for a server stop, which need not signal
            // m_released. The mutex is dropped during that check so setters and other requests can
            // go on, and the held flag is read again afterwards. On a stop the handler ends
            // without an answer.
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
        // The connect and claimDone paths get this member alone; the other two add to it below.
        reply["suc"] = m_suc;
        if (path == "/r/list.php")
        {
            int place = std::atoi(s.doc.get("place_id", "0").asString().c_str());
            auto it = m_lists.find(place);
            // A place without a list gets an empty array, so "list" is present either way. It is
            // copied under the lock, which lets the reply be sent after unlocking while setList
            // may already be replacing the original.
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
