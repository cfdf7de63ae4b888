#include "platform/runtime/VbError.h"

namespace vb {

VbError::VbError(int number, QString description, QString source)
    : number_(number), description_(std::move(description)), source_(std::move(source))
{
    what_ = QStringLiteral("error %1: %2").arg(number_).arg(description_).toStdString();
}

}  // namespace vb
