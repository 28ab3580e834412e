/*
 * Defines the Config values, partly as literals and partly from the FH_ macros of the build
 * settings. The strings are initialised from top to bottom, so one built from another must stand
 * below it. Their order against static objects of other units is not fixed, so initialisers there
 * cannot rely on them. Texts with %s or %d are patterns whose arguments must match in number,
 * order and type.
 */
#include "app/Config.h"

#include "FelthavenSettings.h"

const int Config::s_iGambleId = 2;
const QVFramework::IQVLogger::ELogLevel Config::s_eLogLevel = QVFramework::IQVLogger::LOG_LEVEL_ERROR;
const bool Config::s_bIsRelease = true;
// Holds bits of EQVShopBits, here Google Play's alone; both stores together would be 1 | 2 = 3.
const int Config::s_eQVShop = Config::eQVSHOP_GOOGLEPLAY;
const int Config::s_iQVShopMode = 0;
// Agrees with s_eQVShop, whose eQVSHOP_AMAZON bit is clear; keep the two in step.
const bool Config::s_bIsAmazon = false;
const char Config::s_cENV = 'P';
const Config::EMainMenuSwipeDirection Config::s_eMainMenuSwipeDirection = Config::eMAINMENU_SWIPE_HORIZONTAL;
const int Config::s_iChipBase = 100000;
const int Config::s_iOutOfChipThreshold = 5000;
// 14400 / 3600 = 4 hours.
const int Config::s_iExitRoomXSDuration = 14400;

std::string Config::s_strApiScheme = FH_API_SCHEME;
std::string Config::s_strApiHost = FH_API_HOST;
// Starts with a slash because the host setting is a bare name, with at most a port.
std::string Config::s_strApiPath = "/api/dlv_api.php";
std::string Config::s_strChatScheme = FH_CHAT_SCHEME;

const std::string Config::s_strXSAppId = FH_XS_APP_ID;
const std::string Config::s_strXSSecretKey = FH_XS_SECRET_KEY;
std::string Config::s_strXSUrl = FH_XS_URL;

const std::string Config::s_strCommonImgFolderName = "BJCommon";
const std::string Config::s_strProjectShortCode = "BJ";
const std::string Config::s_strProjectName = "Felthaven";
const std::string Config::s_strJavaPackagePath = "com/velmaris/blackjack";
const std::string Config::s_strAppDownloadLink = FH_APP_DOWNLOAD_LINK;
// Defined after the download link in this unit, so it is initialised from it.
const std::string Config::s_strRateUsLink = Config::s_strAppDownloadLink;
const std::string Config::s_strSupportLink = FH_SUPPORT_LINK;
const std::string Config::s_strGALabelRateGame = "rate-BJ";
std::string Config::s_strGATrackingId = FH_GA_TRACKING_ID;
const std::string Config::s_strVipPointUnit = "pt";
// The leading space separates it from text put in front of it.
const std::string Config::s_strVipDesc1 = " points more to reach the next status, go shop now!";
const std::string Config::s_strVipDesc2 = "Enjoy 2X Chips & Gold with any purchased pack!";
const std::string Config::s_strMsgFBSendRecGiftsDesc = " sent you a Gift, \naccept and send it back!";
// The amount goes in as text, so a number must be formatted first.
const std::string Config::s_strMsgLoginWithFbDesc =
    "Get %s FREE Chips instantly when you login with Facebook.";
const std::string Config::s_strEmailInviteFrdSubject = "Join me in Felthaven";
// Adjacent literals are joined as they stand, so the space ending "your friend " is what keeps it
// apart from "list".
const std::string Config::s_strEmailInviteFrdMsg =
    "Hey friend, have you played Felthaven yet? It's a brand new social blackjack game for iOS.\nAdd me to "
    "your friend "
    "list and lets play together sometime!";
const std::string Config::s_strMsgPopupInternetErrTitle = "Network Unavailable";
const std::string Config::s_strMsgPopupInternetErrContent =
    "Unable to connect. Please make sure you have a stable Internet connection when playing Felthaven.";
const std::string Config::s_strMsgPopupInternetErrBtn = "Reconnect";
const std::string Config::s_strMsgGameInviteDesc1 = "%s has invited you to play with them.";
const std::string Config::s_strMsgGameInviteDesc3 = "%s Min Bet";
const std::string Config::s_strMsgFBGeneralTitle = "Let's play Felthaven!";
const std::string Config::s_strMsgFBGeneralSubTitle = "Felthaven";
// The std::string makes + work on the host text. The path follows directly, so a host setting that
// ended in a slash would give the link two.
const std::string Config::s_strMsgFBGeneralImg =
    std::string(FH_CONTENT_HOST) + "/data/respack/newsfeed/90x90.jpg";
const std::string Config::s_strMsgFBGeneralDesc =
    "Play against thousands of players in the most entertaining social blackjack game for iOS! ";
// Name first, then level: "Player" and 12 give "Player just reached Level 12!".
const std::string Config::s_strMsgFBLvlTitle = "%s just reached Level %d!";
// The number comes before the text; swapping them in a printf-style call would be undefined
// behaviour.
const std::string Config::s_strMsgFBLvlSubTitle = "%d %s";
const std::string Config::s_strMsgFBLvlImg =
    std::string(FH_CONTENT_HOST) + "/data/respack/newsfeed/level_up.png";
const std::string Config::s_strMsgFBLvlDesc =
    "I'm one step closer to becoming the ultimate blackjack player \u2013 Join me in Felthaven for iOS now! ";
const std::string Config::s_strMsgFBBuyForTableTitle = "This ones on me!";
const std::string Config::s_strMsgFBBuyForTableSubTitle = "%s";
const std::string Config::s_strMsgFBBuyForTableImg =
    std::string(FH_CONTENT_HOST) + "/data/respack/newsfeed/buy_for_a_table.png";
const std::string Config::s_strMsgFBBuyForTableDesc =
    "I just bought %s for the entire table \u2013 play Felthaven now & let\u2019s share a gift!";
const std::string Config::s_strMsgFBWinBigMoneyTitle = "I'm Rich!";
const std::string Config::s_strMsgFBWinBigMoneySubTitle = "%s";
const std::string Config::s_strMsgFBWinBigMoneyImg =
    std::string(FH_CONTENT_HOST) + "/data/respack/newsfeed/win_big_money.png";
const std::string Config::s_strMsgFBWinBigMoneyDesc =
    "I just won an amazing hand in Felthaven! Why don't you join me & see if you can win big like me too!";
const std::string Config::s_strRoomTitle1 = "";
const std::string Config::s_strRoomTitle2 = "";
