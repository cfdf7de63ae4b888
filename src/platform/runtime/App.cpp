/*
 * Holds what the program knows about itself. The version parts and update host are fixed at build
 * time through macros; help file and arguments are process-wide values, empty until their setters
 * run, and each setter replaces the earlier value whole.
 */
#include "platform/runtime/App.h"

#include "platform/runtime/BuildVersion.h"
#include "platform/runtime/SharedState.h"

namespace vb::App {

namespace {
QString g_helpFile;
QStringList g_arguments;

// Defined after both variables, so they are constructed before this registration runs.
const bool g_reset = registerSharedState([] {
    g_helpFile.clear();
    g_arguments.clear();
});
}  // namespace

int Major()
{
    return VK_VERSION_MAJOR;
}

int Minor()
{
    return VK_VERSION_MINOR;
}

int Revision()
{
    return VK_VERSION_REVISION;
}

QString VersionText()
{
    return QStringLiteral("%1.%2.%3").arg(Major()).arg(Minor()).arg(Revision());
}

QString UpdateHost()
{
    return QStringLiteral(VK_UPDATE_HOST);
}

QString HelpFile()
{
    return g_helpFile;
}

void setHelpFile(const QString& path)
{
    g_helpFile = path;
}

QStringList arguments()
{
    return g_arguments;
}

void setArguments(const QStringList& arguments)
{
    g_arguments = arguments;
}

}  // namespace vb::App
