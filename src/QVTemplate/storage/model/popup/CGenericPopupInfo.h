/*
 * Describes a generic popup: its kind, texts, buttons, placement and the handler that receives the
 * answer. The creator fills it through the accessors, and whoever shows it reads them back later.
 * The handler is not owned, so it is stored beside a weak token that tells whether it still
 * exists.
 */
#pragma once
#include <memory>
#include <string>
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/storage/model/popup/CPopupInfo.h"

namespace QVTemplate { namespace storage {

// Everything the generic popup controller needs. Title and message are its own: the base's
// accessors are overridden, so either interface reads and writes these.
class CGenericPopupInfo : public CPopupInfo
{
public:
    // Both enums start at 1, so a zero matches none of their values.
    enum EPopupType
    {
        ePOPUPTYPE_CCB = 1,
        ePOPUPTYPE_MESSAGE = 2,
    };
    enum EButtonType
    {
        eBUTTONTYPE_NONE = 1,
        eBUTTONTYPE_YES_NO = 2,
        eBUTTONTYPE_OK = 3,
    };

    ~CGenericPopupInfo() override = default;
    void SetTitle(const std::string& title) override { m_strGenericTitle = title; }
    std::string GetTitle() const override { return m_strGenericTitle; }
    std::string GetTitle() override { return m_strGenericTitle; }
    void SetMessage(const std::string& message) override { m_strGenericMessage = message; }
    std::string GetMessage() const override { return m_strGenericMessage; }
    std::string GetMessage() override { return m_strGenericMessage; }

    QV_RECORD_ACCESSORS(std::string, CcbFile, m_strCcbFile)
    QV_RECORD_ACCESSORS(EPopupType, Type, m_eType)
    QV_RECORD_ACCESSORS(std::string, PopupTag, m_strPopupTag)
    QV_RECORD_ACCESSORS(std::string, YesButtonText, m_strYesButtonText)
    QV_RECORD_ACCESSORS(std::string, NoButtonText, m_strNoButtonText)
    QV_RECORD_ACCESSORS(std::string, OkButtonText, m_strOkButtonText)
    QV_RECORD_ACCESSORS(bool, WithCloseButton, m_bWithCloseButton)
    QV_RECORD_ACCESSORS(EButtonType, ButtonType, m_eButtonType)
    QV_RECORD_ACCESSORS(int, TouchPriority, m_iTouchPriority)
    QV_RECORD_ACCESSORS(int, ZOrder, m_iZOrder)
    // Null once the handler is gone: a queued popup may be answered after its screen was destroyed.
    virtual controller::IStandardViewEvent* GetHandler() const
    {
        // The token is tested before the raw pointer is given out, as that pointer keeps its old
        // value after the handler dies. The test does not extend the handler's life, so call this
        // again for each use instead of keeping the result.
        return m_wpHandlerAlive.expired() ? nullptr : m_pHandler;
    }
    virtual controller::IStandardViewEvent* GetHandler()
    {
        return m_wpHandlerAlive.expired() ? nullptr : m_pHandler;
    }
    virtual void SetHandler(controller::IStandardViewEvent* handler)
    {
        m_pHandler = handler;
        // Pointer and token must change together, which is why both are set only here. A null
        // handler gets an empty token, which counts as expired, so GetHandler returns null.
        m_wpHandlerAlive = handler ? handler->GetAliveToken() : std::weak_ptr<void>();
    }

protected:
    std::string m_strPopupTag;
    EPopupType m_eType = ePOPUPTYPE_MESSAGE;
    std::string m_strCcbFile;
    std::string m_strGenericTitle;
    std::string m_strGenericMessage;
    std::string m_strYesButtonText;
    std::string m_strNoButtonText;
    std::string m_strOkButtonText;
    // With nothing set, the popup is a message with no answer buttons, and the close button is on.
    bool m_bWithCloseButton = true;
    EButtonType m_eButtonType = eBUTTONTYPE_NONE;
    int m_iZOrder = -1;
    int m_iTouchPriority = -130;
    controller::IStandardViewEvent* m_pHandler = nullptr; // not owned
    // Weak, so a waiting popup does not keep the handler's token alive.
    std::weak_ptr<void> m_wpHandlerAlive;
};

}} // namespace QVTemplate::storage
