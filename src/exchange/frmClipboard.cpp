#include "exchange/frmClipboard.h"

#include "mainwindow/frmMDI.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace forms {

frmClipboard::frmClipboard() : doc::ToolWindowForm(QStringLiteral("frmClipboard"), QString(), &frmMDI::Clipboardfrm)
{
    auto* layout = new QVBoxLayout(this);
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    imgBild = new QLabel(this);
    imgBild->setObjectName(QStringLiteral("imgBild"));
    txtBox = new QPlainTextEdit(this);
    txtBox->setObjectName(QStringLiteral("txtBox"));
    btnReplace = new QPushButton(QStringLiteral("Ersetzen"), this);
    btnReplace->setObjectName(QStringLiteral("btnReplace"));
    btnInsert = new QPushButton(QStringLiteral("Einfügen"), this);
    btnInsert->setObjectName(QStringLiteral("btnInsert"));
    layout->addWidget(lblInfo);
    layout->addWidget(imgBild);
    layout->addWidget(txtBox);
    layout->addWidget(btnReplace);
    layout->addWidget(btnInsert);
}

void frmClipboard::showPicture(const QImage& picture)
{
    show();
    txtBox->hide();
    imgBild->show();
    imgBild->setPixmap(QPixmap::fromImage(picture));
    Tag = QStringLiteral("Img");
}

void frmClipboard::showText(const QString& text)
{
    show();
    imgBild->hide();
    txtBox->show();
    txtBox->clear();
    txtBox->setPlainText(text);
    Tag = QStringLiteral("Txt");
}

void frmClipboard::setKind(const QString& kind)
{
    setWindowTitle(kind + QStringLiteral(" in der Zwischenablage"));
    btnInsert->setText(kind + QStringLiteral(" in die Karte einfügen"));
    btnReplace->setText(kind + QStringLiteral(" ersetzen"));
    lblInfo->setText(kind + QStringLiteral(" in der Zwischenablage:"));
}

void frmClipboard::ReplaceImage()
{
}

}  // namespace forms
