#include "platform/ui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace ui {

QString clipboardText()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        return clipboard->text();
    return {};
}

bool clipboardHasImage()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasImage();
}

QImage clipboardImage()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->image() : QImage();
}

void setClipboardText(const QString& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

namespace {
const QString kEntryCopyFormat = QStringLiteral("application/x-velkor-entry-copy");
}

void setEntryCopyText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(kEntryCopyFormat, text.toUtf8());
    clipboard->setMimeData(data);
}

bool isEntryCopy(const QMimeData* data)
{
    return data && data->hasFormat(kEntryCopyFormat);
}

bool clipboardHoldsEntryCopy()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    return isEntryCopy(clipboard ? clipboard->mimeData() : nullptr);
}

}  // namespace ui
