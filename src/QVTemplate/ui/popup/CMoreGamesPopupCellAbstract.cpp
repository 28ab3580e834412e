/*
 * Draws one campaign as a grid cell and passes a touch on to the cross-sell engine. The cell keeps
 * its own copy of the campaign, so it does not depend on the popup's vector after it is built.
 * Init loads the layout first and then calls RefreshItem, which fills whichever nodes were bound.
 * The static helpers turn campaign fields into an icon path, a picture address and an amount text,
 * and signal "nothing to load" with an empty string.
 */
#include "QVTemplate/ui/popup/CMoreGamesPopupCellAbstract.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

#include <Poco/Exception.h>
#include <Poco/URI.h>

#include "QVApp/XSEngine/XSEngineWrap.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/picture/CUrlSprite.h"
#include "QVTemplate/utils/CCommonUtil.h"
#include "QVTemplate/utils/CStringUtil.h"
#include "app/Config.h"

namespace QVTemplate { namespace ui {

std::string CMoreGamesPopupCellAbstract::s_strCCBPath = "ccb/MoreGamesPopupCell.ccbi";
const char* const CMoreGamesPopupCellAbstract::kLocalIconFolder = "media/common/icons/75x75/";

namespace {

// The other apps whose icons ship with the game, by their cross-sell app id.
const struct
{
    int targetAppId;
    const char* file;
} kLocalIcons[] = {
    {1, "xs_poker.png"},     {2, "xs_slots.png"},     {3, "xs_roulette.png"}, {4, "xs_baccarat.png"},
    {5, "xs_bingo.png"},     {6, "xs_keno.png"},      {7, "xs_craps.png"},    {8, "xs_solitaire.png"},
    {9, "xs_mahjong.png"},   {10, "xs_dominoes.png"}, {11, "xs_sicbo.png"},   {12, "xs_videopoker.png"},
};

// Accepts a path such as "icons/a.png" and refuses an empty or absolute one, one with a listed
// character, and one with a ".." segment. Whole segments are compared, so "a..b.png" passes while
// "icons/../a.png" does not.
bool IsPlainRelativePath(const std::string& path)
{
    if (path.empty() || path[0] == '/' || path.find("//") != std::string::npos ||
        path.find_first_of("@:\\?#") != std::string::npos)
        return false;
    std::string segment;
    for (size_t i = 0; i <= path.size(); ++i)
    {
        // The loop runs one step past the end and supplies a final '/', so the last segment is
        // checked too, as in "icons/..". The unsigned type keeps bytes from 0x80 up, as in UTF-8
        // names, from comparing as negative and being taken for control characters.
        const unsigned char c = i < path.size() ? static_cast<unsigned char>(path[i]) : '/';
        if (c < 0x20 || c == 0x7f)
            return false;
        if (c != '/')
        {
            segment += static_cast<char>(c);
            continue;
        }
        if (segment == "..")
            return false;
        segment.clear();
    }
    return true;
}

} // namespace

CMoreGamesPopupCellAbstract* CreateMoreGamesCellLayer(XSECampaign campaign)
{
    return CMoreGamesPopupCellAbstract::MakeLayer(campaign);
}

CMoreGamesPopupCellAbstract* CMoreGamesPopupCellAbstract::MakeLayer(XSECampaign campaign)
{
    auto* cell = new CMoreGamesPopupCellAbstract(campaign);
    return AutoreleasedIf(cell, cell->Init());
}

std::string CMoreGamesPopupCellAbstract::LocalIcon(int targetAppId)
{
    // The first matching row wins, so an id should appear once in the table.
    for (const auto& row : kLocalIcons)
        if (row.targetAppId == targetAppId)
            return std::string(kLocalIconFolder) + row.file;
    return std::string();
}

std::string CMoreGamesPopupCellAbstract::PictureUrl(const std::string& base, const std::string& picturePath)
{
    // The reply names a picture under the cross-sell host; anything that could name another host
    // or climb out of the folder is not fetched, written plainly or with escapes.
    std::string path = picturePath;
    // One leading slash is forgiven: "/img/a.png" becomes "img/a.png". "//img/a.png" still starts
    // with a slash afterwards and is refused below.
    if (!path.empty() && path[0] == '/')
        path.erase(0, 1);
    try
    {
        std::string decoded;
        // The path is checked both as written and decoded: "%2e%2e/a.png" passes the first check
        // but decodes to "../a.png" and fails the second.
        Poco::URI::decode(path, decoded);
        if (path.empty() || !IsPlainRelativePath(path) || !IsPlainRelativePath(decoded))
            return std::string();
        const Poco::URI host(base);
        std::string encoded;
        Poco::URI::encode(path, " <>\"{}|^`[]", encoded);
        std::string joined = base;
        if (joined.empty() || joined.back() != '/')
            joined += '/';
        joined += encoded;
        const Poco::URI result(joined);
        // The joined address is parsed again and must still have the scheme, host and port of the
        // base.
        if (result.getScheme() != host.getScheme() || result.getHost() != host.getHost() ||
            result.getPort() != host.getPort())
            return std::string();
        return joined;
    }
    catch (const Poco::Exception&)
    {
        // Poco throws on a malformed escape such as "%zz" or on a base it cannot parse; the caller
        // sees the same empty result as for a refused path.
        return std::string();
    }
}

std::string CMoreGamesPopupCellAbstract::AmountText(double amount)
{
    // What is not a number shows as 0.
    if (!std::isfinite(amount))
        return "+ 0";
    // A default stream writes six significant digits and changes to exponent form from 1e6 up and
    // below 0.0001, so 12.5 leaves as "+ 12.5" at the test below. Zero leaves there too, before
    // log10 could be given it.
    std::ostringstream out;
    out << amount;
    std::string text = out.str();
    if (text.find_first_of("eE") == std::string::npos)
        return "+ " + text;
    // Never the exponent form ("+ 1500000", not "+ 1.5e+06"): large amounts in whole digits,
    // tiny ones as plain decimals with the stream's six significant digits.
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(amount))));
    // 1500000 has exponent 6 and is written with no decimals. 0.0000125 has exponent -5, so 5 + 5
    // = 10 decimals give "0.0000125000", which the trimming below shortens to "0.0000125".
    std::ostringstream plain;
    plain << std::fixed << std::setprecision(exponent >= 0 ? 0 : std::min(5 - exponent, 400)) << amount;
    text = plain.str();
    // Zeros are trimmed only after a decimal point; otherwise "1500000" would shrink to "15".
    if (text.find('.') != std::string::npos)
    {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    return "+ " + text;
}

CMoreGamesPopupCellAbstract::CMoreGamesPopupCellAbstract(const XSECampaign& campaign)
    : m_campaign(campaign), m_pIconSprite(nullptr), m_pTitleLabel(nullptr), m_pDescLabel(nullptr),
      m_pAmountLabel(nullptr)
{
}

CMoreGamesPopupCellAbstract::~CMoreGamesPopupCellAbstract()
{
    QV_RELEASE_MEMBER(m_pIconSprite);
    QV_RELEASE_MEMBER(m_pTitleLabel);
    QV_RELEASE_MEMBER(m_pDescLabel);
    QV_RELEASE_MEMBER(m_pAmountLabel);
}

bool CMoreGamesPopupCellAbstract::Init()
{
    if (!CBaseLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    RefreshItem();
    return true;
}

void CMoreGamesPopupCellAbstract::InstallButton()
{
    // The engine opens the campaign's link only for web pages and the store.
    if (Poco::SharedPtr<XSEngineWrap> engine = manager::CCore::GetInstance()->GetXSEngine())
        engine->clickCampaign(m_campaign, true);
}

void CMoreGamesPopupCellAbstract::RefreshItem()
{
    if (m_pIconSprite)
    {
        // The old texture is cleared first, so an app with neither a local icon nor a usable
        // picture path does not keep the layout's picture.
        m_pIconSprite->setTexture(nullptr);
        m_pIconSprite->setVisible(true);
        const std::string icon = LocalIcon(m_campaign.tappId);
        if (!icon.empty())
            utils::CCommonUtil::SetSpriteTexture(m_pIconSprite, icon, "");
        const std::string url = PictureUrl(Config::s_strXSUrl, m_campaign.tappImg);
        if (!url.empty())
            m_pIconSprite->LoadUrlImage(url);
        else if (!m_campaign.tappImg.empty())
            QV_LOG_WARNING("CMoreGamesPopupCellAbstract::RefreshItem - picture path refused (%d bytes)",
                           static_cast<int>(m_campaign.tappImg.size()));
    }
    if (m_pTitleLabel)
        m_pTitleLabel->setString(m_campaign.camName);
    if (m_pDescLabel)
        m_pDescLabel->setString(m_campaign.camDesc);
    if (m_pAmountLabel)
        m_pAmountLabel->setString(AmountText(m_campaign.amount));
}

engine::MenuHandler CMoreGamesPopupCellAbstract::onResolveMenuItemSelector(engine::Object*, const char*)
{
    // The cell offers no menu handlers; touches reach InstallButton through the popup's table
    // callbacks.
    return nullptr;
}

bool CMoreGamesPopupCellAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    // These names have to match the layout's, including the small l in "Desclabel". A node that is
    // not bound stays null and RefreshItem skips it.
    ENGINE_BIND_MEMBER(target, name, node, "IconSprite", CUrlSprite, m_pIconSprite);
    ENGINE_BIND_MEMBER(target, name, node, "TitleLabel", CLabel, m_pTitleLabel);
    ENGINE_BIND_MEMBER(target, name, node, "Desclabel", CLabel, m_pDescLabel);
    ENGINE_BIND_MEMBER(target, name, node, "AmountLabel", CLabel, m_pAmountLabel);
    return CBaseLayer::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
