/*
 * Holds a message with its sender's id and name and two optional colours, each tracked by a flag
 * of its own. Setting a colour raises its flag, and no method here lowers it again.
 */
#pragma once
#include <string>
#include "QVTemplate/storage/model/QVRecordField.h"

namespace QVTemplate { namespace storage {

// One chat line. A colour counts as custom once its setter has been called, even with black.
class CChatMessageInfo
{
public:
    // The getters return this by value, so changing a result alters neither the record nor its
    // flag.
    struct SColor
    {
        unsigned char r = 0;
        unsigned char g = 0;
        unsigned char b = 0;
    };

    virtual ~CChatMessageInfo() = default;
    virtual bool IsNameColorCustom() const { return m_bNameColorCustom; }
    virtual bool IsMessageColorCustom() const { return m_bMessageColorCustom; }
    // Written out because the setter from QV_RECORD_ACCESSORS would not raise the flag. On a new
    // record, SetNameColor with 0, 0, 0 leaves the stored colour as it was but makes
    // IsNameColorCustom true.
    virtual void SetNameColor(const SColor& color) { m_nameColor = color; m_bNameColorCustom = true; }
    virtual void SetMessageColor(const SColor& color) { m_messageColor = color; m_bMessageColorCustom = true; }
    QV_RECORD_FIELD(unsigned long long, PlayerId, 0)
    QV_RECORD_FIELD(std::string, Name)
    QV_RECORD_FIELD(std::string, Message)
    QV_RECORD_FIELD(std::string, CustomData)
    QV_RECORD_GETTERS(SColor, NameColor, m_nameColor)
    QV_RECORD_GETTERS(SColor, MessageColor, m_messageColor)

protected:
    SColor m_nameColor;
    SColor m_messageColor;
    bool m_bNameColorCustom = false;
    bool m_bMessageColorCustom = false;
};

}} // namespace QVTemplate::storage
