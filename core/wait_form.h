#pragma once

#include <QWidget>

// `WaitForm`: "Please Wait...", centred and above all normal windows while a
// long command runs. The command shows it before it starts and unloads it
// when it ends; a WaitWindow guard does both.
class WaitForm : public QWidget {
    Q_OBJECT

public:
    explicit WaitForm(QWidget *parent = nullptr);
    ~WaitForm() override;
};

class WaitWindow {
public:
    WaitWindow();
    ~WaitWindow();
    WaitWindow(const WaitWindow &) = delete;
    WaitWindow &operator=(const WaitWindow &) = delete;

private:
    WaitForm *m_form;
};
