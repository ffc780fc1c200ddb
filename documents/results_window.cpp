/*
 * Builds the common layout of a results window and handles its keys. The caller supplies the
 * window, gets pointers to the controls back and fills the list itself. DocumentText gives the
 * matching view of a page, in which an offset found in the text can be used as a document
 * position.
 */
#include "documents/results_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

ResultsWindow BuildResultsWindow(QWidget *window, const QString &objectName, const QString &caption,
                                 const QString &listName, const QStringList &headers)
{
    window->setObjectName(objectName);
    window->setWindowTitle(caption);
    // Closing destroys the window and with it the controls, which are its children, so the
    // returned pointers must not be used after that.
    window->setAttribute(Qt::WA_DeleteOnClose);
    ResultsWindow w{new QLabel(window), new QTreeWidget(window),
                    new QPushButton(QStringLiteral("Check &Again"), window),
                    new QPushButton(QStringLiteral("&Close"), window)};
    w.summary->setObjectName(QStringLiteral("Label1"));
    w.summary->setWordWrap(true);
    w.summary->setBuddy(w.list);
    w.list->setObjectName(QStringLiteral("List1"));
    w.list->setAccessibleName(listName);
    w.list->setRootIsDecorated(false);
    w.list->setUniformRowHeights(true);
    w.list->setAllColumnsShowFocus(true);
    w.list->setHeaderLabels(headers);
    w.list->header()->setStretchLastSection(true);
    w.again->setObjectName(QStringLiteral("Command1(0)"));
    w.again->setAccessibleName(QStringLiteral("Check Again"));
    w.close->setObjectName(QStringLiteral("Command1(1)"));
    w.close->setAccessibleName(QStringLiteral("Close"));
    QObject::connect(w.close, &QPushButton::clicked, window, &QWidget::close);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(w.again);
    buttons->addWidget(w.close);
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(w.summary);
    // The stretch factor gives spare height to the list rather than to the summary or the buttons.
    layout->addWidget(w.list, 1);
    layout->addLayout(buttons);
    window->resize(680, 300);
    return w;
}

bool ResultsWindowKey(QKeyEvent *event, QWidget *window, const QTreeWidget *list, const std::function<void(int)> &goTo)
{
    if (event->key() == Qt::Key_Escape) {
        window->close();
        return true;
    }
    // Without a current item the key is left to the caller, so `goTo` does not run for an empty
    // selection.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && list->currentItem()) {
        goTo(list->indexOfTopLevelItem(list->currentItem()));
        return true;
    }
    return false;
}

QString DocumentText(const QTextDocument *document)
{
    // The raw text keeps characters that toPlainText would convert, such as no-break spaces, and
    // the replacement swaps one character for one, so offsets stay true.
    QString text = document->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}
