#pragma once

#include "documents/find_replace.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;
class DocumentWindow;

// `FindForm`: Edit > Find... and Edit > Replace..., one dialog in two modes
// chosen by the dialog mode ("Find" or "Replace") when it opens.
class FindForm : public QWidget {
    Q_OBJECT

public:
    explicit FindForm(QWidget *parent = nullptr);
    ~FindForm() override;

    bool replaceMode() const { return m_replaceMode; }
    SearchOptions options() const;
    bool allDocuments() const;

    // OK (Find, or Replace All) and Verify.
    void runOk();
    void runVerify();
    // Puts the keyboard on the field typed next: the replacement when the
    // term came from the selection, the term otherwise.
    void focusEntry();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The parts of the window, one each.
    QLayout *makeTermFields();
    QLayout *makeSearchOptions();
    QLayout *makeButtons();
    void termChanged();
    void find();
    void replace(bool verify);

    bool m_replaceMode = false;
    QString m_check; // "Check" while a verified replace runs
    QLabel *m_label[2];
    QLineEdit *m_text[2];
    QCheckBox *m_checkBox[2];
    QGroupBox *m_frame;
    QRadioButton *m_option[2];
    QPushButton *m_command[3];
};

// Shows the dialog in the mode the dialog mode names.
void ShowFindForm();

// The searches themselves, as the dialog runs them: on the current document
// or on every document in the order they were opened (each brought to the
// front as it is searched). They show the closing message and return whether
// an occurrence was accepted. `verify` asks before every replacement; a
// Cancel there returns at once without a message.
bool FindInDocuments(const SearchOptions &options, bool allDocuments);
bool ReplaceInDocuments(const SearchOptions &options, bool allDocuments, bool verify);
