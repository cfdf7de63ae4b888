#include "document/FileUtils.h"

#include "platform/runtime/Cp1252.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/UiHost.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace doc {

bool File_Exists(const QString& path)
{
    const QFileInfo fi(path);
    const QString name = fi.fileName();
    if (!name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?')))
        return fi.isFile() && !fi.isHidden();
    const QDir dir(fi.absolutePath());
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(name),
                                QRegularExpression::CaseInsensitiveOption);
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files))
        if (re.match(f.fileName()).hasMatch())
            return true;
    return false;
}

QString GetShortNameFromLongName(const QString& path)
{
    return path;
}

bool Check_DateiName(const QString& name)
{
    struct Finding {
        int position;
        QString shown;
        QString why;
    };
    const QString special = QStringLiteral("Dieses Sonderzeichen im Dateinamen ist nicht zulässig.");
    QList<Finding> findings;
    const int lastPart = name.lastIndexOf(QLatin1Char('/')) + 1;
    for (int i = 0; i < name.size() && findings.size() < 8; ++i) {
        const QChar c = name.at(i);
        const int byte = vb::cp1252::fromUnicode(c.unicode());
        const int code = byte < 0 ? 256 : byte;
        const int pos = i + 1;
        if (c == QLatin1Char('.')) {
            // Only the file name's own dot counts: folders may hold dots.
            if (i >= lastPart && name.size() - pos != 3)
                findings.append({pos, QStringLiteral("'.' Punkt"),
                                 QStringLiteral("Ein Punkt ist nur am Ende des Dateinamens zulässig,\r"
                                                "vor dem dreistelligen Typ der Datei: z.B. 'Karte.bmp'.")});
        } else if (code == 95 || code == 196 || code == 214 || code == 220 || code == 223 || code == 228
                   || code == 246 || code == 252 || c == QLatin1Char(':') || c == QLatin1Char('/')) {
        } else if (code >= 59 && code <= 64) {
            findings.append({pos, QStringLiteral("'") + c + QStringLiteral("'"), special});
        } else if (code >= 65) {
        } else if (c.isDigit()) {
            if (i > 0 && name.at(i - 1) == QLatin1Char('/'))
                findings.append({pos, QStringLiteral("'") + c + QStringLiteral("'"),
                                 QStringLiteral("Ziffern sind an dieser Stelle nicht zulässig.\r"
                                                "Das erste Zeichen im Namen einer Datei oder\r"
                                                "eines Ordners nuss ein Buchstabe sein.")});
        } else {
            const QString shown = c == QLatin1Char(' ') ? QStringLiteral("' ' Leerzeichen")
                                                        : QStringLiteral("'") + c + QStringLiteral("'");
            findings.append({pos, shown, special});
        }
    }
    if (findings.isEmpty())
        return true;
    QString text = name + QStringLiteral("\rWarnung: Dieser Dateiname ist ungültig.");
    for (const Finding& f : findings)
        text += QStringLiteral("\rAn der Position ") + vb::Str(f.position) + QStringLiteral("  Das Zeichen ") + f.shown
            + QStringLiteral("\r") + f.why;
    text += QStringLiteral("\rDiese Problemen können den Datenbankzugriff stören.\rBitte ändern Sie den Dateinamen und"
                           "\rversuchen Sie es dann noch einmal.\r\rWollen Sie den Dateinamen ändern?");
    return vb::MsgBox(text, ui::vbYesNo + ui::vbExclamation, QStringLiteral("Dateiname")) != ui::vbYes;
}

bool Ask_LongName(const QString& name, int mode)
{
    const QString text = name + QStringLiteral("\rLänge des Dateinamens = ") + vb::Str(name.size())
        + QStringLiteral(" Zeichen.\r") + vb::LoadResString(1682) + vb::LoadResString(mode == 1 ? 1684 : 1686);
    return vb::MsgBox(text, ui::vbYesNo + ui::vbQuestion, vb::LoadResString(mode == 1 ? 469 : 232)) == ui::vbYes;
}

}  // namespace doc
