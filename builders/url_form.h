#pragma once

#include "builders/builder_dialog.h"
#include "builders/hyperlinks.h"

class QComboBox;
class QGroupBox;
class QLineEdit;

// `URLForm`: the hyperlink builder in its five kinds (the dialog mode its
// opener set chooses one). The text selected where the link goes is offered
// as the link text, and the element replaces it. The URL typed or chosen is
// recorded in the URL list however the dialog closes.
class URLForm : public BuilderDialog {
    Q_OBJECT

public:
    explicit URLForm(LinkKind kind, const BuilderTarget &target = {}, QWidget *parent = nullptr);

    LinkKind kind() const { return m_kind; }
    LinkFields fields() const;

    // The buttons' handlers (tests drive them too).
    void pressOk();

protected:
    void closing() override;

private:
    LinkKind m_kind;
    QGroupBox *m_urlFrame;
    QGroupBox *m_nameFrame;
    QGroupBox *m_textFrame;
    QComboBox *m_url;
    QLineEdit *m_name;
    QLineEdit *m_text;
};

// The Insert menu's and tool bar's hyperlink items: the kind from the
// dialog mode, into the current document.
void ShowUrlForm();
// The same for another dialog's editor (the table template's cell editor).
URLForm *ShowUrlForm(LinkKind kind, const BuilderTarget &target);
