/*
 * Finds message texts by number in one of two tables parsed from embedded resources. The first
 * lookup parses both tables, whichever is chosen, and later lookups reuse them. setStringTable
 * therefore only switches g_table and can be called before or after a lookup.
 */
#include "platform/runtime/StringTable.h"

#include "platform/runtime/VbError.h"

#include <QFile>

// The resources live in the static platform library; referencing them here
// keeps the linker from dropping them. Must be called from the global namespace.
static void initVelkorResources()
{
    Q_INIT_RESOURCE(velkor);
}

namespace vb {

namespace {

StringTable g_table = StringTable::Velkor;

// Works in one pass from left to right, so an escaped backslash followed by the letter n gives a
// backslash and an n, not a line feed.
QString unescape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash at the very end has no partner; the bounds test lets it fall through and
        // stand for itself.
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if (next == QLatin1Char('n')) {
                out += QLatin1Char('\n');
                ++i;
                continue;
            }
            // Some report texts carry CR LF; the CR counts in fixed-width fields.
            if (next == QLatin1Char('r')) {
                out += QLatin1Char('\r');
                ++i;
                continue;
            }
            if (next == QLatin1Char('t')) {
                out += QLatin1Char('\t');
                ++i;
                continue;
            }
            if (next == QLatin1Char('\\')) {
                out += QLatin1Char('\\');
                ++i;
                continue;
            }
        }
        // Unknown escapes arrive here too: the backslash is kept and the next round adds the
        // character after it.
        out += c;
    }
    return out;
}

const QHash<int, QString>& table(StringTable which)
{
    // The static makes each resource load once, and the references handed out stay valid until the
    // program ends. The resources must be registered before the file is opened.
    static const QHash<int, QString> tables[2] = {
        [] {
            initVelkorResources();
            QFile f(QStringLiteral(":/strings.tsv"));
            f.open(QIODevice::ReadOnly);
            return parseStringTable(f.readAll());
        }(),
        [] {
            initVelkorResources();
            QFile f(QStringLiteral(":/strings-tiklon.tsv"));
            f.open(QIODevice::ReadOnly);
            return parseStringTable(f.readAll());
        }(),
    };
    return tables[which == StringTable::Tiklon ? 1 : 0];
}

}  // namespace

QHash<int, QString> parseStringTable(const QByteArray& data, QStringList* problems)
{
    QHash<int, QString> entries;
    const QString text = QString::fromUtf8(data);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QStringView line = lines[i];
        // Files with CR LF line ends would otherwise leave a CR at the end of each text.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        bool ok = false;
        // A missing tab (-1) or one in the first column (0) leaves ok false, so such a line is
        // rejected below along with a number that does not parse.
        const int number = tab > 0 ? line.left(tab).toInt(&ok) : 0;
        if (!ok) {
            if (problems)
                *problems << QStringLiteral("line %1: no number and tab").arg(i + 1);
            continue;
        }
        // The first entry of a number wins.
        if (entries.contains(number)) {
            if (problems)
                *problems << QStringLiteral("line %1: number %2 again").arg(i + 1).arg(number);
            continue;
        }
        // Only the first tab separates, so further tabs belong to the text. Escapes are resolved
        // after the split into lines, so an escaped line feed cannot break an entry in two.
        entries.insert(number, unescape(line.mid(tab + 1)));
    }
    return entries;
}

void setStringTable(StringTable which)
{
    g_table = which;
}

StringTable stringTable()
{
    return g_table;
}

QString LoadResString(int n)
{
    const auto& entries = table(g_table);
    const auto it = entries.constFind(n);
    if (it == entries.constEnd())
        raise(err::ResourceNotFound,
              QStringLiteral("Ressource mit dem Bezeichner '%1' nicht gefunden").arg(n));
    return *it;
}

}  // namespace vb
