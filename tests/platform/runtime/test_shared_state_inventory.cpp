// Every mutable variable a header under src/ shares (an `inline` or `extern`
// variable at namespace scope) must be named in the "Shared state" section
// of docs/architecture.md, which gives it an owner and a reset point. A new
// shared variable without that line fails here.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString kSourceDir = QStringLiteral(VK_SOURCE_DIR);

QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The text with comments and the contents of string and character literals
// blanked, so that neither a comment nor a literal can look like a
// declaration. Line breaks stay where they were.
QString codeOnly(const QString& text)
{
    QString out = text;
    enum { Code, Line, Block, Str, Chr } st = Code;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        const QChar next = i + 1 < out.size() ? out[i + 1] : QChar();
        switch (st) {
        case Code:
            if (c == u'/' && next == u'/') {
                st = Line;
                out[i] = u' ';
            } else if (c == u'/' && next == u'*') {
                st = Block;
                out[i] = u' ';
            } else if (c == u'"') {
                st = Str;
            } else if (c == u'\'') {
                st = Chr;
            }
            break;
        case Line:
            if (c == u'\n')
                st = Code;
            else
                out[i] = u' ';
            break;
        case Block:
            if (c == u'*' && next == u'/') {
                out[i] = out[i + 1] = u' ';
                ++i;
                st = Code;
            } else if (c != u'\n') {
                out[i] = u' ';
            }
            break;
        case Str:
        case Chr:
            if (c == u'\\') {
                out[i] = u' ';
                if (i + 1 < out.size())
                    out[++i] = u' ';
            } else if (c == (st == Str ? u'"' : u'\'')) {
                st = Code;
            } else if (c != u'\n') {
                out[i] = u' ';
            }
            break;
        }
    }
    return out;
}

// Whether a declaration's type makes its variable a constant: constexpr, or
// const on the variable itself (a pointer to const is still mutable).
bool isConstant(QString type)
{
    static const QRegularExpression templateArgs(QStringLiteral("<[^<>]*>"));
    static const QRegularExpression fixed(QStringLiteral(R"(\b(constexpr|consteval)\b)"));
    static const QRegularExpression constWord(QStringLiteral(R"(\bconst\b)"));
    for (qsizetype before = -1; before != type.size();) {
        before = type.size();
        type.remove(templateArgs);
    }
    if (fixed.match(type).hasMatch())
        return true;
    const qsizetype indirection = std::max(type.lastIndexOf(QLatin1Char('*')), type.lastIndexOf(QLatin1Char('&')));
    return constWord.match(type.mid(indirection + 1)).hasMatch();
}

// The mutable variables that a header's text declares at namespace scope
// with `inline` or `extern`; constants and functions are not state.
QStringList sharedVariables(const QString& header)
{
    static const QRegularExpression start(QStringLiteral(R"(^\s*(inline|extern)\s)"));
    static const QRegularExpression notVariable(QStringLiteral(R"(^\s*(inline\s+namespace\b|extern\s*"))"));
    static const QRegularExpression pointer(QStringLiteral(R"(\(\s*\*\s*(const\s+)?(\w+)\s*\))"));
    static const QRegularExpression lastName(QStringLiteral(R"((\w+)\s*(\[[^\]]*\]\s*)*$)"));
    static const QRegularExpression endOfHead(QStringLiteral("[=;{]"));
    QStringList names;
    const QStringList lines = codeOnly(header).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!start.match(lines[i]).hasMatch() || notVariable.match(lines[i]).hasMatch())
            continue;
        QString decl = lines[i];
        qsizetype j = i;
        while (!decl.contains(QLatin1Char(';')) && !decl.contains(QLatin1Char('{')) && j + 1 < lines.size())
            decl += QLatin1Char(' ') + lines[++j];
        i = j;
        // The part before the initialiser or body.
        const qsizetype end = decl.indexOf(endOfHead);
        const QString head = (end < 0 ? decl : decl.left(end)).trimmed();
        if (head.endsWith(QLatin1Char(')'))) {
            // A function, unless it is a function pointer: extern void (*hook)();
            const auto m = pointer.match(head);
            if (m.hasMatch() && m.captured(1).isEmpty())
                names << m.captured(2);
            continue;
        }
        if (const auto m = lastName.match(head); m.hasMatch() && !isConstant(head.left(m.capturedStart(1))))
            names << m.captured(1);
    }
    return names;
}

// The "Shared state" section of the architecture notes, up to the next
// section of the same level.
QString sharedStateSection()
{
    const QString doc = readText(kSourceDir + QStringLiteral("/docs/architecture.md"));
    const qsizetype from = doc.indexOf(QStringLiteral("\n## Shared state\n"));
    if (from < 0)
        return {};
    const qsizetype to = doc.indexOf(QStringLiteral("\n## "), from + 1);
    return doc.mid(from, to < 0 ? -1 : to - from);
}

// Names the section gives in backquotes: every identifier inside a quoted
// span (`Map.Lesezeichen` names both), and patterns ending in "*" that stand
// for every name they begin.
struct Listed {
    QSet<QString> names;
    QStringList prefixes;

    bool covers(const QString& name) const
    {
        if (names.contains(name))
            return true;
        for (const QString& p : prefixes)
            if (name.startsWith(p))
                return true;
        return false;
    }
};

Listed listedNames(const QString& section)
{
    Listed l;
    static const QRegularExpression quoted(QStringLiteral("`([^`]+)`"));
    static const QRegularExpression word(QStringLiteral(R"((\w+)(\*)?)"));
    for (auto q = quoted.globalMatch(section); q.hasNext();) {
        const QString span = q.next().captured(1);
        for (auto w = word.globalMatch(span); w.hasNext();) {
            const auto m = w.next();
            if (m.captured(2).isEmpty())
                l.names.insert(m.captured(1));
            else
                l.prefixes << m.captured(1);
        }
    }
    return l;
}

TEST(SharedStateInventory, ReaderFindsExactlyTheMutableVariables)
{
    struct Case {
        const char* text;
        QStringList names;
    };
    const Case cases[] = {
        {"inline int nCount = 0;", {"nCount"}},
        {"inline QString strName;", {"strName"}},
        {"inline std::array<QPoint, 8> arrPunkte{};", {"arrPunkte"}},
        {"inline std::vector<std::vector<int>>\n    arrRows;", {"arrRows"}},
        {"inline std::function<void()> hook;", {"hook"}},
        {"inline ui::FormRef<forms::Map> Map;", {"Map"}},
        {"extern QString strMdbPath;  // the path", {"strMdbPath"}},
        {"extern void (*moveWriteHook)();", {"moveWriteHook"}},
        {"extern void (*stepHook)(const char* step);", {"stepHook"}},
        {"inline const char* strLast = nullptr;", {"strLast"}},
        {"inline std::vector<const Item*> arrItems;", {"arrItems"}},
        {"inline const char* const kFilter = \"*.bmp\";", {}},
        {"inline constexpr const char* kTable = \"T\";", {}},
        {"inline int area(int w, int h)\n{\n    return w * h;\n}", {}},
        {"inline int area(int w,\n                int h) { return w * h; }", {}},
        {"inline constexpr int kSize = 7;", {}},
        {"inline const QString CR = QStringLiteral(\"\\r\");", {}},
        {"extern const int kLimit;", {}},
        {"extern \"C\" int callback(int);", {}},
        {"inline namespace v1 {", {}},
        {"// inline int commented = 0;", {}},
        {"/* extern int inBlock;\n   inline int alsoInBlock = 0; */", {}},
        {"inline QString text = QStringLiteral(\"a ( b\");", {"text"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sharedVariables(QString::fromUtf8(c.text)), c.names) << c.text;
}

TEST(SharedStateInventory, SectionNamesAndPatternsAreRead)
{
    const Listed l = listedNames(QStringLiteral("| `nVG`, `nHG` | `Map.Lesezeichen` | `nPrt*` | nRA |"));
    EXPECT_TRUE(l.covers(QStringLiteral("nVG")));
    EXPECT_TRUE(l.covers(QStringLiteral("Lesezeichen")));
    EXPECT_TRUE(l.covers(QStringLiteral("nPrtArrowA")));
    EXPECT_FALSE(l.covers(QStringLiteral("nRA")));  // not quoted
    EXPECT_FALSE(l.covers(QStringLiteral("nV")));
}

TEST(SharedStateInventory, EveryHeaderVariableHasItsLine)
{
    const QString section = sharedStateSection();
    ASSERT_FALSE(section.isEmpty()) << "docs/architecture.md has no section \"## Shared state\"";
    const Listed listed = listedNames(section);

    int found = 0;
    QStringList missing;
    QDirIterator it(kSourceDir + QStringLiteral("/src"), {QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        for (const QString& name : sharedVariables(readText(path))) {
            ++found;
            if (!listed.covers(name))
                missing << name + QStringLiteral("  (") + path.mid(kSourceDir.size() + 1) + QLatin1Char(')');
        }
    }
    // The reader must see the shared state at all: the entry table's
    // record set and the active entry's colours are well known.
    EXPECT_GT(found, 200);
    missing.sort();
    EXPECT_TRUE(missing.isEmpty()) << "Shared variables with no line under \"Shared state\" in "
                                      "docs/architecture.md (give each an owner and a reset point):\n  "
                                   << missing.join(QStringLiteral("\n  ")).toStdString();
}

}  // namespace
