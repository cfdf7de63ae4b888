// The original's status bar with numbered panels (1-based), each a text.
#pragma once

#include <QLabel>
#include <QStatusBar>
#include <QVector>

namespace ui {

class PanelStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit PanelStatusBar(int panelCount, QWidget* parent = nullptr);

    int panelCount() const { return int(panels_.size()); }
    QString panelText(int index) const;
    void setPanelText(int index, const QString& text);
    // Empties panels 1 to 3, which name the entry or the hint under the pointer.
    void clearEntryPanels();
    bool panelVisible(int index) const;
    void setPanelVisible(int index, bool visible);
    QLabel* panel(int index) const;

    // The code of the hint written last, so a hint is written only once.
    QString Tag;

private:
    QVector<QLabel*> panels_;
};

}  // namespace ui
