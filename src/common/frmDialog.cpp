/*
 * Builds a small window in its constructor: a text across the top, a button and a drop-down list
 * in the middle, Cancel and OK at the bottom right. The widgets are children of the dialog, so Qt
 * deletes them with it. Cancel closes the window here, while OK hands over to okClicked, which the
 * owner sets.
 */
#include "common/frmDialog.h"
#include "platform/ui/WindowKeyboard.h"

#include <QGridLayout>

namespace forms {

frmDialog::frmDialog()
{
    ui::giveHelpTopic(this, 57);
    setObjectName(QStringLiteral("frmDialog"));
    setWindowTitle(QStringLiteral("Kalibrierungsdateien"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setModal(false);

    cmdNeu = new QPushButton(QStringLiteral("Neu"), this);
    cmdNeu->setObjectName(QStringLiteral("cmdNeu"));
    cmdNeu->setToolTip(QStringLiteral("Eine neue Kalibrierungsdatei für diese Karte erstellen"));

    cmbFiles = new QComboBox(this);
    cmbFiles->setObjectName(QStringLiteral("cmbFiles"));
    // The design text shows until a name is chosen.
    cmbFiles->setPlaceholderText(QStringLiteral("Dateien"));
    cmbFiles->setMinimumWidth(240);

    btnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));

    // The blanks push the second sentence onto a line of its own.
    lblDlgInfo
        = new QLabel(QStringLiteral("Für diese Karte sind bereits mehrere Kalibrierungsdateien vorhanden.")
                + QString(36, QLatin1Char(' ')) + QStringLiteral("Bitte wählen Sie aus:"),
            this);
    lblDlgInfo->setObjectName(QStringLiteral("lblDlgInfo"));
    lblDlgInfo->setWordWrap(true);

    // With the dialog as its parent the layout installs itself; three columns let the text span
    // the full width.
    auto* layout = new QGridLayout(this);
    layout->addWidget(lblDlgInfo, 0, 0, 1, 3);
    layout->addWidget(cmdNeu, 1, 0);
    layout->addWidget(cmbFiles, 1, 1, 1, 2);
    layout->addWidget(btnCancel, 2, 1);
    layout->addWidget(btnOK, 2, 2);

    connect(btnCancel, &QPushButton::clicked, this, [this] { close(); });
    // okClicked is looked up at the click, so a handler set after construction counts; the window
    // stays open unless that handler closes it.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (okClicked)
            okClicked();
    });
}

void frmDialog::Form_Load()
{
    move(1, 1);
}

} // namespace forms
