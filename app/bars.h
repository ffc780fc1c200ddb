#pragma once

#include <QString>

class MainWindow;

// The five bars of the main window: the button bar, the tool bar and the
// project bar along the top, the macro bar and the status bar along the
// bottom. Building them publishes their controls in program().frame.
void BuildBars(MainWindow *mainForm);

// The button bar's buttons, in their order on the bar ("Buttons(0)" ...).
enum class BarButton { New, Open, Save, SaveAs, Print, Copy, Cut, Paste, Undo, Browser, Exit, Count };
// The tool bar's buttons, in their order on the bar ("ToolButton(0)" ...).
enum class ToolButton {
    Bold,
    Italic,
    Underline,
    OrderedList,
    UnorderedList,
    Rule,
    Image,
    ImageLink,
    Link,
    ExternalAnchor,
    InternalAnchor,
    Anchor,
    AlignLeft,
    AlignCentre,
    AlignRight,
    CustomTable,
    Bullets,
    TableTemplate,
    ThumbNail,
    FormWizard,
    ConvertText,
    Count
};
// The tool bar's tag lists, by the number in their names ("ToolCombo(2)").
enum class TagList { Tags = 0, SpecialCharacters = 2, SingleTags = 5 };

// What a click on each control does.
void PressBarButton(BarButton button);
void PressToolButton(ToolButton button);
void ShowTagCategory(int category); // the tag category scroll bar
void InsertFromTagList(TagList list, const QString &entry);
void InsertFromUrlList(const QString &url);
void ToggleMacroBar();
void PressMacroButton(int index); // 0 to 14 play their macros, 15 opens the macro dialog
void PlayFromMacroList(const QString &macro);
