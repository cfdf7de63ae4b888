#include "exchange/ProgramSearch.h"

#include "exchange/PaintPrograms.h"
#include "mainwindow/frmMDI.h"
#include "platform/ui/MousePointer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <vector>

namespace exchange {

namespace {

GpsSearchLabels* gpsLabels = nullptr;

bool gpsOpen()
{
    return ::frmMDI.loaded() && ::frmMDI->GPSfrm();
}

bool searchAllowed()
{
    return ::frmMDI.loaded() && (::frmMDI->Malprog || ::frmMDI->GPSfrm());
}

// Serves the event queue, then tells whether the search may go on.
bool checkPoint()
{
    QCoreApplication::processEvents();
    return searchAllowed();
}

// A drive letter ("C", "C:", "C:\") or nothing stands for the default folders.
bool meansDefault(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    if (!t.at(0).isLetter() || t.size() > 3)
        return false;
    return t.size() == 1 || (t.at(1) == u':' && (t.size() == 2 || t.at(2) == u'\\'));
}

void showProgress(const QString& folder)
{
    const QString shown = folder.left(50);
    if (gpsOpen()) {
        if (gpsLabels)
            gpsLabels->setHeader(QStringLiteral("Velkor sucht das Programm G7toWin.exe\rDurchsuchter Ordner:\r")
                                 + shown);
    } else if (::frmMalprg.loaded()) {
        ::frmMalprg->lblBFly->setText(QStringLiteral("Durchsuchter Ordner:\r") + shown);
    }
}

class Walk {
public:
    Walk(bool all, QString name) : all_(all), name_(std::move(name)) {}

    // Searches one root and its subfolders; false when the search must end
    // (found the one program, or cancelled).
    bool run(const QString& root)
    {
        std::vector<QString> folders{root};
        std::size_t looked = 0;  // first folder whose programs are not looked for
        std::size_t listed = 0;  // first folder whose subfolders are not listed
        for (;;) {
            if (::frmMDI->Malprog && ::frmMalprg.loaded())
                ::frmMalprg->btnSuch->setText(QStringLiteral("Abbrechen"));
            for (; looked < folders.size(); ++looked) {
                if (lookInto(folders[looked]))
                    return false;
                if (!checkPoint())
                    return false;
            }
            if (listed >= folders.size())
                return true;
            // A folder that cannot be listed gives no subfolders: passed over.
            const QString folder = folders[listed++];
            const QStringList subs = QDir(folder).entryList(
                QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
            for (const QString& sub : subs) {
                const QString path = folder + sub + QLatin1Char('/');
                folders.push_back(path);
                showProgress(path);
                if (!searchAllowed())
                    return false;
                QCoreApplication::processEvents();
            }
        }
    }

    qint64 found() const { return found_; }

private:
    // Looks for programs in one folder; true when the one program was found.
    bool lookInto(const QString& folder)
    {
        if (!all_) {
            const QFileInfo info(folder + name_);
            if (!name_.isEmpty() && info.isFile() && info.isExecutable()) {
                record(folder, name_);
                return true;
            }
            return false;
        }
        // The name first: only a paint program's name costs a look at its mode.
        const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
        for (const QString& file : files)
            if (isPaintProgramName(file) && QFileInfo(folder + file).isExecutable())
                record(folder, file);
        return false;
    }

    void record(const QString& folder, const QString& file)
    {
        if (isExcludedProgramName(file))
            return;
        const QString path = folder + file;
        if (gpsOpen()) {
            if (gpsLabels) {
                gpsLabels->setHeader(QStringLiteral("GPS-Programm gefunden: \r") + path);
                gpsLabels->setInfo(path);
            }
            return;
        }
        if (!::frmMalprg.loaded())
            return;
        QListWidget* list = ::frmMalprg->lstMalprg;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().contains(path))
                return;
        found_ += 100;
        auto* item = new QListWidgetItem(paintProgramEntry(file, path), list);
        item->setData(Qt::UserRole, found_);
    }

    bool all_;
    QString name_;
    qint64 found_ = 0;
};

}  // namespace

void setGpsSearchLabels(GpsSearchLabels* labels)
{
    gpsLabels = labels;
}

QString defaultSearchFolders()
{
    return qEnvironmentVariable("PATH");
}

bool isExcludedProgramName(const QString& fileName)
{
    return fileName.contains(QLatin1String("IMAGEWIN"), Qt::CaseInsensitive)
        || fileName.contains(QLatin1String("Photonet"), Qt::CaseInsensitive);
}

bool isPaintProgramName(const QString& fileName)
{
    // The last three are the usual Linux paint programs.
    static const char* const fragments[] = {"PAINT", "IMAGE", "PHOTO", "IPPLUS", "KODAK", "GIMP", "KRITA", "PINTA"};
    if (isExcludedProgramName(fileName))
        return false;
    for (const char* fragment : fragments)
        if (fileName.contains(QLatin1String(fragment), Qt::CaseInsensitive))
            return true;
    return false;
}

QString paintProgramEntry(const QString& fileName, const QString& path)
{
    return (fileName + QStringLiteral(" =")).leftJustified(15, QLatin1Char(' '), true) + path;
}

int Suche_Programm(QString& folders, QString& program)
{
    ui::setScreenMousePointer(ui::vbHourglass);
    if (meansDefault(folders))
        folders = defaultSearchFolders();
    // Roots in the given order, each once; a typed folder is one root.
    QStringList roots;
    const QStringList parts = folders.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        QString root = QDir::cleanPath(part.trimmed());
        if (root.isEmpty())
            continue;
        if (!root.endsWith(QLatin1Char('/')))
            root += QLatin1Char('/');
        if (!roots.contains(root))
            roots.append(root);
    }
    const bool all = program.contains(QLatin1String("All"));
    Walk walk(all, program.trimmed());
    bool whole = true;
    for (const QString& root : roots) {
        if (!walk.run(root)) {
            whole = false;
            break;
        }
    }
    if (whole && walk.found() < 1)
        program.clear();
    ui::setScreenMousePointer(ui::vbDefault);
    // Its count runs in the item data's steps of 100.
    return int(walk.found() / 100);
}

}  // namespace exchange
