#include "app/main_window.h"
#include "builders/body_form.h"
#include "builders/image_form.h"
#include "builders/table_template_form.h"
#include "builders/table_templates.h"
#include "builders/url_form.h"
#include "core/dialog_mode.h"
#include "core/messages.h"
#include "core/program.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/file_dialog.h"
#include "documents/text_box.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "tests/builders/prices_table.h"
#include "tests/support/test_environment.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include <functional>

using platform::DialogScript;

namespace {

QWidget *cell(QWidget *form, int n)
{
    return child<QWidget>(form, QStringLiteral("Panel1(%1)").arg(n));
}

// Opens Insert > Table Template... on a page holding `text`.
TableTemplateForm *openTemplates(TestEnvironment &env, const QString &text = QString())
{
    openDocument(env, text);
    if (!triggerAction(QStringLiteral("MnuInsert(2)")))
        return nullptr;
    TableTemplateForm *form = loaded<TableTemplateForm>();
    if (form) {
        form->activateWindow();
        if (!QTest::qWaitForWindowExposed(form))
            return nullptr;
    }
    return form;
}

// A cell filled the way a user does it: a click on the cell, the text
// typed into the editor, the editor's OK.
void fillCell(TableTemplateForm *form, int n, const QString &text)
{
    QTest::mouseClick(cell(form, n), Qt::LeftButton);
    auto *editor = child<QLineEdit>(form, QStringLiteral("Text1(0)"));
    editor->setText(text);
    click(form, QStringLiteral("Button(4)"));
}

// A click on an option button's circle.
void pick(QAbstractButton *option)
{
    QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, QPoint(7, option->height() / 2));
}

void clickTab(QWidget *form, int tab)
{
    QTest::mouseClick(child<QWidget>(form, QStringLiteral("Label1(%1)").arg(tab)), Qt::LeftButton);
}

bool mainWindowLocked()
{
    return !program().frame.mdi->isEnabled() && !program().frame.menus.value(QStringLiteral("MenuInsert"))->isEnabled();
}

bool mainWindowFree()
{
    return program().frame.mdi->isEnabled() && program().frame.menus.value(QStringLiteral("MenuInsert"))->isEnabled();
}

QStringList lines(const QString &text)
{
    return text.split(QStringLiteral("\r\n"));
}

// A drag made with the mouse: the button pressed at `from` (a point of
// widget `source`), moved past the drag distance, over `to` (a point of
// widget `target`, in any window) and released there. `whileOver` runs with
// the pointer over the target, before the release. False when no drag
// started (the press, the moves and the release still happen).
bool dragWithMouse(QWidget *source, QPoint from, QWidget *target, QPoint to,
                   const std::function<void()> &whileOver = {})
{
    auto *form = qobject_cast<TableTemplateForm *>(source->window());
    QWindow *window = source->window()->windowHandle();
    const QPoint start = source->mapTo(source->window(), from);
    const QPoint end = window->mapFromGlobal(target->mapToGlobal(to));
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(window, start + QPoint(QApplication::startDragDistance() + 2, 0));
    const bool started = form && form->dragging();
    QTest::mouseMove(window, (start + end) / 2);
    QTest::mouseMove(window, end);
    if (whileOver)
        whileOver();
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, end);
    flushEvents();
    return started;
}

QPoint centre(QWidget *w)
{
    return w->rect().center();
}

} // namespace

class TestTableTemplateForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // --- Opening, a table made, closing ---------------------------------------

    // A table made with the dialog's own controls: OK types it at the caret
    // in place of the selection.
    void okTypesTheTableInPlaceOfTheSelection()
    {
        TestEnvironment env;
        TableTemplateForm *form = openTemplates(env, QStringLiteral("before\r\n[sel]after"));
        QVERIFY(form);
        TextBox *box = CurrentText();
        QCOMPARE(form->windowTitle(), QStringLiteral("Table Templates"));
        QVERIFY(mainWindowLocked());
        QCOMPARE(child<QComboBox>(form, QStringLiteral("Combo1(1)"))->currentText(), QStringLiteral("Template A"));
        QCOMPARE(child<QGroupBox>(form, QStringLiteral("Frame1(0)"))->title(), QStringLiteral("Template A"));
        QCOMPARE(child<QComboBox>(form, QStringLiteral("Combo1(0)"))->currentText(), QStringLiteral("Plain Text"));
        fillCell(form, 0, QStringLiteral("Prices"));
        fillCell(form, 1, QStringLiteral("Apple"));
        fillCell(form, 2, QStringLiteral("1.20"));
        fillCell(form, 5, QStringLiteral("Pear"));
        fillCell(form, 6, QStringLiteral("0.90"));
        QCOMPARE(qobject_cast<QLabel *>(cell(form, 5))->text(), QStringLiteral("Pear"));
        clickTab(form, 2);
        pick(child<QRadioButton>(form, QStringLiteral("Option1(1)")));
        child<QScrollBar>(form, QStringLiteral("HScroll1(4)"))->setValue(80);
        child<QScrollBar>(form, QStringLiteral("HScroll1(5)"))->setValue(2);
        box->setSelStart(8);
        box->setSelLength(5);
        click(form, QStringLiteral("Button(0)"));
        QVERIFY(!loaded<TableTemplateForm>());
        const QString table = kPricesInTemplateA.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        QCOMPARE(box->text(), QStringLiteral("before\r\n") + table + QStringLiteral("after"));
        QCOMPARE(box->selStart(), int(8 + table.size()));
        QVERIFY(mainWindowFree());
        QVERIFY(DialogScript::shown().isEmpty());
    }

    void theToolButtonOpensItAndCancelChangesNothing()
    {
        TestEnvironment env;
        TextBox *box = openDocument(env, QStringLiteral("page"));
        QVERIFY(triggerAction(QStringLiteral("ToolButton(17)")));
        QPointer<TableTemplateForm> form = loaded<TableTemplateForm>();
        QVERIFY(form);
        fillCell(form, 3, QStringLiteral("kept?"));
        click(form, QStringLiteral("Button(1)"));
        QVERIFY(form.isNull());
        QCOMPARE(box->text(), QStringLiteral("page"));
        QVERIFY(mainWindowFree());
        // The close box too; and a new dialog starts empty.
        QVERIFY(triggerAction(QStringLiteral("MnuInsert(2)")));
        form = loaded<TableTemplateForm>();
        QCOMPARE(form->fields().cells[3], QString());
        form->close();
        flushEvents();
        QVERIFY(form.isNull());
        QCOMPARE(box->text(), QStringLiteral("page"));
        QVERIFY(mainWindowFree());
    }

    // The dialog waits, disabled, while one of its helpers is up: its close
    // box does nothing then, so the helper never outlives the dialog it
    // works for with the main window given back.
    void theCloseBoxWaitsWhileAHelperIsUp_data()
    {
        QTest::addColumn<int>("helper"); // a content type, or 0 for the colour picker
        QTest::newRow("image") << 1;
        QTest::newRow("hyperlink") << 4;
        QTest::newRow("colour picker") << 0;
    }
    void theCloseBoxWaitsWhileAHelperIsUp()
    {
        QFETCH(int, helper);
        TestEnvironment env;
        QPointer<TableTemplateForm> form = openTemplates(env, QStringLiteral("page"));
        QTest::mouseClick(cell(form, 1), Qt::LeftButton);
        if (helper) {
            auto *types = child<QComboBox>(form, QStringLiteral("Combo1(0)"));
            types->setCurrentIndex(helper);
            Q_EMIT types->activated(helper);
        } else {
            clickTab(form, 3);
            click(form, QStringLiteral("Button(5)"));
        }
        flushEvents();
        QPointer<BuilderDialog> builder = helper ? loaded<BuilderDialog>(helper == 1 ? "Image" : "External HyperLink")
                                                 : static_cast<BuilderDialog *>(loaded<BodyForm>());
        QVERIFY(builder);
        QVERIFY(!form->isEnabled());
        form->close();
        flushEvents();
        QVERIFY(form);
        QVERIFY(builder);
        QVERIFY(mainWindowLocked());
        builder->reject();
        flushEvents();
        QVERIFY(form->isEnabled());
        QVERIFY(mainWindowLocked());
        form->close();
        flushEvents();
        QVERIFY(form.isNull());
        QVERIFY(mainWindowFree());
        QCOMPARE(CurrentText()->text(), QStringLiteral("page"));
    }

    // However a helper closes, the keyboard is back on the control that
    // called it, so Escape in the image builder does not leave the arrow
    // keys on the template list.
    void theFocusComesBackFromAHelper_data()
    {
        QTest::addColumn<int>("helper"); // a content type, or 0 for the colour picker
        QTest::addColumn<bool>("ok");
        QTest::newRow("image, Cancel") << 1 << false;
        QTest::newRow("hyperlink, Cancel") << 6 << false;
        QTest::newRow("colour picker, Cancel") << 0 << false;
        QTest::newRow("colour picker, OK") << 0 << true;
    }
    void theFocusComesBackFromAHelper()
    {
        QFETCH(int, helper);
        QFETCH(bool, ok);
        TestEnvironment env;
        TableTemplateForm *form = openTemplates(env, QStringLiteral("page"));
        QTRY_COMPARE(QApplication::activeWindow(), form);
        QWidget *caller = nullptr;
        if (helper) {
            QTest::mouseClick(cell(form, 1), Qt::LeftButton);
            auto *types = child<QComboBox>(form, QStringLiteral("Combo1(0)"));
            types->setFocus();
            types->setCurrentIndex(helper - 1);
            QTest::keyClick(types, Qt::Key_Down);
            caller = types;
        } else {
            clickTab(form, 3);
            auto *choose = child<QPushButton>(form, QStringLiteral("Button(5)"));
            choose->setFocus();
            QTest::keyClick(choose, Qt::Key_Space);
            caller = choose;
        }
        flushEvents();
        QDialog *builder = helper == 1 ? static_cast<QDialog *>(loaded<ImageForm>())
                           : helper    ? static_cast<QDialog *>(loaded<URLForm>())
                                       : static_cast<QDialog *>(loaded<BodyForm>());
        QVERIFY(builder);
        QTRY_COMPARE(QApplication::activeWindow(), builder);
        if (ok)
            static_cast<BodyForm *>(builder)->pressOk();
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        flushEvents();
        QTRY_COMPARE(QApplication::activeWindow(), form);
        QCOMPARE(QApplication::focusWidget(), caller);
        QVERIFY(mainWindowLocked());
        form->reject();
    }

    // Without the mouse: Tab reaches the cells of the template shown,
    // Enter or Space opens the editor under the cell, Enter there fills it
    // and the keyboard is back on the cell; Delete empties a cell.
    void cellsAreFilledFromTheKeyboard()
    {
        TestEnvironment env;
        TableTemplateForm *form = openTemplates(env, QStringLiteral("page"));
        QTRY_COMPARE(QApplication::activeWindow(), form);
        form->chooseTemplate(7); // Template H: no title cell, the corner hidden
        QWidget *caption = child<QWidget>(form, QStringLiteral("Text1(1)"));
        caption->setFocus();
        QStringList reached;
        for (int i = 0; i < 80; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            const QString name = QApplication::focusWidget()->objectName();
            if (QApplication::focusWidget() == caption)
                break;
            if (name.startsWith(QLatin1String("Panel1(")))
                reached.append(name);
        }
        QStringList cells;
        for (int n = 2; n < TemplateCellCount; ++n)
            cells.append(QStringLiteral("Panel1(%1)").arg(n));
        QCOMPARE(reached, cells);

        auto *editor = child<QWidget>(form, QStringLiteral("Panel3D1"));
        auto *text = child<QLineEdit>(form, QStringLiteral("Text1(0)"));
        const struct {
            int cell;
            Qt::Key key;
            const char *typed;
        } cases[] = {{2, Qt::Key_Return, "two"}, {6, Qt::Key_Space, "six"}};
        for (const auto &c : cases) {
            QWidget *target = cell(form, c.cell);
            target->setFocus();
            QTest::keyClick(target, c.key);
            QVERIFY(editor->isVisible());
            QCOMPARE(QApplication::focusWidget(), text);
            QTest::keyClicks(text, QLatin1String(c.typed));
            QTest::keyClick(text, Qt::Key_Return);
            QVERIFY(!editor->isVisible());
            QCOMPARE(form->fields().cells[size_t(c.cell)], QLatin1String(c.typed));
            QCOMPARE(QApplication::focusWidget(), target);
        }
        // Delete empties the cell, as the bin does.
        QTest::keyClick(cell(form, 2), Qt::Key_Delete);
        QCOMPARE(form->fields().cells[2], QString());
        QCOMPARE(qobject_cast<QLabel *>(cell(form, 2))->text(), QString());
        QCOMPARE(form->fields().cells[6], QStringLiteral("six"));
        form->reject();
    }

    // The four table settings are reached with Tab and moved with the
    // arrow keys.
    void tableSettingsFromTheKeyboard()
    {
        TestEnvironment env;
        TableTemplateForm *form = openTemplates(env, QStringLiteral("page"));
        QTRY_COMPARE(QApplication::activeWindow(), form);
        QStringList reached;
        for (int i = 0; i < 60; ++i) {
            reached.append(QApplication::focusWidget()->objectName());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        for (int n = 4; n <= 7; ++n)
            QVERIFY2(reached.contains(QStringLiteral("HScroll1(%1)").arg(n)), qPrintable(reached.join(' ')));
        auto *width = child<QScrollBar>(form, QStringLiteral("HScroll1(4)"));
        width->setFocus();
        QTest::keyClick(width, Qt::Key_Right);
        QTest::keyClick(width, Qt::Key_Right);
        QCOMPARE(form->fields().width, 20);
        QTest::keyClick(width, Qt::Key_Left);
        QCOMPARE(form->fields().width, 10);
        form->reject();
    }

    // The image builder's Browse, for a cell: however the builder and the
    // file dialog close, the main window stays locked while this dialog is
    // up.
    void browseForACellKeepsTheLock_data()
    {
        QTest::addColumn<bool>("builderFirst");
        QTest::newRow("file dialog first") << false;
        QTest::newRow("image builder first") << true;
    }
    void browseForACellKeepsTheLock()
    {
        QFETCH(bool, builderFirst);
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\web\\index.htm"), "<P>");
        MainWindow *main = env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\web\\index.htm"));
        main->housekeepingTick();
        FocusCurrentDocument();
        QVERIFY(triggerAction(QStringLiteral("MnuInsert(2)")));
        QPointer<TableTemplateForm> form = loaded<TableTemplateForm>();
        QTest::mouseClick(cell(form, 1), Qt::LeftButton);
        auto *types = child<QComboBox>(form, QStringLiteral("Combo1(0)"));
        types->setCurrentIndex(1);
        Q_EMIT types->activated(1);
        flushEvents();
        QPointer<ImageForm> image = loaded<ImageForm>();
        QVERIFY(image);
        click(image, QStringLiteral("Button(3)"));
        QPointer<FileDialog> files = loaded<FileDialog>();
        QVERIFY(files);
        QVERIFY(mainWindowLocked());
        if (builderFirst) {
            image->reject();
            flushEvents();
            QVERIFY(form->isEnabled());
            QVERIFY(mainWindowLocked());
        }
        files->cancel();
        flushEvents();
        QVERIFY(mainWindowLocked());
        if (image) {
            image->reject();
            flushEvents();
        }
        QVERIFY(form->isEnabled());
        QVERIFY(mainWindowLocked());
        QCOMPARE(CurrentText()->text(), QStringLiteral("<P>"));
        form->reject();
        flushEvents();
        QVERIFY(mainWindowFree());
    }

    // A message that gave the main window back (an error report does) is
    // undone when the dialog is active again.
    void activationLocksTheMainWindowAgain()
    {
        TestEnvironment env;
        TableTemplateForm *form = openTemplates(env);
        QTRY_COMPARE(QApplication::activeWindow(), form);
        EnableMainWindow();
        QVERIFY(program().frame.menus.value(QStringLiteral("MenuInsert"))->isEnabled());
        program().frame.mainForm->activateWindow();
        QTRY_VERIFY(QApplication::activeWindow() != form);
        form->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), form);
        QVERIFY(mainWindowLocked());
        form->reject();
        flushEvents();
        QVERIFY(mainWindowFree());
    }

    // --- Templates ------------------------------------------------------------

    // Every template lays its cells out as the table of layouts says, and
    // contents stay with their numbers: cell 1 of Template A heads the
    // first column under Template I.
    void templatesKeepContentsByNumber()
    {
        TestEnvironment env;
        TableTemplateForm *form = openTemplates(env);
        fillCell(form, 0, QStringLiteral("Title"));
        fillCell(form, 1, QStringLiteral("First"));
        fillCell(form, 6, QStringLiteral("Six"));
        auto *list = child<QComboBox>(form, QStringLiteral("Combo1(1)"));
        QCOMPARE(list->count(), TemplateCount);
        for (int t = TemplateCount - 1; t >= 0; --t) {
            list->setCurrentIndex(t);
            QCOMPARE(child<QGroupBox>(form, QStringLiteral("Frame1(0)"))->title(), TemplateNames().at(t));
            const TemplateGrid grid = TemplateCells(t);
            for (int n = 0; n < TemplateCellCount; ++n) {
                QWidget *c = cell(form, n);
                QCOMPARE(c->isVisibleTo(form), grid[size_t(n)].shown);
                if (!grid[size_t(n)].shown)
                    continue;
                QCOMPARE(c->size(), grid[size_t(n)].place.size());
                QCOMPARE(c->palette().color(QPalette::Window),
                         grid[size_t(n)].heading ? QColor(255, 255, 0) : QColor(255, 255, 255));
            }
            // The offsets between cells are the design's.
            QCOMPARE(cell(form, 2)->pos() - cell(form, 3)->pos(), grid[2].place.topLeft() - grid[3].place.topLeft());
        }
        list->setCurrentIndex(8); // Template I
        QCOMPARE(qobject_cast<QLabel *>(cell(form, 1))->text(), QStringLiteral("First"));
        QVERIFY(!cell(form, 0)->isVisibleTo(form));
        click(form, QStringLiteral("Button(0)"));
        QCOMPARE(lines(CurrentText()->text()),
                 (QStringList{"<TABLE>", "<TR>", "<TH>First</TH>", "<TH></TH>", "<TH></TH>", "</TR>", "<TR>",
                              "<TD></TD>", "<TD></TD>", "<TD>Six</TD>", "</TR>", "</TABLE>", ""}));
    }

    // --- The cell editor -----------------------------------------------------

    void theCellEditor()
    {
        TestEnvironment env;
        TableTemplateForm *form = openTemplates(env);
        auto *editor = child<QFrame>(form, QStringLiteral("Panel3D1"));
        auto *text = child<QLineEdit>(form, QStringLiteral("Text1(0)"));
        auto *ok = child<QPushButton>(form, QStringLiteral("Button(4)"));
        QVERIFY(!editor->isVisible());
        QTest::mouseClick(cell(form, 5), Qt::LeftButton);
        QCOMPARE(form->currentCell(), 5);
        QVERIFY(editor->isVisible());
        QCOMPARE(QApplication::focusWidget(), text);
        // Under the cell: at its left, 915 twips below its top.
        const QPoint cellAt = cell(form, 5)->mapTo(form, QPoint(0, 0));
        QCOMPARE(editor->pos(), cellAt + QPoint(0, 61));
        QCOMPARE(text->maxLength(), 100);
        // OK needs more than one character.
        QVERIFY(!ok->isEnabled());
        QTest::keyClick(text, Qt::Key_X);
        QVERIFY(!ok->isEnabled());
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(form->fields().cells[5], QString());
        QTest::keyClick(text, Qt::Key_Y);
        QVERIFY(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(form->fields().cells[5], QStringLiteral("xy"));
        QVERIFY(!editor->isVisible());
        QCOMPARE(text->text(), QString());
        // The editor does not show the old content; a new text replaces it.
        QTest::mouseClick(cell(form, 5), Qt::LeftButton);
        QCOMPARE(text->text(), QString());
        QTest::keyClicks(text, QStringLiteral("new"));
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(form->fields().cells[5], QStringLiteral("new"));
        // An editor for a cell by the right or bottom edge stays whole inside
        // the dialog.
        child<QComboBox>(form, QStringLiteral("Combo1(1)"))->setCurrentIndex(2);
        QTest::mouseClick(cell(form, 24), Qt::LeftButton);
        QVERIFY(form->rect().contains(editor->geometry()));
        // An open editor follows its cell to another template's place.
        child<QComboBox>(form, QStringLiteral("Combo1(1)"))->setCurrentIndex(6);
        QCOMPARE(editor->y(), cell(form, 24)->mapTo(form, QPoint(0, 0)).y() + 61);
        // A template that hides the cell closes its editor: nothing is typed
        // into a cell the user cannot see.
        QTest::mouseClick(cell(form, 1), Qt::LeftButton);
        QVERIFY(editor->isVisible());
        child<QComboBox>(form, QStringLiteral("Combo1(1)"))->setCurrentIndex(7);
        QVERIFY(!cell(form, 1)->isVisible());
        QVERIFY(!editor->isVisible());
        form->reject();
    }

    // Escape in the cell editor gives up that edit only: the cells already
    // filled stay, and a second Escape closes the dialog.
    void escapeInTheCellEditorKeepsTheGrid()
    {
        TestEnvironment env;
        TableTemplateForm *form = openTemplates(env);
        fillCell(form, 5, QStringLiteral("kept"));
        QTest::mouseClick(cell(form, 6), Qt::LeftButton);
        auto *text = child<QLineEdit>(form, QStringLiteral("Text1(0)"));
        QTest::keyClicks(text, QStringLiteral("dropped"));
        QTest::keyClick(text, Qt::Key_Escape);
        flushEvents();
        QVERIFY(form->isVisible());
        QVERIFY(!child<QFrame>(form, QStringLiteral("Panel3D1"))->isVisible());
        QCOMPARE(form->fields().cells[5], QStringLiteral("kept"));
        QCOMPARE(form->fields().cells[6], QString());
        QCOMPARE(text->text(), QString());
        QCOMPARE(QApplication::focusWidget(), cell(form, 6));
        QTest::keyClick(cell(form, 6), Qt::Key_Escape);
        flushEvents();
        QVERIFY(!loaded<TableTemplateForm>());
        QVERIFY(mainWindowFree());
    }

    // Key-notation characters, braces and angle brackets typed into a cell
    // and the caption reach the page as they are.
    void typedTextsGoInLiterally()
    {
        TestEnvironment env;
        TableTemplateForm *form = openTemplates(env);
        const QString odd = QStringLiteral("~+^%(){}[] <B>{Enter}</B> &amp;");
        QTest::mouseClick(cell(form, 0), Qt::LeftButton);
        QTest::keyClicks(child<QLineEdit>(form, QStringLiteral("Text1(0)")), odd);
        QTest::keyClick(child<QLineEdit>(form, QStringLiteral("Text1(0)")), Qt::Key_Return);
        // The cell shows its source, not rendered markup.
        QCOMPARE(qobject_cast<QLabel *>(cell(form, 0))->text(), odd);
        QCOMPARE(qobject_cast<QLabel *>(cell(form, 0))->textFormat(), Qt::PlainText);
        clickTab(form, 0);
        QTest::keyClicks(child<QLineEdit>(form, QStringLiteral("Text1(1)")), QStringLiteral("{Left 2}<I>%</I>"));
        click(form, QStringLiteral("Button(0)"));
        QCOMPARE(lines(CurrentText()->text()),
                 (QStringList{"<TABLE>", "<CAPTION>{Left 2}<I>%</I></CAPTION>", "<TR>",
                              "<TH COLSPAN=4>" + odd + "</TH>", "</TR>", "</TABLE>", ""}));
    }

    // The content types hand the editor to the image and hyperlink
    // builders; their element lands in the editor whole, however long, and
    // the page is not touched.
    void contentTypesWriteIntoTheEditor_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("title");
        QTest::newRow("Image") << 1 << "Image"
                               << "Image";
        QTest::newRow("Thumb Nail Image") << 2 << "Image"
                                          << "Thumb Nail Image";
        QTest::newRow("HyperLink Image") << 3 << "Image"
                                         << "HyperLink Image";
        QTest::newRow("External HyperLink") << 4 << "WWW"
                                            << "External HyperLink";
        QTest::newRow("External Anchor HyperLink") << 5 << "ExAnchor"
                                                   << "External Anchor HyperLink";
        QTest::newRow("Internal Anchor HyperLink") << 6 << "InAnchor"
                                                   << "Internal Anchor HyperLink";
    }
    void contentTypesWriteIntoTheEditor()
    {
        QFETCH(int, type);
        QFETCH(QString, mode);
        QFETCH(QString, title);
        TestEnvironment env;
        TableTemplateForm *form = openTemplates(env, QStringLiteral("page"));
        QTest::mouseClick(cell(form, 1), Qt::LeftButton);
        auto *types = child<QComboBox>(form, QStringLiteral("Combo1(0)"));
        QCOMPARE(types->itemText(type), title);
        types->setCurrentIndex(type);
        Q_EMIT types->activated(type);
        flushEvents();
        QCOMPARE(DialogModeWord(CurrentDialogMode()), mode);
        BuilderDialog *builder = type <= 3 ? static_cast<BuilderDialog *>(loaded<ImageForm>())
                                           : static_cast<BuilderDialog *>(loaded<URLForm>());
        QVERIFY(builder);
        QCOMPARE(builder->windowTitle(), title);
        QVERIFY(!form->isEnabled());
        QVERIFY(mainWindowLocked());
        const QString longName = QStringLiteral("pictures/") + QString(120, QLatin1Char('p')) + QStringLiteral(".gif");
        if (type <= 3) {
            child<QLineEdit>(builder, QStringLiteral("Text1(0)"))->setText(longName);
            static_cast<ImageForm *>(builder)->pressOk();
        } else {
            auto *url = child<QComboBox>(builder, QStringLiteral("Combo1"));
            if (url && url->isVisibleTo(builder))
                url->setEditText(longName);
            for (QLineEdit *e : builder->findChildren<QLineEdit *>()) {
                if (e->parent() != url && e->isVisibleTo(builder) && e->text().isEmpty())
                    e->setText(longName);
            }
            static_cast<URLForm *>(builder)->pressOk();
        }
        flushEvents();
        QVERIFY(!loaded<ImageForm>() && !loaded<URLForm>());
        QVERIFY(form->isEnabled());
        QVERIFY(mainWindowLocked());
        auto *text = child<QLineEdit>(form, QStringLiteral("Text1(0)"));
        QVERIFY2(text->text().size() > 100, qPrintable(text->text()));
        QVERIFY(text->text().startsWith(QLatin1Char('<')));
        QVERIFY(text->text().endsWith(QLatin1Char('>')));
        const QString element = text->text();
        click(form, QStringLiteral("Button(4)"));
        QCOMPARE(form->fields().cells[1], element);
        // Typing is limited to 100 characters again.
        QCOMPARE(text->maxLength(), 100);
        // And after a builder that was cancelled.
        Q_EMIT types->activated(type);
        flushEvents();
        QVERIFY(text->maxLength() > 100);
        QVERIFY(loaded<BuilderDialog>(title));
        loaded<BuilderDialog>(title)->reject();
        flushEvents();
        QCOMPARE(text->maxLength(), 100);
        QCOMPARE(CurrentText()->text(), QStringLiteral("page"));
        form->reject();
        flushEvents();
        QVERIFY(mainWindowFree());
    }

    // --- Table settings and tabs -----------------------------------------------

    void scrollBarsShowTheirValueForAWhile()
    {
        TestEnvironment env;
        TableTemplateForm *form = openTemplates(env);
        auto *frame = child<QGroupBox>(form, QStringLiteral("Frame1(1)"));
        auto *value = child<QLabel>(form, QStringLiteral("Label1(4)"));
        auto *timer = child<QTimer>(form, QStringLiteral("Timer1"));
        QCOMPARE(frame->title(), QStringLiteral("Value"));
        QVERIFY(!frame->isVisible());
        struct Bar {
            int index, maximum, set, shown;
        };
        for (const Bar b : {Bar{4, 100, 37, 40}, Bar{5, 10, 3, 3}, Bar{6, 25, 25, 25}, Bar{7, 25, 1, 1}}) {
            auto *bar = child<QScrollBar>(form, QStringLiteral("HScroll1(%1)").arg(b.index));
            QCOMPARE(bar->value(), 0);
            QCOMPARE(bar->maximum(), b.maximum);
            bar->setValue(b.set);
            QCOMPARE(bar->value(), b.shown);
            QVERIFY(frame->isVisible());
            QCOMPARE(value->text(), QString::number(b.shown));
            // Beside the bar moved.
            const QRect barAt(bar->mapTo(form, QPoint(0, 0)), bar->size());
            QVERIFY(frame->x() > barAt.right());
            QVERIFY(frame->geometry().top() < barAt.bottom() && frame->geometry().bottom() > barAt.top());
            QVERIFY(timer->isActive());
            QCOMPARE(timer->interval(), 5000);
        }
        // The width moves in tens, by arrow and by page.
        auto *width = child<QScrollBar>(form, QStringLiteral("HScroll1(4)"));
        width->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(width->value(), 50);
        width->triggerAction(QAbstractSlider::SliderPageStepSub);
        QCOMPARE(width->value(), 40);
        timer->setInterval(1);
        timer->start();
        QTRY_VERIFY(!frame->isVisible());
        const TemplateFields f = form->fields();
        QCOMPARE(f.width, 40);
        QCOMPARE(f.border, 3);
        QCOMPARE(f.spacing, 25);
        QCOMPARE(f.padding, 1);
        form->reject();
    }

    // Each tab shows its own controls; the alignment options act on the
    // table or the cells by the tab they were clicked on.
    void tabs()
    {
        TestEnvironment env;
        TableTemplateForm *form = openTemplates(env);
        const QStringList controls = {"Text1(1)", "Frame1(8)", "Frame1(9)", "Button(5)", "Picture1(2)", "Label2"};
        const QStringList shownBy[4] = {{"Text1(1)"},
                                        {"Frame1(8)", "Frame1(9)"},
                                        {"Frame1(8)", "Frame1(9)"},
                                        {"Button(5)", "Picture1(2)", "Label2"}};
        const char *const captions[4] = {"Table Caption", "Table Alignment", "Cell Alignment", "Cell Colour"};
        for (int tab : {3, 1, 2, 0}) {
            auto *label = child<QLabel>(form, QStringLiteral("Label1(%1)").arg(tab));
            QCOMPARE(label->text(), QLatin1String(captions[tab]));
            clickTab(form, tab);
            QCOMPARE(int(form->activeTab()), tab);
            for (const QString &name : controls)
                QCOMPARE(child<QWidget>(form, name)->isVisible(), shownBy[tab].contains(name));
        }
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(form, QStringLiteral("Text1(1)")));
        QCOMPARE(child<QLineEdit>(form, QStringLiteral("Text1(1)"))->maxLength(), 50);

        auto option = [form](const char *name) { return child<QRadioButton>(form, QLatin1String(name)); };
        clickTab(form, 1);
        // Both start at None.
        QVERIFY(option("Option1(3)")->isChecked());
        QVERIFY(option("Option2(3)")->isChecked());
        pick(option("Option1(2)"));
        pick(option("Option2(0)"));
        clickTab(form, 2);
        QVERIFY(option("Option1(3)")->isChecked());
        QVERIFY(option("Option2(3)")->isChecked());
        pick(option("Option2(1)"));
        clickTab(form, 1);
        QVERIFY(option("Option1(2)")->isChecked());
        QVERIFY(option("Option2(0)")->isChecked());
        // A label chosen from the keyboard.
        auto *cellTab = child<QLabel>(form, QStringLiteral("Label1(2)"));
        cellTab->setFocus();
        QTest::keyClick(cellTab, Qt::Key_Space);
        QVERIFY(option("Option2(1)")->isChecked());
        const TemplateFields f = form->fields();
        QCOMPARE(f.tableAlign, HorizontalAlign::Right);
        QCOMPARE(f.tableValign, VerticalAlign::Top);
        QCOMPARE(f.cellAlign, HorizontalAlign::None);
        QCOMPARE(f.cellValign, VerticalAlign::Middle);
        form->reject();
    }

    // Choose Colour opens the cell colour picker over the dialog; its colour
    // comes back into the colour text and the swatch and goes on the cells.
    void theCellColour()
    {
        TestEnvironment env;
        TableTemplateForm *form = openTemplates(env);
        fillCell(form, 2, QStringLiteral("two"));
        clickTab(form, 3);
        click(form, QStringLiteral("Button(5)"));
        QPointer<BodyForm> picker = loaded<BodyForm>(QStringLiteral("Cell Colour"));
        QVERIFY(picker);
        QCOMPARE(DialogModeWord(CurrentDialogMode()), QStringLiteral("TableTemplate"));
        QVERIFY(!form->isEnabled());
        child<QScrollBar>(picker, QStringLiteral("HScroll1(0)"))->setValue(0);
        child<QScrollBar>(picker, QStringLiteral("HScroll1(1)"))->setValue(128);
        child<QScrollBar>(picker, QStringLiteral("HScroll1(2)"))->setValue(255);
        picker->pressOk();
        flushEvents();
        QVERIFY(picker.isNull());
        QVERIFY(form->isEnabled());
        QVERIFY(mainWindowLocked());
        QCOMPARE(child<QLabel>(form, QStringLiteral("Label2"))->text(), QStringLiteral("#0080FF"));
        QCOMPARE(child<QWidget>(form, QStringLiteral("Picture1(2)"))->palette().color(QPalette::Window),
                 QColor(0, 128, 255));
        click(form, QStringLiteral("Button(0)"));
        QCOMPARE(
            lines(CurrentText()->text()),
            (QStringList{"<TABLE>", "<TR>", "<TD BGCOLOR=\"#0080FF\"></TD>", "<TD BGCOLOR=\"#0080FF\">two</TD>",
                         "<TD BGCOLOR=\"#0080FF\"></TD>", "<TD BGCOLOR=\"#0080FF\"></TD>", "</TR>", "</TABLE>", ""}));
        // Closing clears the dialog mode the picker answered to.
        QCOMPARE(CurrentDialogMode(), DialogMode::None);
    }

    // --- Drag and drop with the mouse ---------------------------------------

    // Onto another cell the content is copied; onto the bin the source is
    // emptied. The pointer shows the drop picture over cells and the bin and
    // the no-drop picture over the frame.
    void draggingBetweenCellsAndOntoTheBin()
    {
        TestEnvironment env;
        TableTemplateForm *form = openTemplates(env);
        fillCell(form, 1, QStringLiteral("Apple"));
        auto cursorKey = [] {
            const QCursor *c = QGuiApplication::overrideCursor();
            return c ? c->pixmap().cacheKey() : 0;
        };
        qint64 overCell = 0, overFrame = 0, overBin = 0;
        QVERIFY(dragWithMouse(cell(form, 1), centre(cell(form, 1)), cell(form, 7), centre(cell(form, 7)),
                              [&] { overCell = cursorKey(); }));
        QCOMPARE(form->fields().cells[1], QStringLiteral("Apple"));
        QCOMPARE(form->fields().cells[7], QStringLiteral("Apple"));
        QCOMPARE(qobject_cast<QLabel *>(cell(form, 7))->text(), QStringLiteral("Apple"));
        // Onto the grid's frame, between the cells: nothing happens.
        QWidget *frame = child<QWidget>(form, QStringLiteral("Frame1(0)"));
        const QPoint between = frame->mapFrom(form, cell(form, 24)->mapTo(form, QPoint(0, 0))) + QPoint(0, 40);
        QVERIFY(dragWithMouse(cell(form, 7), centre(cell(form, 7)), frame, between, [&] { overFrame = cursorKey(); }));
        QWidget *bin = child<QWidget>(form, QStringLiteral("Picture1(1)"));
        QVERIFY(dragWithMouse(cell(form, 1), centre(cell(form, 1)), bin, centre(bin), [&] { overBin = cursorKey(); }));
        TemplateContents expected;
        expected[7] = QStringLiteral("Apple");
        QCOMPARE(form->fields().cells, expected);
        QCOMPARE(qobject_cast<QLabel *>(cell(form, 1))->text(), QString());
        QCOMPARE(overCell, TableTemplateForm::dropPicture().cacheKey());
        QCOMPARE(overBin, TableTemplateForm::dropPicture().cacheKey());
        QCOMPARE(overFrame, TableTemplateForm::noDropPicture().cacheKey());
        // The pointer is back to normal, and no click opened the editor.
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(!child<QWidget>(form, QStringLiteral("Panel3D1"))->isVisible());
        form->reject();
    }

    // Drags that change nothing: from an empty cell no drag starts; a drop
    // onto the cell it came from, where a template hides a cell, onto
    // another dialog's cell or outside any window; a drag ended by Escape.
    void dropsThatChangeNothing()
    {
        TestEnvironment env;
        TableTemplateForm *form = openTemplates(env);
        fillCell(form, 1, QStringLiteral("one"));
        fillCell(form, 5, QStringLiteral("five"));
        TemplateContents before = form->fields().cells;

        // An empty cell: the press, the move and the release start nothing.
        QVERIFY(!dragWithMouse(cell(form, 2), centre(cell(form, 2)), cell(form, 3), centre(cell(form, 3))));
        QCOMPARE(form->fields().cells, before);
        // Onto itself.
        QVERIFY(dragWithMouse(cell(form, 5), QPoint(5, 5), cell(form, 5), QPoint(60, 12)));
        QCOMPARE(form->fields().cells, before);
        // Template H hides the corner: a drop where it would be lands on the
        // frame, and the corner keeps its content for the other templates.
        child<QComboBox>(form, QStringLiteral("Combo1(1)"))->setCurrentIndex(7);
        QVERIFY(!cell(form, 1)->isVisible());
        QWidget *frame = child<QWidget>(form, QStringLiteral("Frame1(0)"));
        const QPoint corner = cell(form, 1)->geometry().center();
        QVERIFY(dragWithMouse(cell(form, 5), centre(cell(form, 5)), frame, corner));
        QCOMPARE(form->fields().cells, before);
        // Outside every window.
        QVERIFY(dragWithMouse(cell(form, 5), centre(cell(form, 5)), form, QPoint(-300, -300)));
        QCOMPARE(form->fields().cells, before);

        // A second dialog (as a test may make one) takes no drop from the
        // first, and the first keeps its content.
        auto *other = new TableTemplateForm;
        other->showBuilder();
        other->move(form->frameGeometry().right() + 20, form->y());
        QVERIFY(QTest::qWaitForWindowExposed(other));
        QVERIFY(dragWithMouse(cell(form, 5), centre(cell(form, 5)), cell(other, 6), centre(cell(other, 6))));
        QCOMPARE(form->fields().cells, before);

        // Escape ends a drag where it is, and the dialog stays open.
        QWindow *window = form->windowHandle();
        const QPoint start = cell(form, 5)->mapTo(form, centre(cell(form, 5)));
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
        QTest::mouseMove(window, start + QPoint(20, 0));
        QVERIFY(form->dragging());
        QTest::keyClick(form, Qt::Key_Escape);
        QVERIFY(!form->dragging());
        QVERIFY(form->isVisible());
        QVERIFY(!QGuiApplication::overrideCursor());
        const QPoint bin = child<QWidget>(form, QStringLiteral("Picture1(1)"))->mapTo(form, QPoint(20, 20));
        QTest::mouseMove(window, bin);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, bin);
        QCOMPARE(form->fields().cells, before);
        QCOMPARE(other->fields().cells, TemplateContents{});
        other->reject();
        form->reject();
    }

    // --- The length limit ---------------------------------------------------

    // A full template typed into a page with less room than it needs stops
    // at the limit, as typed keys do: the page before the caret stays whole
    // and the saved page fits.
    void aFullTemplateNearTheLimit()
    {
        TestEnvironment env;
        const QString page = QString(MaxDocumentLength - 1500, QLatin1Char('x')) + QStringLiteral("\r\n");
        TableTemplateForm *form = openTemplates(env, page + QStringLiteral("end"));
        TextBox *box = CurrentText();
        for (int n = 0; n < TemplateCellCount; ++n)
            fillCell(form, n, QStringLiteral("cell number %1 ").arg(n) + QString(60, QLatin1Char('w')));
        QVERIFY(TemplateScript(form->fields()).size() > 2000);
        box->setSelStart(int(page.size()));
        click(form, QStringLiteral("Button(0)"));
        QVERIFY(!loaded<TableTemplateForm>());
        QVERIFY(box->text().startsWith(page + QStringLiteral("<TABLE>\r\n<TR>\r\n<TH COLSPAN=4>cell number 0")));
        QVERIFY(box->text().endsWith(QStringLiteral("end")));
        QVERIFY(box->length() + 2 <= MaxDocumentLength);
        QVERIFY(box->length() > MaxDocumentLength - 40);
        QVERIFY(!box->text().contains(QStringLiteral("</TABLE>")));
        QVERIFY(DialogScript::shown().isEmpty());
        QVERIFY(mainWindowFree());
    }
};

QTEST_MAIN(TestTableTemplateForm)
#include "test_table_template_form.moc"
