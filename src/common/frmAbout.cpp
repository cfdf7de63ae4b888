/*
 * Builds the about box in code and fills in on load what depends on the running program. The
 * constructor creates the widgets as children of the dialog, places them in a two-column grid and
 * connects the two buttons. Form_Load then sets the title, version, credits and icon. The system
 * information button goes through the program names in order and ends either with a started
 * program or with a message.
 */
#include "common/frmAbout.h"

#include "platform/runtime/App.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/ui/UiHost.h"
#include "platform/ui/WindowKeyboard.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStandardPaths>

namespace forms {

frmAbout::frmAbout()
{
    ui::giveHelpTopic(this, 1);
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Info: VELKOR - Ein Kartenprogramm"));
    setMinimumSize(380, 240);

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setFixedSize(48, 48);
    picIcon->setAlignment(Qt::AlignCenter);
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setWordWrap(true);
    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblDescription = new QLabel(
        QStringLiteral("Eingescannte Karten (z.B. Flur- oder Wirtschaftskarten) und Bilder (Bitmaps) können mit "
                       "VELKOR bearbeitet werden. Texte, Symbole, Linien und Flächen können als Overlays über eine "
                       "Karte gelegt, verschoben, korrigiert, berechnet oder wieder gelöscht werden. Ausdruck der "
                       "Kartenblätter in nahezu beliebiger Größe."),
        this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);
    lblDisclaimer = new QLabel(QString(), this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setWordWrap(true);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // The default button is the one Enter presses in a dialog.
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("&Systeminfo..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // Both separators come from this helper, so they share one look and differ only in object
    // name.
    auto line = [this](const char* name) {
        auto* frame = new QFrame(this);
        frame->setObjectName(QLatin1String(name));
        frame->setFrameShape(QFrame::HLine);
        frame->setFrameShadow(QFrame::Sunken);
        return frame;
    };
    Line1 = line("Line1");
    Line2 = line("Line2");

    auto* grid = new QGridLayout(this);
    // The icon spans two rows, beside both the title and the version.
    grid->addWidget(picIcon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(lblTitle, 0, 1);
    grid->addWidget(lblVersion, 1, 1);
    grid->addWidget(Line1, 2, 0, 1, 2);
    grid->addWidget(lblDescription, 3, 0, 1, 2);
    grid->addWidget(Line2, 4, 0, 1, 2);
    grid->addWidget(lblDisclaimer, 5, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    // The stretch comes before the buttons and so pushes them to the right edge.
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    grid->addLayout(buttons, 6, 0, 1, 2);
    // The description row alone takes the spare height, so the other rows keep their size when the
    // window grows.
    grid->setRowStretch(3, 1);

    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
}

void frmAbout::Form_Load()
{
    // Replaces the fixed title from the constructor, since the application title is read only
    // here.
    setWindowTitle(QStringLiteral("Info zu ") + ui::appTitle());
    lblVersion->setText(QStringLiteral("Version ") + vb::App::VersionText());
    lblTitle->setText(about::creditsLine());
    const QIcon icon = QApplication::windowIcon();
    // Without an application icon the label stays blank. The label's fixed size of 48 x 48 sets
    // the size asked for, so the constructor's setFixedSize also governs the picture.
    if (!icon.isNull())
        picIcon->setPixmap(icon.pixmap(picIcon->size()));
}

void frmAbout::cmdOK_Click()
{
    close();
}

void frmAbout::cmdSysInfo_Click()
{
    StartSysInfo();
}

void frmAbout::StartSysInfo()
{
    for (const QString& name : about::sysInfoPrograms()) {
        const QString program = QStandardPaths::findExecutable(name);
        // findExecutable searches the PATH directories and returns an empty string for a program
        // that is not installed; the next name is then tried.
        if (program.isEmpty())
            continue;
        // An error raised while starting is swallowed here, so it reaches the user only as the
        // message below. A true result ends the search without that message.
        if (vb::ignoreErrors([&] { vb::Shell(program, {}, ui::vbNormalFocus); }))
            return;
        // Only the first program found is started. If that fails, the later names are not tried
        // and the message follows.
        break;
    }
    vb::MsgBox(QStringLiteral("Systeminformationen sind momentan nicht verfügbar"), ui::vbOKOnly, ui::appTitle());
}

}  // namespace forms

namespace about {

QStringList sysInfoPrograms()
{
    // Bare names without a folder, as findExecutable needs them for its search. When several are
    // installed the earlier one wins, so a new entry's position decides its priority.
    return {QStringLiteral("kinfocenter"), QStringLiteral("hardinfo2"), QStringLiteral("hardinfo"),
            QStringLiteral("xfce4-about")};
}

QString creditsLine()
{
    return QStringLiteral("Programmierer: Velkor-Entwicklergruppe, Am Feldrain 1, 12345 Musterstadt, "
                          "Tel.: 0123 456789");
}

}  // namespace about
