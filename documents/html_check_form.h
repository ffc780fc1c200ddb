#pragma once

#include "documents/html_check.h"

#include <QPointer>
#include <QTextCursor>
#include <QWidget>

class DocumentWindow;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// Tools > Check HTML: the findings of the current page in a tool window.
// It does not lock the main window: the user fixes the page with the list
// open, and each row keeps pointing at its place while the page is edited.
class HtmlCheckForm : public QWidget {
    Q_OBJECT

public:
    explicit HtmlCheckForm(QWidget *parent = nullptr);

    // Checks the page (again) and fills the list.
    void check(DocumentWindow *doc);
    DocumentWindow *page() const { return m_page; }

    // Puts the caret of the page on a row's place and selects the tag there;
    // the last row ("and N more") goes nowhere.
    void goToRow(int row);

    // Where a row points now, as line and column of the page (1-based).
    QPair<int, int> rowPlace(int row) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void checkAgain();
    void refreshPlaces();
    void schedulePlaceRefresh();

    QPointer<DocumentWindow> m_page;
    QList<QTextCursor> m_places; // one per finding, moved along by the page's edits
    QLabel *m_summary;
    QTreeWidget *m_list;
    bool m_refreshPending = false;
};

// Shows the window for the current document (one such window at a time).
void ShowHtmlCheckForm();
