#pragma once

#include "builders/builder_dialog.h"
#include "custom/user_tools.h"

#include <array>

class QLineEdit;

// `UserToolForm`: Tools > User Tools > User Tools Setup... One row per slot,
// 2 at the top, each a caption field `ToolCaption(n)` and a path field
// `ToolPath(n)`.
class UserToolForm : public BuilderDialog {
    Q_OBJECT

public:
    explicit UserToolForm(QWidget *parent = nullptr);

    UserTools tools() const;

    // The buttons' handlers (tests drive them too).
    void pressOk();

private:
    std::array<QLineEdit *, 10> m_captions;
    std::array<QLineEdit *, 10> m_paths;
};

void ShowUserToolForm();
