#pragma once

#include "builders/builder_dialog.h"

#include <QList>
#include <QString>
#include <QStringList>

class QLayout;
class QLineEdit;

// The new-document template default.fle: a fixed skeleton with ten user lines
// (HeadFoot/HF0 ... HF9): four in the head, the body tag's attributes, two at
// the top of the body and three at its end.
constexpr int HeaderFooterLineCount = 10;
constexpr int BodyFormattingLine = 4;

// The template text for the ten user lines (lines ended by CR LF); with all
// of them empty it is the eight-line default.
QString ComposeTemplate(const QStringList &lines);
// The stored user lines, "" for a missing key.
QStringList ReadHeaderFooterLines();
// Stores the lines (trailing spaces removed), then replaces default.fle with
// the template they make. The settings stay written when the file cannot be
// written (which throws; the old file stays whole).
void SaveHeaderFooter(const QStringList &lines);
// Each user line's character limit.
int HeaderFooterLimit(int line);

// `HeadFoot`: "Header and Footer".
class HeaderFooterDialog : public BuilderDialog {
    Q_OBJECT

public:
    explicit HeaderFooterDialog(QWidget *parent = nullptr);

    QLineEdit *lineText(int i) const { return m_lines.at(i); }
    void pressOk();

private:
    QLayout *makeButtons();

    QList<QLineEdit *> m_lines;
};

void ShowHeaderFooter();
