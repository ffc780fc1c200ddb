/*
 * Holds the one Program object that the windows share and answers questions about it. The word
 * functions turn stored text into option values, and an unrecognised word falls back to a default
 * rather than failing.
 */
#include "core/program.h"

#include "core/messages.h"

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
    // Assigns into the same object, so references from program() stay valid and read the fresh
    // values.
    instance() = Program();
}

QAction *MenuItem(const QString &array, int index)
{
    const QList<QPointer<QAction>> items = program().frame.menuItems.value(array);
    // An unknown array name gives an empty list, so it ends in null like an index out of range.
    return index >= 0 && index < items.size() ? items.at(index).data() : nullptr;
}

ImageFlag ImageFlagFromWord(const QString &word)
{
    if (word == QLatin1String("Click"))
        return ImageFlag::Click;
    if (word == QLatin1String("ThumbNail"))
        return ImageFlag::ThumbNail;
    return ImageFlag::None;
}

Limits LimitsFromWord(const QString &word)
{
    return word == QLatin1String("Lifted") ? Limits::Lifted : Limits::Original;
}

QString LimitsWord(Limits limits)
{
    return limits == Limits::Lifted ? QStringLiteral("Lifted") : QStringLiteral("Original");
}

SpellingChoice SpellingFromWords(const QString &onWord, const QString &language)
{
    return {onWord == QLatin1String("Yes"), language.isEmpty() ? QStringLiteral("en_US") : language};
}

const SpellingChoice &SpellingOption()
{
    return program().options.spelling;
}

bool LimitsLifted()
{
    return program().options.limits == Limits::Lifted;
}

int DocumentLimit()
{
    return LimitsLifted() ? LiftedDocumentLength : MaxDocumentLength;
}
