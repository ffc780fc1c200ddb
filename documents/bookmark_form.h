#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// `BookMark`: Edit > Bookmark..., the bookmarks of the current document.
class BookMarkForm : public QWidget {
    Q_OBJECT

public:
    explicit BookMarkForm(QWidget *parent = nullptr);
    ~BookMarkForm() override;

    // Reads the bookmarks of the current document; false (with the message
    // shown) when that fails.
    bool load();
    // Puts the keyboard on the name box.
    void focusName();

    void add();
    void goTo();
    void remove();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void nameChanged();
    void entryClicked();
    // Selects the comment of the chosen entry; false when it is not there.
    bool selectChosen();

    QLabel *m_nameLabel;
    QLineEdit *m_name;
    QListWidget *m_bookmarks;
    QPushButton *m_command[5];
};

void ShowBookMarkForm();
