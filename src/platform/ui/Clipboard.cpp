#include "platform/ui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace ui {

QString clipboardText()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        return clipboard->text();
    return {};
}

void setClipboardText(const QString& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

}  // namespace ui
