#include "exchange/frmClipboard.h"

#include "mainwindow/frmMDI.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace forms {

frmClipboard::frmClipboard() : doc::ToolWindowForm(QStringLiteral("frmClipboard"), QString(), &frmMDI::Clipboardfrm)
{
    auto* layout = new QVBoxLayout(this);
    imgBild = new QLabel(this);
    imgBild->setObjectName(QStringLiteral("imgBild"));
    btnReplace = new QPushButton(QStringLiteral("Ersetzen"), this);
    btnInsert = new QPushButton(QStringLiteral("Einfügen"), this);
    layout->addWidget(imgBild);
    layout->addWidget(btnReplace);
    layout->addWidget(btnInsert);
}

void frmClipboard::ReplaceImage()
{
}

}  // namespace forms
