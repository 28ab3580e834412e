#pragma once
#include "testserver/Module.h"
#include "testserver/TestServer.h"

#include <json/json.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace testserver {

// The cross-promotion service under a base path: "<base>/r/connect.php", "/r/claim.php",
// "/r/list.php" and "/r/claimDone.php", each one multipart POST with the field "data" (a JSON
// document). Answers "suc" 1 with the campaign list of the placement or the reward list and the
// stop flag. hold(path) keeps that path's answers back until release(path) or the server stops.
// A new service offers nothing; the app's services (AppServices) give it the offers below. The
// pictures its campaigns name ("/img/app<N>.png", "/img/cam<N>.png") are served under the base,
// where the app asks for them.
class CrossSellService : public Module
{
public:
    explicit CrossSellService(const std::string& base = "/xs") : m_base(base) {}

    struct Seen
    {
        std::string path; // below the base, e.g. "/r/list.php"
        std::string userAgent;
        bool formOk = false;
        std::string data;  // the "data" field as sent
        Json::Value doc;   // data parsed (null when it does not parse)
    };

    const char* name() const override { return "cross-sell"; }
    void install(TestServer& server) override;

    // Where the app asks for a placement's campaigns: the more-games popup, the lobby's popup.
    static const int kMoreGamesPlace = 1;
    static const int kPopupPlace = 2;
    // The campaigns' pictures, below the base.
    static const char* const kImageFolder; // "/img/"
    // Whether a file name in that folder is a campaign's picture.
    static bool IsCampaignPicture(const std::string& name);
    // The other games the app's peer promotes in its more-games popup: three campaigns of
    // place 1, each with its name, description, icon, reward and the store link a touch opens.
    static Json::Value MoreGames();
    // The one campaign of the lobby's cross-sell popup (place 2).
    static Json::Value PopupCampaigns();

    void setList(int placeId, const Json::Value& campaigns);
    void setRewardList(const Json::Value& campaigns, bool stopFlag);
    void setSuc(int suc);
    void hold(const std::string& path);
    // Lets the held answers of the path go and returns once each has been written (or the
    // bound passed: false).
    bool release(const std::string& path, int waitMs = 0);

    std::vector<Seen> seen(const std::string& path = "") const;
    std::size_t count(const std::string& path) const { return seen(path).size(); }

private:
    void handle(Exchange& ex, const std::string& path);

    std::string m_base;
    TestServer* m_server = nullptr;
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    std::map<int, Json::Value> m_lists;
    Json::Value m_rewards{Json::arrayValue};
    bool m_stopFlag = false;
    int m_suc = 1;
    std::map<std::string, bool> m_held;
    std::map<std::string, int> m_waiting; // answers held back now, by path
    std::vector<Seen> m_seen;
};

} // namespace testserver
