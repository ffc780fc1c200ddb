#pragma once

#include "builders/builder_dialog.h"

#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// The program options kept from one run to the next (section Options): what
// the General Options dialog offers, and what its Close stores and applies.

// The entries of the three lists: auto-save minutes, font sizes, and the
// font choice ("Default Font" first, then the screen's fonts as given).
QStringList AutoSavePeriods();
QStringList FontSizes();
QStringList FontChoices(const QStringList &screenFonts);

// The entry each list shows for the shared options: 10 minutes and 8 points
// when none is set, "Default Font" for no font or "MS Sans Serif".
QString PeriodChoice(int minutes);
QString FontSizeChoice(int points);
QString FontChoice(const QString &fontName);
// The font name the choice stores: "Default Font" is kept as "MS Sans Serif".
QString StoredFontName(const QString &choice);

// The options of the save and view pages, as Close finds them.
struct GeneralChoices {
    bool backup = false;
    bool autoSave = false;
    bool autoBrowser = false;
    QString autoTime; // minutes, as the list shows them
    QString fontSize; // points
    QString font;     // the font choice
    bool buttonBar = true;
    bool toolBar = true;
    bool statusBar = true;
    bool highlight = true; // markup coloured, tags matched
    bool lineNumbers = true;
    bool liftLimits = false; // the original platform's limits lifted
    bool spelling = false;   // misspelt words marked
    QString dictionary;      // its language ("en_US")
};

// The languages the spelling offers: the installed dictionaries, and the
// one chosen when it is not installed (any more).
QStringList DictionaryChoices(const QStringList &installed, const QString &chosen);

// The choices matching the shared options and the bars as they are now.
GeneralChoices CurrentGeneralChoices();
// Writes every option to the settings file, updates the shared options,
// gives the font and the view of the text (colours, line numbers, spelling) to each
// open document and shows or hides the bars with their View items. False
// when the settings file did not take every value (the choices still hold
// until the program ends).
bool ApplyGeneralChoices(const GeneralChoices &choices);

// A new password typed in the field (trailing blanks do not count): after
// "Please confirm change of password." it is stored as a digest. True when
// it was stored.
bool ConfirmNewPassword(const QString &field);
// Removes the start-up password; a RunError when tagsm.ini cannot be
// written.
void DeleteStartupPassword();

// The start-up file field: three characters or fewer ("c:\") change nothing;
// a file that exists is confirmed and stored in lower case (as typed with
// the limits lifted); a missing file
// is refused (the caller shows MissingStartupFileMessage).
struct StartupFileCheck {
    enum Kind { Unchanged, Exists, Missing } kind = Unchanged;
    QString path; // trailing blanks removed; lower case for an existing file
};
StartupFileCheck CheckStartupFile(const QString &field);
// Asks to confirm the path of an existing file and stores it on Yes.
bool ConfirmStartupFile(const QString &path);
QString MissingStartupFileMessage(const QString &path);

// `General`: "General Options", four pages chosen by the captions on its left.
class GeneralOptionsDialog : public BuilderDialog {
    Q_OBJECT

public:
    explicit GeneralOptionsDialog(QWidget *parent = nullptr);

    void showPage(int page);
    int currentPage() const;
    // "Close": stores and applies everything; a missing start-up file keeps
    // the dialog open on its page.
    void pressClose();
    void pressDeletePassword();

    QLabel *pageCaption(int i) const { return m_captions.at(i); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One builder per part of the frame, in the order they stand.
    QFrame *buildCaptions();
    void addSavePage();
    void addViewPage();
    void addPasswordPage();
    void addStartupPage();
    QFrame *buildNotePanel();
    void showOpenedChoices();
    GeneralChoices readChoices() const;

    QList<QLabel *> m_captions;
    QLabel *m_icon;
    QLabel *m_note;
    QStackedWidget *m_pages;
    QList<QCheckBox *> m_save; // Check1(0..2)
    QList<QCheckBox *> m_view; // Check3(0..6)
    QComboBox *m_period;       // List1(0)
    QComboBox *m_fontSize;     // List1(1)
    QComboBox *m_font;         // List1(2)
    QComboBox *m_dictionary;   // List1(3)
    QLineEdit *m_password;     // Text1(0)
    QLineEdit *m_startup;      // Text1(1)
    QPushButton *m_delete;     // Command2
    GeneralChoices m_opened;   // what a list without a selection keeps
};

void ShowGeneralOptions();
