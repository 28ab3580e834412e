#pragma once
#include <string>
#include <json/json.h>
#include "QVTemplate/server/CQVServerDataWS.h"
#include "QVTemplate/storage/model/QVRecordField.h"

namespace QVTemplate { namespace storage {

// An action pushed inside a table transaction message: a category and a type.
class CWSActionAbstract : public server::CQVServerDataWS
{
public:
    enum EActionCategory
    {
        eACTIONCAT_GAME = 0,
        eACTIONCAT_PLAYER = 1,
    };

    CWSActionAbstract(EActionCategory category, int type) : m_iActionType(type), m_eActionCat(category) {}
    ~CWSActionAbstract() override = default;
    QV_RECORD_ACCESSORS(int, ActionType, m_iActionType)
    QV_RECORD_GETTERS(EActionCategory, ActionCat, m_eActionCat)

protected:
    // True when the message is an object whose "action" is the text `action`.
    static bool IsAction(const Json::Value& message, const char* action);
    // Reads a required 64-bit member; on failure writes `failure` and gives false.
    static bool ReadInt64(const Json::Value& message, const char* key, long long& out);
    static bool ReadInt(const Json::Value& message, const char* key, int& out);

private:
    int m_iActionType;
    EActionCategory m_eActionCat;
};

}} // namespace QVTemplate::storage
