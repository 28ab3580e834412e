#include "QVTemplate/storage/store/CStoreRows.h"

#include <iostream>

#include <Poco/Dynamic/Var.h>
#include <Poco/Exception.h>

namespace QVTemplate
{
namespace storage
{

namespace
{

template <class T> T Read(Poco::Data::RecordSet& rows, const std::string& column, const T& fallback)
{
    try
    {
        const Poco::Dynamic::Var value = rows[column];
        if (value.isEmpty())
            return fallback;
        return value.convert<T>();
    }
    catch (const Poco::Exception& e)
    {
        std::cout << "column " << column << ": " << e.displayText() << std::endl;
        return fallback;
    }
}

} // namespace

CStoreRows::CStoreRows(DIDoruduzorOru::DBModules::CDbProcedureAdaptor& adaptor)
    : m_spRows(adaptor.GetRowExtracted() != 0 ? adaptor.GetResultSet()
                                              : Poco::SharedPtr<Poco::Data::RecordSet>()),
      m_bStarted(false)
{
}

bool CStoreRows::Next()
{
    if (!m_spRows || m_spRows->rowCount() == 0)
        return false;
    if (!m_bStarted)
    {
        m_bStarted = true;
        return m_spRows->moveFirst();
    }
    return m_spRows->moveNext();
}

int CStoreRows::Int(const std::string& column) const
{
    return Read<int>(*m_spRows, column, 0);
}

long long CStoreRows::Int64(const std::string& column) const
{
    return static_cast<long long>(Read<Poco::Int64>(*m_spRows, column, 0));
}

float CStoreRows::Float(const std::string& column) const
{
    return Read<float>(*m_spRows, column, 0.0f);
}

std::string CStoreRows::Text(const std::string& column) const
{
    return Read<std::string>(*m_spRows, column, std::string());
}

} // namespace storage
} // namespace QVTemplate
