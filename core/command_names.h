#pragma once

// The names under which features register their commands and shared dialogs
// (core/commands.h). The menus and the bars run them by these names; an
// item whose command is not registered is shown disabled.
//
//   RegisterCommands({{cmd::FindForm, &ShowFindForm}});
//
// A command that reads the dialog mode or the browser-path request expects
// its caller to have set them (noted below). Commands marked "(text)" take
// one text argument: register them with a CommandWithText and run them with
// RunNamedCommand(name, argument).
#include <QString>

namespace cmd {

// Shared dialogs of the documents.
inline constexpr QLatin1String FileDialog("FileDialog");     // reads the dialog mode
inline constexpr QLatin1String ChangeDialog("ChangeDialog"); // "MoveFile", "RenameFile", "SetBrowser"
inline constexpr QLatin1String History("History");           // "File" or "Browser"

// Printing and the document tools.
inline constexpr QLatin1String PrintCurrentFile("PrintCurrentFile");
inline constexpr QLatin1String PrintProject("PrintProject");
inline constexpr QLatin1String FindForm("FindForm"); // dialog mode "Find" or "Replace"
inline constexpr QLatin1String BookMark("BookMark");
inline constexpr QLatin1String MergeForm("MergeForm");
inline constexpr QLatin1String StripTags("StripTags");
inline constexpr QLatin1String CheckHtml("CheckHtml");
inline constexpr QLatin1String CheckLinks("CheckLinks");

// Projects (the project bar's own steps).
inline constexpr QLatin1String NewProject("NewProject");
inline constexpr QLatin1String RemoveProjectFile("RemoveProjectFile");
inline constexpr QLatin1String RenameProjectFile("RenameProjectFile");

// Browsers, help and programs.
inline constexpr QLatin1String ViewInBrowser("ViewInBrowser"); // reads program().browserRequest
inline constexpr QLatin1String ShowHelpPage("ShowHelpPage"); // (text) a page of the program directory or a web address
inline constexpr QLatin1String RunProgram("RunProgram");     // (text) the program path
inline constexpr QLatin1String RunUserTool("RunUserTool");   // (text) the tool number, "2" to "11"

// The tag builders.
inline constexpr QLatin1String ListForm("ListForm");
inline constexpr QLatin1String CustomTable("CustomTable");
inline constexpr QLatin1String TableTemplate("TableTemplate");
inline constexpr QLatin1String HorizontalRule("HorizontalRule");
inline constexpr QLatin1String ImageForm("ImageForm");         // mode "Image", the image flag Click or ThumbNail
inline constexpr QLatin1String HyperLinkForm("HyperLinkForm"); // "WWW", "ExAnchor", "InAnchor", "HyperName", "MailTo"
inline constexpr QLatin1String
    FormBuilder("FormBuilder");                    // "", "FormTag", "Checkbox", "Radio", "Field", "Area", "Selection"
inline constexpr QLatin1String BodyTag("BodyTag"); // mode "Image"
inline constexpr QLatin1String HeadTag("HeadTag");
inline constexpr QLatin1String FontForm("FontForm");
inline constexpr QLatin1String BulletForm("BulletForm");         // reads program().listKind / bulletPicture
inline constexpr QLatin1String ShowDialogHelp("ShowDialogHelp"); // the Help button of the builder dialogs

// Customisation.
inline constexpr QLatin1String MacroForm("MacroForm"); // mode "URLList" makes it the URL manager
inline constexpr QLatin1String PlayMacro("PlayMacro"); // (text) the macro name, "" for a button without one
inline constexpr QLatin1String UserTools("UserTools");
inline constexpr QLatin1String CustomTags("CustomTags");
inline constexpr QLatin1String HeaderFooter("HeaderFooter");
inline constexpr QLatin1String GeneralOptions("GeneralOptions");

// The main window.
inline constexpr QLatin1String LoadUserToolItems("LoadUserToolItems"); // the Tools menu reads the user tools again

} // namespace cmd
