#include "platform/ui/PanelStatusBar.h"

namespace ui {

PanelStatusBar::PanelStatusBar(int panelCount, QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(true);
    for (int i = 0; i < panelCount; ++i) {
        auto* label = new QLabel(this);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        // A long text is cut off rather than widening the main window.
        label->setMinimumWidth(1);
        // The first panel takes the spare room, as the original's auto-size panel.
        addPermanentWidget(label, i == 0 ? 1 : 0);
        panels_ << label;
    }
}

QLabel* PanelStatusBar::panel(int index) const
{
    return (index >= 1 && index <= panels_.size()) ? panels_[index - 1] : nullptr;
}

namespace {
// The text as given, kept beside the one-line text the panel shows.
constexpr char kGivenText[] = "vkPanelText";
}  // namespace

QString PanelStatusBar::panelText(int index) const
{
    QLabel* p = panel(index);
    if (!p)
        return QString();
    const QVariant given = p->property(kGivenText);
    return given.isValid() ? given.toString() : p->text();
}

void PanelStatusBar::clearEntryPanels()
{
    for (int panel = 1; panel <= 3; ++panel)
        setPanelText(panel, QString());
}

void PanelStatusBar::setPanelText(int index, const QString& text)
{
    QLabel* p = panel(index);
    if (!p)
        return;
    p->setProperty(kGivenText, text);
    // A panel stays one line high: a text of several lines (an entry's
    // Eintrag) would make the bar taller, and the main window's new layout
    // would rebuild the map's view, which takes the text box away.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    shown.replace(u'\r', u' ');
    shown.replace(u'\n', u' ');
    p->setText(shown);
}

bool PanelStatusBar::panelVisible(int index) const
{
    QLabel* p = panel(index);
    return p && !p->isHidden();
}

void PanelStatusBar::setPanelVisible(int index, bool visible)
{
    if (QLabel* p = panel(index))
        p->setVisible(visible);
}

}  // namespace ui
