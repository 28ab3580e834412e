#include "QVTemplate/controller/CSocietyControllerAbstract.h"

namespace QVTemplate
{
namespace controller
{

Poco::AutoPtr<CSocietyControllerAbstract> CreateSocietyController()
{
    return Poco::AutoPtr<CSocietyControllerAbstract>(new CSocietyControllerAbstract());
}

} // namespace controller
} // namespace QVTemplate
