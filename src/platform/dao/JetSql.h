// The Jet SQL dialect on SQLite: [bracketed] names, "double-quoted" texts,
// "Delete * From", and the German collation on text columns of new tables.
// Wildcards of LIKE need no rewriting: the connection's LIKE is Jet's.
#pragma once

#include <QString>
#include <QVector>

namespace dao::jetsql {

struct Token {
    enum Kind { Space, Comment, Word, Identifier, String, Number, Punct, Parameter };
    Kind kind = Punct;
    QString text;  // as it stands in the SQL
    int depth = 0;  // parenthesis depth

    bool isWord(const char* upper) const;
};

// Splits Jet or SQLite SQL into tokens.
QVector<Token> tokenize(const QString& sql);

// The statement as SQLite reads it.
QString translate(const QString& jetSql);

// An identifier as SQLite reads it, always quoted.
QString quote(const QString& name);

// The statement's first keyword in capitals ("SELECT", "UPDATE" ...).
QString leadingKeyword(const QVector<Token>& tokens);

// A SELECT over one table whose rows can be named by rowid.
struct SingleTableSelect {
    bool ok = false;
    QString table;  // the name as written, unquoted
    QString qualifier;  // the alias or the quoted table name
    int insertAt = -1;  // where a "rowid," column goes (character offset)
};
SingleTableSelect analyzeSelect(const QString& sqliteSql);

}  // namespace dao::jetsql
