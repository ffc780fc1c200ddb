/*
 * Supplies Qt with the program's own accessible interfaces for combo boxes and value labels. Once
 * installed, the factory is asked for an object's interface, chooses by the object's type and
 * returns null for the rest. The interfaces read their widget at the moment of the question and
 * keep no copy of its text or state. Installing has to come before Qt makes an interface for a
 * widget, since Qt caches the one it made.
 */
#include "platform/accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace platform {
namespace {

class ComboBoxInterface : public QAccessibleWidget {
public:
    explicit ComboBoxInterface(QComboBox *combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return entry();
        const QString own = QAccessibleWidget::text(t);
        // A combo box nobody named is known by its entry, as Qt names it.
        if (t == QAccessible::Name && own.isEmpty())
            return entry();
        return own;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = combo()->view()->isVisible();
        s.editable = combo()->isEditable();
        return s;
    }

    // The list that drops down, and the text part of an editable box, as
    // Qt's own interface has them.
    int childCount() const override { return combo()->isEditable() ? 2 : 1; }
    QAccessibleInterface *child(int index) const override
    {
        // These indexes must agree with childCount() and indexOfChild(): 0 is the list, 1 the line
        // edit, which exists only while the box is editable.
        if (index == 0)
            return QAccessible::queryAccessibleInterface(combo()->view());
        if (index == 1 && combo()->isEditable())
            return QAccessible::queryAccessibleInterface(combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        if (child->object() == combo()->view())
            return 0;
        if (combo()->isEditable() && child->object() == combo()->lineEdit())
            return 1;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // x and y are screen coordinates, so they are mapped into the line edit before the test. A
        // point elsewhere gives null, which means no child is there.
        QLineEdit *edit = combo()->isEditable() ? combo()->lineEdit() : nullptr;
        if (edit && edit->rect().contains(edit->mapFromGlobal(QPoint(x, y))))
            return child(1);
        return nullptr;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString &action) override
    {
        // Both actions toggle the list: it closes when shown and opens when hidden. Other action
        // names are ignored.
        if (action != showMenuAction() && action != pressAction())
            return;
        if (combo()->view()->isVisible())
            combo()->hidePopup();
        else
            combo()->showPopup();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QComboBox *combo() const { return static_cast<QComboBox *>(object()); }
    // In an editable box this is the text as typed, which need not match an item of the list.
    QString entry() const { return combo()->isEditable() ? combo()->lineEdit()->text() : combo()->currentText(); }
};

class ValueLabelInterface : public QAccessibleWidget {
public:
    explicit ValueLabelInterface(QLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        const QString own = QAccessibleWidget::text(t);
        // The value is the label's text; a description of the label's own wins over it. A label
        // captioned "Red" that shows 255 has the value 255, and the description 255 if none was
        // set.
        if (t == QAccessible::Value || (t == QAccessible::Description && own.isEmpty()))
            return shown();
        return own;
    }

private:
    QString shown() const { return static_cast<const QLabel *>(object())->text(); }
};

QAccessibleInterface *programInterfaces(const QString &, QObject *object)
{
    if (auto *combo = qobject_cast<QComboBox *>(object))
        return new ComboBoxInterface(combo);
    // Known only once it is whole: the text comes after the constructor.
    if (auto *label = dynamic_cast<ValueLabel *>(object))
        return new ValueLabelInterface(label);
    // Null lets Qt go on to its other factories.
    return nullptr;
}

} // namespace

ValueLabel::ValueLabel(const QString &caption, QWidget *parent) : QLabel(parent)
{
    setAccessibleName(caption);
}

void installAccessibleInterfaces()
{
    // The static's initializer runs once, so repeated calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(programInterfaces);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace platform
