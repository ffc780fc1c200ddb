#pragma once

#include <QStringList>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The lines a merge offers from another file: every line that is not empty,
// in file order. A file that holds NUL bytes is not text and offers nothing;
// a file that cannot be read offers nothing either. A file larger than a page
// may be throws platform::fs::FileTooBig after reading no more than that.
QStringList MergeLines(const QString &path);

// `MergeForm`: Tools > Merge Files..., the lines of another file to copy into
// the current document at its caret. It stays above all other windows.
class MergeForm : public QWidget {
    Q_OBJECT

public:
    explicit MergeForm(QWidget *parent = nullptr);
    ~MergeForm() override;

    // The buttons by index: Browse, Insert Line, Insert All, Remove Line,
    // Close.
    void press(int index);
    // Puts the keyboard on the path box.
    void focusPath();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void pathChanged();
    void lineClicked();
    void selectionChanged();
    void clearChoice();
    void insertLine();
    void insertAll();
    void removeLine();
    void resetPath();

    QGroupBox *m_frame;
    QLabel *m_label[3];
    QLineEdit *m_path;
    QListWidget *m_lines;
    QPushButton *m_button[5];
};

void ShowMergeForm();
