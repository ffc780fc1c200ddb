/*
 * Shows a borderless "Please Wait..." window for as long as a WaitWindow object lives. The
 * constructor creates and shows the form and the destructor deletes it, so the window also goes
 * when an exception ends the command.
 */
#include "core/wait_form.h"

#include "platform/forms.h"
#include "platform/screen.h"

#include <QHBoxLayout>
#include <QLabel>

WaitForm::WaitForm(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("WaitForm"));
    setAccessibleName(QStringLiteral("Please Wait..."));
    auto *label = new QLabel(QStringLiteral("Please Wait..."), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setAlignment(Qt::AlignCenter);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->addWidget(label);
    setStyleSheet(QStringLiteral("WaitForm { border: 2px outset palette(dark); }"));
    // The size must be settled before the window is centred.
    adjustSize();
    platform::Forms::load(this);
    platform::screen::centre(this);
    platform::screen::makeTopmost(this);
}

WaitForm::~WaitForm()
{
    platform::Forms::forget(this);
}

WaitWindow::WaitWindow() : m_form(new WaitForm)
{
    m_form->show();
    // Gives the window a chance to paint before the command starts its work.
    platform::screen::doEvents();
}

WaitWindow::~WaitWindow()
{
    platform::Forms::forget(m_form);
    delete m_form;
}
