// Reading a printed PDF back with poppler's tools: its page count, a page's
// text and a page as an image.
#pragma once

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace pdfprobe {

// Blocks until the program ends or 60 s pass, then returns its standard output only; the exit code
// is not looked at, so a program that cannot start yields an empty string.
inline QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The same number as first and last page limits the output to that page, counted from 1; the final
// "-" sends the text to standard output, where run() collects it.
inline QString pdfText(const QString& pdf, int page)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                             QString::number(page), QStringLiteral("-layout"), pdf,
                                             QStringLiteral("-")});
}

inline int pdfPages(const QString& pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    // No "Pages:" line, as with empty output, gives -1, which no real count equals.
    return -1;
}

inline QString pdfPageSize(const QString& pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Page size:")))
            return line.mid(10).trimmed();
    return {};
}

// Page `page` as an image at `dpi`.
inline QImage pdfImage(const QString& pdf, int page, int dpi, const QString& folder)
{
    const QString stem = folder + QStringLiteral("/probe");
    // With -singlefile the tool adds only ".png" to the stem, no page number, so each call with
    // the same folder overwrites probe.png.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                     QString::number(page), QStringLiteral("-l"), QString::number(page),
                                     QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, stem});
    return QImage(stem + QStringLiteral(".png"));
}

}  // namespace pdfprobe
