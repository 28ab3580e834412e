/*
 * Starts a campaign with zero numbers and empty strings; copying goes member by member.
 */
#include "QVApp/XSEngine/XSECampaign.h"

XSECampaign::XSECampaign()
    : camId(0), appId(0), tappId(0), customType(0), customId(0), amount(0.0), status(0), placeId(0)
{
}

XSECampaign::XSECampaign(const XSECampaign& other) = default;
XSECampaign& XSECampaign::operator=(const XSECampaign& other) = default;
XSECampaign::~XSECampaign() {}
