#pragma once
// The build's configuration: static values set at static initialisation. Deployment values
// (hosts, links, ids and keys) come from the build settings, never from literals here.
#include <string>

#include "QVFramework/logging/IQVLogger.h"

class Config
{
public:
    // The direction in which the main menu's pages slide.
    enum EMainMenuSwipeDirection
    {
        eMAINMENU_SWIPE_HORIZONTAL = 0,
        eMAINMENU_SWIPE_VERTICAL = 1,
    };

    // Store back-ends built in, as a bit set.
    enum EQVShopBits
    {
        eQVSHOP_GOOGLEPLAY = 1,
        eQVSHOP_AMAZON = 2,
    };

    static const int s_iGambleId;
    static const QVFramework::IQVLogger::ELogLevel s_eLogLevel;
    static const bool s_bIsRelease;
    static const int s_eQVShop;
    static const int s_iQVShopMode;
    static const bool s_bIsAmazon;
    static const char s_cENV;
    static const EMainMenuSwipeDirection s_eMainMenuSwipeDirection;
    static const int s_iChipBase;
    static const int s_iOutOfChipThreshold;
    // Seconds.
    static const int s_iExitRoomXSDuration;

    // The game API: scheme ("http" or "https"), host name (with an optional ":port", no scheme)
    // and path. Scheme and host come from the build settings FH_API_SCHEME and FH_API_HOST.
    static std::string s_strApiScheme;
    static std::string s_strApiHost;
    static std::string s_strApiPath;
    // The scheme ("http" or "https") of the chat server's room lookup, in front of the host the
    // game server names (build setting FH_CHAT_SCHEME); the chat sockets follow it (ws or wss).
    static std::string s_strChatScheme;

    // The cross-sell service (FH_XS_APP_ID, FH_XS_SECRET_KEY, FH_XS_URL). The URL is not const:
    // a host whose server listens elsewhere than the build's address points it there before launch.
    static const std::string s_strXSAppId;
    static const std::string s_strXSSecretKey;
    static std::string s_strXSUrl;

    static const std::string s_strCommonImgFolderName;
    // The app code at the head of the user agent.
    static const std::string s_strProjectShortCode;
    static const std::string s_strProjectName;
    // The app's Java package in JNI form.
    static const std::string s_strJavaPackagePath;
    // Store page and support page (FH_APP_DOWNLOAD_LINK, FH_SUPPORT_LINK).
    static const std::string s_strAppDownloadLink;
    static const std::string s_strRateUsLink;
    static const std::string s_strSupportLink;
    static const std::string s_strGALabelRateGame;
    // Analytics stays off without it (FH_GA_TRACKING_ID). Not const so a test can switch it.
    static std::string s_strGATrackingId;
    static const std::string s_strVipPointUnit;
    static const std::string s_strVipDesc1;
    static const std::string s_strVipDesc2;
    static const std::string s_strMsgFBSendRecGiftsDesc;
    static const std::string s_strMsgLoginWithFbDesc;
    static const std::string s_strEmailInviteFrdSubject;
    static const std::string s_strEmailInviteFrdMsg;
    static const std::string s_strMsgPopupInternetErrTitle;
    static const std::string s_strMsgPopupInternetErrContent;
    static const std::string s_strMsgPopupInternetErrBtn;
    static const std::string s_strMsgGameInviteDesc1;
    static const std::string s_strMsgGameInviteDesc3;
    static const std::string s_strMsgFBGeneralTitle;
    static const std::string s_strMsgFBGeneralSubTitle;
    static const std::string s_strMsgFBGeneralImg;
    static const std::string s_strMsgFBGeneralDesc;
    static const std::string s_strMsgFBLvlTitle;
    static const std::string s_strMsgFBLvlSubTitle;
    static const std::string s_strMsgFBLvlImg;
    static const std::string s_strMsgFBLvlDesc;
    static const std::string s_strMsgFBBuyForTableTitle;
    static const std::string s_strMsgFBBuyForTableSubTitle;
    static const std::string s_strMsgFBBuyForTableImg;
    static const std::string s_strMsgFBBuyForTableDesc;
    static const std::string s_strMsgFBWinBigMoneyTitle;
    static const std::string s_strMsgFBWinBigMoneySubTitle;
    static const std::string s_strMsgFBWinBigMoneyImg;
    static const std::string s_strMsgFBWinBigMoneyDesc;
    static const std::string s_strRoomTitle1;
    static const std::string s_strRoomTitle2;
};
