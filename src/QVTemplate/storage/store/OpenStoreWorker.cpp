#include "QVTemplate/storage/store/OpenStoreWorker.h"

#include <iostream>

#include <Poco/Exception.h>

namespace QVTemplate
{
namespace storage
{

int OpenStoreWorker(DIDoruduzorOru::DBModules::CDbWorker& worker)
{
    try
    {
        return worker.Init();
    }
    catch (const Poco::Exception& e)
    {
        std::cout << "store not opened: " << e.displayText() << std::endl;
    }
    catch (const std::exception& e)
    {
        std::cout << "store not opened: " << e.what() << std::endl;
    }
    return DIDoruduzorOru::DBModules::DB_FAILURE;
}

} // namespace storage
} // namespace QVTemplate
