#pragma once

#include "core/dialog_mode.h"
#include <QDialog>
#include <QString>
#include <QStringList>

class QListWidget;

// The entries the History window lists from a history file: at most its
// first 251 lines, a line only when it differs from the line before it and
// names a file that exists.
QStringList HistoryEntries(const QString &file);

// `History`: picks an entry of history.fle (mode "File": opens it) or of
// browser.fle (mode "Browser": shows the current document in that browser).
class HistoryWindow : public QDialog {
    Q_OBJECT

public:
    explicit HistoryWindow(QWidget *parent = nullptr);
    ~HistoryWindow() override;

    DialogMode mode() const { return m_mode; }
    // A single click chooses.
    void choose(const QString &entry);

protected:
    // Escape closes the window through its own closing steps.
    void reject() override { close(); }
    void closeEvent(QCloseEvent *event) override;

private:
    DialogMode m_mode = DialogMode::None;
    bool m_chosen = false;
    QListWidget *m_entries;
};
