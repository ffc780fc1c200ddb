#include "core/program.h"

#include <QAction>

namespace {
Program &instance()
{
    static Program p;
    return p;
}
} // namespace

Program &program()
{
    return instance();
}

void resetProgram()
{
    instance() = Program();
}

QAction *MenuItem(const QString &array, int index)
{
    const QList<QPointer<QAction>> items = program().frame.menuItems.value(array);
    return index >= 0 && index < items.size() ? items.at(index).data() : nullptr;
}
