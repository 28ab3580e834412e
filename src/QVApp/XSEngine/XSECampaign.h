#pragma once
#include <string>

// One cross-sell campaign as the service describes it.
class XSECampaign
{
public:
    XSECampaign();
    XSECampaign(const XSECampaign& other);
    XSECampaign& operator=(const XSECampaign& other);
    ~XSECampaign();

    int camId;
    std::string camName;
    std::string camDesc;
    std::string camImg;
    int appId;
    int tappId;
    std::string tappImg;
    int customType;
    int customId;
    double amount;
    int status; // 2 "a", 3 "p", 4 "i", else 0
    std::string link;
    int placeId;
    std::string appStoreId;
    std::string refId;
    std::string refCode;
};
