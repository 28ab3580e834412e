/*
 * Adds separate timeouts for the Yes, No and OK buttons to the generic popup's data; the class
 * only stores them and runs no timer itself.
 */
#pragma once
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"

namespace blackjack {
namespace storage {

// A generic popup whose buttons count down (seconds; 0 for none).
class CBJGenericPopupInfo : public QVTemplate::storage::CGenericPopupInfo
{
public:
    ~CBJGenericPopupInfo() override = default;

    // Stored unchecked, so a negative number would be kept as it is; callers pass zero or more.
    virtual void SetYesButtonTimeout(const int& value) { m_iYesButtonTimeout = value; }
    virtual const int& GetYesButtonTimeout() const { return m_iYesButtonTimeout; }
    virtual int& GetYesButtonTimeout() { return m_iYesButtonTimeout; }
    virtual void SetNoButtonTimeout(const int& value) { m_iNoButtonTimeout = value; }
    virtual const int& GetNoButtonTimeout() const { return m_iNoButtonTimeout; }
    virtual int& GetNoButtonTimeout() { return m_iNoButtonTimeout; }
    virtual void SetOkButtonTimeout(const int& value) { m_iOkButtonTimeout = value; }
    virtual const int& GetOkButtonTimeout() const { return m_iOkButtonTimeout; }
    virtual int& GetOkButtonTimeout() { return m_iOkButtonTimeout; }

private:
    // Zero from the start, so a popup counts down only on the buttons whose timeout was set.
    int m_iYesButtonTimeout = 0;
    int m_iNoButtonTimeout = 0;
    int m_iOkButtonTimeout = 0;
};

} // namespace storage
} // namespace blackjack
