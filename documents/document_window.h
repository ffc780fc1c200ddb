#pragma once

#include "platform/file_system.h"

#include <QColor>
#include <QFont>
#include <QMdiSubWindow>

#include <optional>

class HtmlHighlighter;
class LineNumberMargin;
class SpellingMarks;
class TextBox;

// `DocumentWindow`: the window of one open document, a child of the main window's
// document area. Its title is the document's identity (a full path, a bare
// project file name or "Untitled"). One window at a time is on top: the
// current document. Each carries the changed mark of its text.
// The font of every document's text: the desktop's fixed-pitch font, in the
// options' size when one is set and in the options' font when one is set
// ("MS Sans Serif", the stored default, only when the desktop has it).
QFont DocumentFont();

class DocumentWindow : public QMdiSubWindow {
    Q_OBJECT

public:
    explicit DocumentWindow(QWidget *parent = nullptr);
    ~DocumentWindow() override;

    TextBox *textBox() const { return m_textBox; }

    bool isChanged() const { return m_changed; }
    void setChanged(bool changed) { m_changed = changed; }
    // The current-document mark; ClearOnTop takes it from every window.
    bool isOnTop() const { return m_onTop; }
    void setOnTop(bool onTop) { m_onTop = onTop; }
    // Sets the loading flag: the next text change does not count as an edit.
    void setLoading() { m_loading = true; }
    // Gives the window its title and the file's bytes as an unchanged text;
    // `readFrom` names the file they were read from, when they were.
    void setDocument(const QString &title, const QByteArray &bytes, const QString &readFrom = QString());

    // The file the page was last read from or written to, and what it held
    // then: a save over that file asks first when another program has
    // changed it since (WritePage), and so does the window's activation.
    void setDiskState(const QString &path, const QByteArray &bytes);
    const QString &diskPath() const { return m_diskPath; }
    const platform::fs::FileStamp &diskStamp() const { return m_diskStamp; }
    // Looks at the page's file: when another program changed it, asks
    // Reload / Keep mine; when it has gone, says so once.
    void checkFileOnDisk();

    // Window events.
    void activated();   // became the active document window
    void deactivated(); // another document window became active

    void FitTextToWindow();
    void ShowFileInfo();
    void SelectInProjectList();

    // The view options: markup colours with the matching of tags, and the
    // line numbers. They change how the text looks, never the text.
    void setHighlighting(bool on);
    bool isHighlighting() const;
    void setLineNumbers(bool on);
    LineNumberMargin *lineNumbers() const { return m_lineNumbers; }
    // The marks of misspelt words, with the program's dictionary (none when
    // it cannot be opened).
    void setSpelling(bool on);
    SpellingMarks *spelling() const { return m_spelling; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onTextChange();
    void applyColours();
    void showMatchingTag();
    void onBurstFinished();
    bool closeRequest(); // true: the window may close
    void unload();

    TextBox *m_textBox;
    HtmlHighlighter *m_highlighter;
    LineNumberMargin *m_lineNumbers;
    SpellingMarks *m_spelling;
    QColor m_matchBackground;
    bool m_matchPending = false; // the caret moved while a burst ran
    void reloadFromDisk();

    bool m_loading = false;
    bool m_onTop = false;
    bool m_changed = false;
    bool m_unloaded = false;
    QString m_diskPath;
    platform::fs::FileStamp m_diskStamp;
    // The file as the user last saw it answered (Keep mine, or reported gone):
    // not asked about again until it changes once more.
    std::optional<platform::fs::FileStamp> m_answered;
    bool m_checkingDisk = false;
};
