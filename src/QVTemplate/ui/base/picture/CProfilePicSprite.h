#pragma once
#include "QVTemplate/ui/base/picture/CUrlSprite.h"

#include <string>

namespace QVTemplate { namespace ui {

// The profile picture of a Facebook user, cached under "fbProfile_" + the Facebook id.
class CProfilePicSprite : public CUrlSprite
{
public:
    CProfilePicSprite();
    ~CProfilePicSprite() override;

    static CProfilePicSprite* create();

    virtual const std::string& GetFbId() const;
    virtual std::string& GetFbId();
    void LoadUrlImageAsync() override;

    void SetFbId(std::string facebookId);
    // An id that is empty, or not a Facebook id (digits only), keeps the current picture.
    void LoadFbPicImage(std::string facebookId);

    static std::string CacheKeyFor(const std::string& facebookId) { return "fbProfile_" + facebookId; }

private:
    std::string m_strFbId;
};

}} // namespace QVTemplate::ui
