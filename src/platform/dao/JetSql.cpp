/*
 * Rewrites Jet SQL into SQL that SQLite reads, and finds out whether a SELECT takes its rows from
 * one table. Both jobs work on a flat list of tokens, each with its kind and bracket depth,
 * instead of a parsed tree. translate changes token texts in place, adds collations to column
 * definitions and joins the texts again. analyzeSelect expects SQL already in SQLite's form and
 * tokenizes it afresh, so names that translate put in double quotes reach it as String tokens.
 */
#include "platform/dao/JetSql.h"

#include "platform/dao/JetText.h"

namespace dao::jetsql {

// Quoted names have another kind and never match, so a column written [From] is not taken for the
// keyword.
bool Token::isWord(const char* upper) const
{
    return kind == Word && text.compare(QLatin1String(upper), Qt::CaseInsensitive) == 0;
}

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() >= 0x80;
}

}  // namespace

// Every character lands in exactly one token, spaces and comments included, so joining the texts
// gives the input back. translate and the offsets in analyzeSelect rely on this. An unclosed
// quote, bracket or comment runs to the end of the text.
QVector<Token> tokenize(const QString& sql)
{
    QVector<Token> out;
    const int n = int(sql.size());
    int depth = 0;
    int i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        Token t;
        t.depth = depth;
        const int start = i;
        if (c.isSpace()) {
            while (i < n && sql.at(i).isSpace())
                ++i;
            t.kind = Token::Space;
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            while (i < n && sql.at(i) != u'\n')
                ++i;
            t.kind = Token::Comment;
        } else if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            const int end = int(sql.indexOf(QLatin1String("*/"), i + 2));
            i = end < 0 ? n : end + 2;
            t.kind = Token::Comment;
        } else if (c == u'\'' || c == u'"' || c == u'`') {
            // A doubled quote stands for itself.
            ++i;
            while (i < n) {
                if (sql.at(i) == c) {
                    if (i + 1 < n && sql.at(i + 1) == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            t.kind = c == u'\'' ? Token::String : (c == u'"' ? Token::String : Token::Identifier);
            if (c == u'"')
                t.kind = Token::String;  // Jet: "text" is a text
        } else if (c == u'[') {
            const int end = int(sql.indexOf(u']', i + 1));
            i = end < 0 ? n : end + 1;
            t.kind = Token::Identifier;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && sql.at(i + 1).isDigit())) {
            // Takes letters too, for 1e5 or 0x1F. A signed exponent such as 1e-5 splits into three
            // tokens, which join again unchanged.
            while (i < n && (sql.at(i).isLetterOrNumber() || sql.at(i) == u'.'))
                ++i;
            t.kind = Token::Number;
        } else if (isWordChar(c)) {
            while (i < n && isWordChar(sql.at(i)))
                ++i;
            t.kind = Token::Word;
        } else if (c == u'?' || c == u':' || c == u'@') {
            ++i;
            while (i < n && isWordChar(sql.at(i)))
                ++i;
            t.kind = Token::Parameter;
        } else {
            ++i;
            if ((c == u'<' || c == u'>' || c == u'!' || c == u'=' || c == u'|') && i < n
                && (sql.at(i) == u'=' || sql.at(i) == u'>' || sql.at(i) == u'|'))
                ++i;
            t.kind = Token::Punct;
            if (c == u'(')
                ++depth;
            else if (c == u')') {
                depth = std::max(0, depth - 1);
                // Both brackets of a pair carry the depth outside them: in "f(a)" the brackets
                // have 0 and a has 1. A stray closing bracket stays at 0.
                t.depth = depth;
            }
        }
        t.text = sql.mid(start, i - start);
        out.push_back(t);
    }
    return out;
}

QString quote(const QString& name)
{
    QString q = name;
    q.replace(u'"', QLatin1String("\"\""));
    return u'"' + q + u'"';
}

namespace {

// The text between the delimiters of a quoted token, undoubled.
QString unquoteToken(const Token& t)
{
    const QString& s = t.text;
    if (s.size() < 2)
        return s;
    const QChar open = s.front();
    // A name cut off by the end of the text has no closing bracket, so then just the opening one
    // is dropped.
    if (open == u'[')
        return s.mid(1, s.size() - (s.back() == u']' ? 2 : 1));
    QString inner = s.mid(1, s.size() - 2);
    inner.replace(QString(2, open), QString(open));
    return inner;
}

bool significant(const Token& t)
{
    return t.kind != Token::Space && t.kind != Token::Comment;
}

bool isTextType(const QString& upperType)
{
    return upperType.contains(QLatin1String("TEXT")) || upperType.contains(QLatin1String("CHAR"))
        || upperType.contains(QLatin1String("CLOB")) || upperType == QLatin1String("MEMO")
        || upperType == QLatin1String("STRING");
}

// Column definitions of new tables get the German collation when their type is a text
// and they name no collation of their own; "MEMO" becomes a type SQLite reads as text.
void addCollations(QVector<Token>& toks)
{
    // The edits below change token texts but never add or remove tokens, so the indexes in sig
    // stay valid.
    const QString kw = leadingKeyword(toks);
    QVector<int> sig;
    for (int i = 0; i < toks.size(); ++i)
        if (significant(toks[i]))
            sig.push_back(i);
    // Where column definitions start: after "CREATE TABLE name (" or "ALTER TABLE name ADD [COLUMN]".
    auto rewriteColumn = [&toks](int first, int last) {  // token range of one definition
        int k = first;
        while (k <= last && !significant(toks[k]))
            ++k;
        if (k > last)
            return;
        const Token& head = toks[k];
        // These words open a table constraint, not a column. A column quoted as [Check] is no Word
        // token and is still handled.
        for (const char* constraint : {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"})
            if (head.isWord(constraint))
                return;
        ++k;  // the column name
        int typeEnd = -1;
        QString type;
        // Collects the words of the type up to the first column constraint. For "a TEXT(50) NOT
        // NULL" the type is TEXT, typeEnd moves on to the closing bracket, and NOT ends the loop.
        for (; k <= last; ++k) {
            if (!significant(toks[k]))
                continue;
            if (toks[k].kind == Token::Word && !toks[k].isWord("COLLATE") && !toks[k].isWord("NOT")
                && !toks[k].isWord("NULL") && !toks[k].isWord("DEFAULT") && !toks[k].isWord("PRIMARY")
                && !toks[k].isWord("UNIQUE") && !toks[k].isWord("CHECK") && !toks[k].isWord("REFERENCES")
                && !toks[k].isWord("CONSTRAINT") && !toks[k].isWord("GENERATED") && !toks[k].isWord("AS")) {
                if (toks[k].isWord("MEMO"))
                    toks[k].text = QStringLiteral("LONGTEXT");
                type += (type.isEmpty() ? QString() : QStringLiteral(" ")) + toks[k].text.toUpper();
                typeEnd = k;
                continue;
            }
            if (typeEnd >= 0 && toks[k].text == QLatin1String("(")) {
                const int depth = toks[k].depth;
                // The closing bracket has the same depth as its opening one, so nested brackets in
                // between are passed over.
                while (k <= last && !(toks[k].text == QLatin1String(")") && toks[k].depth == depth))
                    ++k;
                typeEnd = std::min(k, last);
                continue;
            }
            break;
        }
        if (typeEnd < 0 || !isTextType(type))
            return;
        for (int j = typeEnd + 1; j <= last; ++j)
            if (toks[j].isWord("COLLATE"))
                return;
        // The clause is attached to the last token of the type, so it lands after the size and
        // before any constraint: TEXT(50) COLLATE ... NOT NULL.
        toks[typeEnd].text += QStringLiteral(" COLLATE ") + QLatin1String(germanCollation);
    };

    if (kw == QLatin1String("CREATE")) {
        int open = -1;
        for (int s = 0; s < sig.size(); ++s) {
            const Token& t = toks[sig[s]];
            if (t.isWord("AS") && t.depth == 0)
                return;  // CREATE TABLE ... AS SELECT
            if (t.text == QLatin1String("(") && t.depth == 0) {
                open = sig[s];
                break;
            }
        }
        // CREATE INDEX also has a bracketed list at depth 0, but its second word is not TABLE, so
        // it is left alone.
        if (open < 0 || sig.size() < 3 || !toks[sig[1]].isWord("TABLE"))
            return;
        int start = open + 1;
        for (int i = open + 1; i < toks.size(); ++i) {
            const Token& t = toks[i];
            // The comma in DECIMAL(10,2) has depth 2 and does not split the definition; commas
            // between columns have depth 1.
            const bool endOfDef = (t.text == QLatin1String(",") && t.depth == 1)
                || (t.text == QLatin1String(")") && t.depth == 0);
            if (endOfDef) {
                rewriteColumn(start, i - 1);
                start = i + 1;
                if (t.text == QLatin1String(")"))
                    break;
            }
        }
    } else if (kw == QLatin1String("ALTER")) {
        // ALTER TABLE adds one column, so its definition runs to the last token. A closing
        // semicolon does no harm, since it ends the search for the type.
        for (int s = 0; s < sig.size(); ++s) {
            if (toks[sig[s]].isWord("ADD")) {
                int from = sig[s] + 1;
                if (s + 1 < sig.size() && toks[sig[s + 1]].isWord("COLUMN"))
                    from = sig[s + 1] + 1;
                rewriteColumn(from, int(toks.size()) - 1);
                return;
            }
        }
    }
}

}  // namespace

QString leadingKeyword(const QVector<Token>& tokens)
{
    // Opening brackets are skipped, so "(SELECT ..." gives SELECT. A statement that starts with
    // anything but a word gives an empty string.
    for (const Token& t : tokens) {
        if (!significant(t) || t.text == QLatin1String("("))
            continue;
        return t.kind == Token::Word ? t.text.toUpper() : QString();
    }
    return {};
}

QString translate(const QString& jetSql)
{
    QVector<Token> toks = tokenize(jetSql);
    // [My Field] becomes "My Field", and the Jet text "it's" becomes 'it''s', because SQLite takes
    // double quotes for names. The kinds stay as they were read, so the steps below still tell
    // names from keywords.
    for (Token& t : toks) {
        if (t.kind == Token::Identifier)
            t.text = quote(unquoteToken(t));
        else if (t.kind == Token::String && t.text.startsWith(u'"')) {
            QString inner = unquoteToken(t);
            inner.replace(u'\'', QLatin1String("''"));
            t.text = u'\'' + inner + u'\'';
        }
    }
    // "DELETE * FROM t" and "DELETE t.* FROM t": SQLite knows only "DELETE FROM t".
    if (leadingKeyword(toks) == QLatin1String("DELETE")) {
        int del = -1;
        for (int i = 0; i < toks.size(); ++i) {
            if (del < 0 && toks[i].isWord("DELETE")) {
                del = i;
                continue;
            }
            if (del >= 0) {
                if (toks[i].isWord("FROM") && toks[i].depth == 0) {
                    // The tokens are blanked, not removed. The first one becomes a space so that
                    // DELETE and FROM do not run together.
                    for (int j = del + 1; j < i; ++j)
                        toks[j].text = j == del + 1 ? QStringLiteral(" ") : QString();
                    break;
                }
                // Stops before a subquery, whose FROM must not be taken for the statement's own.
                if (toks[i].depth != 0 || toks[i].isWord("WHERE"))
                    break;
            }
        }
    }
    addCollations(toks);
    QString out;
    out.reserve(jetSql.size() + 16);
    for (const Token& t : toks)
        out += t.text;
    return out;
}

SingleTableSelect analyzeSelect(const QString& sqliteSql)
{
    // ok is set at the very end. An early return can leave insertAt, table and qualifier partly
    // filled, so they count only when ok is true.
    SingleTableSelect r;
    const QVector<Token> toks = tokenize(sqliteSql);
    QVector<int> sig;
    for (int i = 0; i < toks.size(); ++i)
        if (significant(toks[i]))
            sig.push_back(i);
    if (sig.isEmpty() || !toks[sig[0]].isWord("SELECT"))
        return r;
    int offset = 0;
    // The running sum of token lengths gives each token's character position. In "SELECT ALL a"
    // insertAt becomes 11, the place of the first result column.
    QVector<int> offsets(toks.size());
    for (int i = 0; i < toks.size(); ++i) {
        offsets[i] = offset;
        offset += int(toks[i].text.size());
    }
    int s = 1;
    if (s < sig.size() && toks[sig[s]].isWord("ALL"))
        ++s;
    if (s >= sig.size() || toks[sig[s]].isWord("DISTINCT"))
        return r;
    r.insertAt = offsets[sig[s]];
    // Find FROM at the top level; nothing may combine or group rows.
    int from = -1;
    // Runs through the whole statement, not just up to FROM, because GROUP or UNION comes after
    // the table. Words inside brackets belong to subqueries or expressions and do not count.
    for (int k = s; k < sig.size(); ++k) {
        const Token& t = toks[sig[k]];
        if (t.depth != 0)
            continue;
        for (const char* bad : {"GROUP", "HAVING", "UNION", "INTERSECT", "EXCEPT", "WINDOW", "VALUES"})
            if (t.isWord(bad))
                return r;
        if (from < 0 && t.isWord("FROM"))
            from = k;
    }
    if (from < 0 || from + 1 >= sig.size())
        return r;
    const Token& table = toks[sig[from + 1]];
    if (table.kind == Token::Word) {
        r.table = table.text;
    } else if (table.kind == Token::String || table.kind == Token::Identifier) {
        r.table = unquoteToken(table);
    } else {
        // A subquery in FROM starts with a bracket and ends up here.
        return r;
    }
    r.qualifier = quote(r.table);
    int k = from + 2;
    if (k < sig.size() && toks[sig[k]].isWord("AS"))
        ++k;
    // The word after the table is either an alias or the start of the next clause; these words are
    // the ones not read as an alias.
    static const char* const clauseWords[] = {"WHERE", "ORDER", "LIMIT", "INDEXED", "NOT", "JOIN", "NATURAL",
                                               "CROSS", "LEFT", "INNER", "RIGHT", "FULL", "OUTER"};
    if (k < sig.size() && toks[sig[k]].depth == 0
        && (toks[sig[k]].kind == Token::Word || toks[sig[k]].kind == Token::Identifier
            || (toks[sig[k]].kind == Token::String && toks[sig[k]].text.startsWith(u'"')))) {
        bool clause = false;
        for (const char* w : clauseWords)
            clause = clause || toks[sig[k]].isWord(w);
        if (!clause) {
            // Once a table has an alias, SQLite no longer accepts its own name as a qualifier, so
            // the alias replaces it. A quoted alias is taken as written.
            r.qualifier = toks[sig[k]].kind == Token::Word ? quote(toks[sig[k]].text) : toks[sig[k]].text;
            ++k;
        }
    }
    // Anything joining a second source makes the rows unnameable by one rowid.
    for (; k < sig.size(); ++k) {
        const Token& t = toks[sig[k]];
        if (t.depth != 0)
            continue;
        if (t.text == QLatin1String(",") || t.isWord("JOIN") || t.isWord("NATURAL") || t.isWord("CROSS")
            || t.isWord("LEFT") || t.isWord("INNER") || t.isWord("RIGHT") || t.isWord("FULL")
            || t.isWord("OUTER"))
            return r;
        // Has to stop here, since the comma in "ORDER BY a, b" does not join a second table.
        if (t.isWord("WHERE") || t.isWord("ORDER") || t.isWord("LIMIT"))
            break;
    }
    r.ok = true;
    return r;
}

}  // namespace dao::jetsql
