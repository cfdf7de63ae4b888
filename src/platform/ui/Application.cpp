#include "platform/ui/Application.h"

#include "platform/ui/Forms.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdlib>

namespace ui {

void preferX11()
{
    const bool platformChosen = std::getenv("QT_QPA_PLATFORM") != nullptr;
    const bool hasX11 = std::getenv("DISPLAY") != nullptr;
    const bool hasWayland = std::getenv("WAYLAND_DISPLAY") != nullptr;
    if (!platformChosen && hasX11 && hasWayland)
        setenv("QT_QPA_PLATFORM", "xcb", 1);
}

void useGermanNumbers()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

QTranslator* installTranslations()
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

void shutdownForms()
{
    if (programEnded())
        destroyAllForms();
    else
        unloadAllForms(vbAppWindows, true);
}

}  // namespace ui
