#include "common/FileVersion.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <array>

namespace {

constexpr quint32 kSignature = 0xFEEF04BDu;
constexpr int kMarkerSize = 16;
constexpr int kFixedSize = 52;  // 13 words

quint32 wordAt(const uchar* p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

// The fixed block of the record, all zero when the file has none: the
// marker, then the block, whose first word is the signature.
std::array<quint32, 13> readFixedBlock(const QString& path)
{
    std::array<quint32, 13> words{};
    // Only regular files: a pipe or device would block the reading.
    if (!QFileInfo(path).isFile())
        return words;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < kMarkerSize + kFixedSize)
        return words;
    const qint64 size = file.size();
    const uchar* data = file.map(0, size);
    if (!data)
        return words;
    // Built at run time, so this reader's own bytes never look like a record.
    QByteArray marker("VK_VERSION");
    marker += "_INFO";
    marker.append('\0');
    const QByteArrayView all(reinterpret_cast<const char*>(data), size);
    for (qsizetype at = all.indexOf(marker); at >= 0; at = all.indexOf(marker, at + 1)) {
        if (at + kMarkerSize + kFixedSize > size)
            break;
        const uchar* fixed = data + at + kMarkerSize;
        if (wordAt(fixed) != kSignature)
            continue;
        for (int w = 0; w < 13; ++w)
            words[w] = wordAt(fixed + 4 * w);
        break;
    }
    file.unmap(const_cast<uchar*>(data));
    return words;
}

QString signedWord(quint32 word)
{
    return QString::number(qint16(quint16(word & 0xFFFFu)));
}

}  // namespace

QString fileTypeName(quint32 fileType)
{
    switch (fileType) {
    case 0: return QStringLiteral("Unbekannt");
    case 1: return QStringLiteral("Anwendung");
    case 2: return QStringLiteral("Dynamic Link Library (DLL)");
    case 3: return QStringLiteral("Geräte Treiber");
    case 4: return QStringLiteral("Schriftart");
    case 5: return QStringLiteral("Virtueller Geräte Treiber");
    case 7: return QStringLiteral("Static Library");
    default: return QString();
    }
}

FileVersionRecord Get_FileVersion(const QString& path)
{
    FileVersionRecord record;
    record.FullPath = path;
    const std::array<quint32, 13> fixed = readFixedBlock(path);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    record.FileName = slash < 0 ? path : path.mid(slash + 1);
    record.FileType = fileTypeName(fixed[9]);
    const quint32 ms = fixed[2];
    const quint32 ls = fixed[3];
    record.FileVersion = QStringList{signedWord(ms >> 16), signedWord(ms), signedWord(ls >> 16), signedWord(ls)}
                             .join(QLatin1Char('.'));
    return record;
}
