#pragma once

#include "documents/link_check.h"

#include <QPointer>
#include <QTextCursor>
#include <QWidget>

class DocumentWindow;
class QLabel;
class QTreeWidget;

// Tools > Check Links: the links of every project member, or of the current
// page when no project is open, that lead nowhere. Like Check HTML, a tool
// window that leaves the main window free; a row opens its page at the link.
class LinkCheckForm : public QWidget {
    Q_OBJECT

public:
    explicit LinkCheckForm(QWidget *parent = nullptr);

    // Checks the pages again and fills the list. False when the user
    // cancelled the check of a large site.
    bool check();
    void goToRow(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Row {
        LinkFinding finding;
        QPointer<DocumentWindow> page; // open when it was checked
        QTextCursor place;             // the link's value in that page, moved along by edits
    };

    QList<Row> m_rows;
    QLabel *m_summary;
    QTreeWidget *m_list;
};

// The pages a check covers: the project's members, or the current page.
struct CheckedPage {
    QString path;                  // DOS path; the title for a page without a file
    QPointer<DocumentWindow> open; // its window, when it is open
};
QList<CheckedPage> PagesToCheck();

// Pages above this many get a progress bar with Cancel.
inline constexpr int ProgressAbovePages = 20;

void ShowLinkCheckForm();
