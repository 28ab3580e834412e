#pragma once
#include <string>

#include "QVTemplate/controller/CGenericPopupController.h"

namespace QVTemplate { namespace controller {

// Its button, whatever it is, opens the store page of the update; the popup stays up, so the
// user cannot go on without updating unless the info gave it a close button.
class CForceUpdatePopupController : public CGenericPopupController
{
public:
    explicit CForceUpdatePopupController(std::string link);
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;

    // Links the game may open from a server reply: web pages and the store's own scheme.
    static bool IsOpenableLink(const std::string& link);

protected:
    std::string m_strLink;
};

}} // namespace QVTemplate::controller
