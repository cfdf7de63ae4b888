#include "document/TextHelpers.h"

#include "platform/runtime/Numbers.h"

namespace doc {

double Val_Komma(QString& text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma >= 0)
        text[comma] = QLatin1Char('.');
    return vb::Val(text);
}

double Val_Komma(const QString& text)
{
    QString copy = text;
    return Val_Komma(copy);
}

}  // namespace doc
