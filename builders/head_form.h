#pragma once

#include "builders/builder_dialog.h"
#include "builders/head_tag.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// `HeadForm`: the head tag dialog (Format > Head Tag...). However it closes,
// the URL in its box goes to the URL list.
class HeadForm : public BuilderDialog {
    Q_OBJECT

public:
    explicit HeadForm(QWidget *parent = nullptr);

    HeadFields fields() const;

    // The controls' handlers (tests drive them too).
    void setSearchIndex(bool on);
    void pressOk();

    void done(int result) override;

private:
    QLineEdit *m_title;
    QCheckBox *m_searchIndex;
    QLineEdit *m_prompt;
    QComboBox *m_url;
    bool m_recorded = false;
};

// Format > Head Tag...: shows the head tag dialog.
void ShowHeadForm();
