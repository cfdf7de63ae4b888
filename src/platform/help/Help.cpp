/*
 * Turns a help file and a topic into the page to show. resolve splits off a page carried in the
 * file name, looks a number up through contextPage, separates the anchor and passes the rest
 * through insideRoot. Nothing is cached: the context table is read anew for each number. A failed
 * lookup falls back to the start page, while a page outside the root keeps its name.
 */
#include "platform/help/Help.h"

#include "platform/runtime/ProgramFolder.h"
#include "platform/ui/UiHost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace help {

QString mainHelpFile()
{
    return vb::ProgramFolder() + QStringLiteral("/help/Velkor.html");
}

QString toolHelpFile()
{
    return vb::ProgramFolder() + QStringLiteral("/help/TikLon/TikLonHilfe.html");
}

void showPage(const QString& helpFile, const QString& page)
{
    ui::host().showHelp(helpFile, page.isEmpty() ? QString() : QStringLiteral("html/") + page);
}

QString contextPage(const QString& root, int context)
{
    QFile file(root + QLatin1Char('/') + QLatin1String(kContextTable));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString number = QString::number(context);
    while (!file.atEnd()) {
        // Compared as text, so an entry written "020" does not match context 20. The first
        // matching line wins, and lines without a tab or with nothing before it are passed over.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('\'')))
            continue;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab > 0 && line.left(tab).trimmed() == number)
            return line.mid(tab + 1).trimmed();
    }
    return {};
}

namespace {

bool isNumber(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

// The page below root, or empty when the name would leave it.
QString insideRoot(const QString& page)
{
    // Cleaning comes before the checks, so that inner steps count too: "html\..\..\x.html" becomes
    // "../x.html" and is refused, "html/../a.html" becomes "a.html" and passes.
    QString clean = QDir::cleanPath(QString(page).replace(QLatin1Char('\\'), QLatin1Char('/')));
    while (clean.startsWith(QLatin1Char('/')))
        clean.remove(0, 1);
    if (clean.isEmpty() || clean == QLatin1String("..") || clean.startsWith(QLatin1String("../")) ||
        clean == QLatin1String("."))
        return {};
    return clean;
}

}  // namespace

Target resolve(const QString& helpFile, const QString& topic)
{
    QString file = helpFile;
    QString asked = topic;
    // "<start page>::/html/page": the page rides with the file.
    const qsizetype pair = file.indexOf(QLatin1String("::"));
    if (pair >= 0) {
        // Keeps the leading slash, as in "/html/Farbe.html"; insideRoot strips it later.
        asked = file.mid(pair + 2);
        file = file.left(pair);
    }
    const QFileInfo start(file);
    Target t;
    t.root = start.absolutePath();
    t.startPage = start.absoluteFilePath();
    if (isNumber(asked)) {
        bool ok = false;
        const int context = asked.toInt(&ok);
        // Digits too large for an int count as an unknown number and lead to the start page.
        asked = ok ? contextPage(t.root, context) : QString();
    }
    const qsizetype hash = asked.indexOf(QLatin1Char('#'));
    QString page = hash >= 0 ? asked.left(hash) : asked;
    t.anchor = hash >= 0 ? asked.mid(hash + 1) : QString();
    // A topic of only "#PolyFill" also ends here: the start page with its anchor kept.
    if (page.isEmpty()) {
        t.page = start.fileName();
        return t;
    }
    const QString inside = insideRoot(page);
    t.page = inside.isEmpty() ? page : inside;
    return t;
}

QString notFoundHtml(const QString& page)
{
    return QStringLiteral(
               "<html><head><meta charset=\"utf-8\"><title>Seite nicht gefunden</title></head><body>"
               "<h1>Seite nicht gefunden</h1>"
               "<p>Die Hilfeseite <b>%1</b> wurde nicht gefunden.</p>"
               "<p>Die Hilfeseiten liegen im Ordner &bdquo;help&ldquo; des Programmordners.</p>"
               "<p>Mit <b>Startseite</b> kommen Sie zum Inhaltsverzeichnis der Hilfe.</p>"
               "</body></html>")
        .arg(page.toHtmlEscaped());
}

}  // namespace help
