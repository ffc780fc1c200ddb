#include "documents/file_dialog.h"

#include "core/command_names.h"
#include "core/commands.h"
#include "core/messages.h"
#include "core/program.h"
#include "core/settings.h"
#include "documents/document_commands.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "documents/tool_window.h"
#include "platform/dos_path.h"
#include "platform/file_system.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/screen.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::RunError;

namespace {

const filedialog::FileType kHtml{QStringLiteral("HTML Files (*.htm)"), QStringLiteral("*.htm")};
const filedialog::FileType kText{QStringLiteral("Text Files (*.txt)"), QStringLiteral("*.txt")};
const filedialog::FileType kAll{QStringLiteral("All Files (*.*)"), QStringLiteral("*.*")};
const filedialog::FileType kProject{QStringLiteral("Project Files"), QStringLiteral("*.tsp")};
const filedialog::FileType kImage{QStringLiteral("GIF Files (*.gif)"), QStringLiteral("*.gif;*.jpg")};
// With the limits lifted: both spellings of a page, and the picture types of
// today's browsers.
const filedialog::FileType kHtmlLifted{QStringLiteral("HTML Files (*.htm;*.html)"), QStringLiteral("*.htm;*.html")};
const filedialog::FileType kImageLifted{QStringLiteral("Image Files (*.gif;*.jpg;*.jpeg;*.png;*.svg;*.webp)"),
                                        QStringLiteral("*.gif;*.jpg;*.jpeg;*.png;*.svg;*.webp")};
const filedialog::FileType kProgram{QStringLiteral("EXE Files (*.EXE)"), QStringLiteral("*.EXE")};

Answer ask(const QString &text)
{
    return platform::messageBox(text, Buttons::YesNo, Icon::Question, MessageTitle);
}

QString replaceQuestion(const QString &path)
{
    return QStringLiteral("The file (") + path + QStringLiteral(") already exists.\n\nReplace existing file.");
}

bool isWildcard(const QString &name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

QWidget *mainWindow()
{
    return program().frame.mainForm;
}

void closeNewWindow(DocumentWindow *doc)
{
    if (!doc)
        return;
    doc->setWindowTitle(QString());
    doc->setChanged(false);
    IgnoreErrors([doc] { doc->close(); });
}

// The menus and bars set the mode before they run the command.
void showDialog()
{
    BrowseForFile({CurrentDialogMode(), {}, {}, {}});
}

} // namespace

void BrowseForFile(FileRequest request)
{
    auto *dialog = new FileDialog(std::move(request), mainWindow());
    dialog->show();
    dialog->activateWindow();
}

FileDialog *VisibleFileDialog()
{
    for (QWidget *w : platform::Forms::loaded()) {
        if (auto *d = qobject_cast<FileDialog *>(w); d && d->isVisible())
            return d;
    }
    return nullptr;
}

namespace filedialog {

Setup SetupFor(DialogMode mode, bool convert, const QString &documentTitle, const QString &projectFileName)
{
    Setup s;
    const bool lifted = LimitsLifted();
    const QList<FileType> three = {lifted ? kHtmlLifted : kHtml, kText, kAll};
    s.types = three;
    if (mode == DialogMode::OpenFile && convert) {
        s.title = QStringLiteral("Convert Text File");
        s.types = {kText};
        s.hideMakeDirectory = s.hideHelp = s.disableTypes = true;
    } else if (mode == DialogMode::OpenFile) {
        s.title = QStringLiteral("Open File");
        s.hideMakeDirectory = true;
    } else if (mode == DialogMode::OpenProject) {
        s.title = QStringLiteral("Open Project");
        s.types = {kProject};
        s.hideMakeDirectory = s.disableTypes = true;
    } else if (mode == DialogMode::SaveFileAs) {
        s.title = QStringLiteral("Save File As");
        QString name = platform::dosFileName(documentTitle);
        if (!name.contains(QLatin1Char('.')))
            name += QStringLiteral(".htm");
        s.nameText = name;
        s.selectName = true;
        s.disableFiles = true;
    } else if (mode == DialogMode::SaveProjectAs) {
        s.title = QStringLiteral("Save Project As");
        s.types = {kProject};
        QString name = projectFileName;
        if (!name.endsWith(QLatin1String(".tsp"), Qt::CaseInsensitive))
            name += QStringLiteral(".tsp");
        s.nameText = name;
        s.selectName = true;
        s.disableTypes = s.disableFiles = true;
    } else if (mode == DialogMode::AddProjectFile) {
        s.title = QStringLiteral("Add File");
        s.hideMakeDirectory = s.hideHelp = s.disableTypes = true;
    } else if (mode == DialogMode::MoveFile) {
        s.title = QStringLiteral("Browse");
        s.hideHelp = s.disableTypes = s.disableFiles = s.disableName = true;
    } else if (mode == DialogMode::Image) {
        s.title = QStringLiteral("Browse");
        s.hideMakeDirectory = s.hideHelp = true;
        if (lifted) {
            s.types = {kImageLifted, kAll};
        } else {
            s.types = {kImage};
            s.nameText = QStringLiteral("*.gif");
            s.disableTypes = true;
        }
    } else if (mode == DialogMode::SetBrowser) {
        s.title = QStringLiteral("Browse");
        s.types = {kProgram};
        s.nameText = QStringLiteral("*.exe");
        s.hideMakeDirectory = s.hideHelp = s.disableTypes = true;
    } else if (mode == DialogMode::MergeFiles) {
        s.title = QStringLiteral("Browse");
        s.hideMakeDirectory = s.hideHelp = true;
        s.topmost = true;
    } else {
        s.title = QStringLiteral("Form1");
    }
    return s;
}

bool TakesListedFile(DialogMode mode)
{
    return mode == DialogMode::OpenFile || mode == DialogMode::OpenProject || mode == DialogMode::SetBrowser ||
           mode == DialogMode::MergeFiles || mode == DialogMode::Image;
}

bool LooksLikeFileName(const QString &name)
{
    for (qsizetype i = 1; i + 1 < name.size(); ++i) {
        if (name.at(i) == QLatin1Char('.'))
            return true;
    }
    return false;
}

bool FitsNameRule(const QString &name)
{
    if (name.size() > 12 || !LooksLikeFileName(name))
        return false;
    return name.indexOf(QLatin1Char('.')) <= 8;
}

QString NameRefusal(const QString &name)
{
    return QStringLiteral("The file name (") + name + QStringLiteral(") cant be used.\n\nPlease try again.");
}

QStringList ListFiles(const QString &directory, const QString &patterns)
{
    // The programs a browser can be: on this host they rarely end in .exe.
    if (patterns == kProgram.pattern)
        return platform::fs::programs(directory);
    const QStringList parts = patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (parts.size() <= 1)
        return platform::fs::files(directory, patterns);
    QStringList names;
    for (const QString &p : parts)
        names += platform::fs::files(directory, p);
    names.removeDuplicates();
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    return names;
}

qint64 OpenLimit()
{
    return LimitsLifted() ? DocumentLimit() : MaxOpenBytes;
}

QString ConvertedText(const QString &text, platform::TextEncoding encoding, const QString &lineBreak)
{
    const QString head = QStringList{QStringLiteral("<HTML>"), QStringLiteral("<HEAD>"), QStringLiteral("</HEAD>"),
                                     QStringLiteral("<BODY>"), QString()}
                             .join(lineBreak);
    const QString tail = lineBreak + QStringLiteral("</BODY>") + lineBreak + QStringLiteral("</HTML>");
    // A byte-order mark stays at the very start.
    const QChar mark(0xFEFF);
    const bool marked = text.startsWith(mark);
    QString converted = (marked ? QString(mark) : QString()) + head + text.mid(marked ? 1 : 0) + tail;
    // Measured as the page will be saved, with the line break a save adds.
    if (platform::encodedLength(converted, encoding) + platform::encodedLength(lineBreak, encoding) > TextBox::limit())
        return QString();
    return converted;
}

} // namespace filedialog

void ShowMenuBarHelp()
{
    RunCommand([] { RunNamedCommand(cmd::ShowHelpPage, QStringLiteral("menubar.htm")); });
}

FileDialog::FileDialog(FileRequest request, QWidget *parent)
    : QDialog(parent), m_request(std::move(request)), m_mode(m_request.mode), m_nameBox(new QLineEdit(this)),
      m_fileList(new QListWidget(this)), m_directoryList(new QListWidget(this)), m_pathLabel(new QLabel(this)),
      m_typeList(new QComboBox(this)), m_driveList(new QComboBox(this))
{
    setObjectName(QStringLiteral("FileDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A title and a close box, no minimize or maximize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Form1"));
    platform::Forms::load(this);
    buildControls();
    connectControls();
    setUpForMode();
}

void FileDialog::buildControls()
{
    auto named = [](QWidget *w, const QString &name, const QString &accessible) {
        w->setObjectName(name);
        w->setAccessibleName(accessible);
    };
    const char *const captions[] = {"File Names:", "Directories:", "List Files of Type:", "Drives:"};
    QList<QLabel *> labels;
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(QLatin1String(captions[i]), this);
        named(l, QStringLiteral("Label1(%1)").arg(i), QLatin1String(captions[i]));
        labels.append(l);
    }
    named(m_nameBox, QStringLiteral("Text1"), QStringLiteral("File Names:"));
    named(m_fileList, QStringLiteral("File1"), QStringLiteral("Files"));
    named(m_directoryList, QStringLiteral("Dir1"), QStringLiteral("Directories:"));
    // Read by the directory it shows.
    m_pathLabel->setObjectName(QStringLiteral("PathLabel"));
    m_pathLabel->setAccessibleDescription(QStringLiteral("Current directory"));
    named(m_typeList, QStringLiteral("Combo1"), QStringLiteral("List Files of Type:"));
    named(m_driveList, QStringLiteral("Drive1"), QStringLiteral("Drives:"));
    labels[0]->setBuddy(m_nameBox);
    labels[1]->setBuddy(m_directoryList);
    labels[2]->setBuddy(m_typeList);
    labels[3]->setBuddy(m_driveList);
    m_fileList->setUniformItemSizes(true);
    m_directoryList->setUniformItemSizes(true);
    m_pathLabel->setMinimumWidth(200);

    auto *buttonColumn = new QVBoxLayout;
    m_okButton = AddCommandButton(this, buttonColumn, 0, "OK");
    m_cancelButton = AddCommandButton(this, buttonColumn, 1, "Cancel");
    m_makeDirectoryButton = AddCommandButton(this, buttonColumn, 2, "Make Directory");
    m_helpButton = AddCommandButton(this, buttonColumn, 3, "Help");
    m_okButton->setDefault(true);
    buttonColumn->addStretch();

    auto *grid = new QGridLayout(this);
    grid->addWidget(labels[0], 0, 0);
    grid->addWidget(m_nameBox, 1, 0);
    grid->addWidget(m_fileList, 2, 0);
    grid->addWidget(labels[1], 0, 1);
    grid->addWidget(m_pathLabel, 1, 1);
    grid->addWidget(m_directoryList, 2, 1);
    grid->addWidget(labels[2], 3, 0);
    grid->addWidget(m_typeList, 4, 0);
    grid->addWidget(labels[3], 3, 1);
    grid->addWidget(m_driveList, 4, 1);
    grid->addLayout(buttonColumn, 0, 2, 5, 1);
    grid->setRowStretch(2, 1);
    resize(520, 360);
}

void FileDialog::connectControls()
{
    connect(m_okButton, &QPushButton::clicked, this, &FileDialog::ok);
    connect(m_cancelButton, &QPushButton::clicked, this, &FileDialog::cancel);
    connect(m_makeDirectoryButton, &QPushButton::clicked, this, &FileDialog::makeDirectory);
    connect(m_helpButton, &QPushButton::clicked, this, &FileDialog::help);
    connect(m_typeList, &QComboBox::activated, this, &FileDialog::chooseType);
    connect(m_driveList, &QComboBox::activated, this, &FileDialog::chooseDrive);
    connect(m_fileList, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { clickFile(item->text()); });
    connect(m_fileList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { doubleClickFile(item->text()); });
    connect(m_directoryList, &QListWidget::itemActivated, this, &FileDialog::enterDirectory);
    m_directoryList->installEventFilter(this);
    m_fileList->installEventFilter(this);
}

void FileDialog::setUpForMode()
{
    // The three types, the program directory, the mode's set-up, then the
    // last directory used.
    m_convert = convertRequested();
    m_document = CurrentDocument();
    const filedialog::Setup setup =
        filedialog::SetupFor(m_mode, m_convert, m_document ? m_document->windowTitle() : QString(), ProjectFileName());
    setWindowTitle(setup.title);
    m_types = setup.types;
    for (const filedialog::FileType &t : m_types)
        m_typeList->addItem(t.caption);
    for (QChar d : platform::DriveMap::instance().drives())
        m_driveList->addItem(QString(d) + QLatin1Char(':'));
    m_pattern = m_types.value(0).pattern;
    m_nameBox->setText(setup.nameText.isEmpty() ? m_pattern : setup.nameText);
    // A pattern in the box is there to be typed over: a name typed after
    // Ctrl+O replaces "*.htm" instead of being added to it.
    if (setup.selectName || m_nameBox->text() == m_pattern)
        m_nameBox->selectAll();
    m_makeDirectoryButton->setVisible(!setup.hideMakeDirectory);
    m_helpButton->setVisible(!setup.hideHelp);
    m_typeList->setEnabled(!setup.disableTypes);
    m_fileList->setEnabled(!setup.disableFiles);
    m_nameBox->setEnabled(!setup.disableName);
    RunCommand([this] { setDirectory(program().appDir); });
    IgnoreErrors([this] {
        const QString last = GetIni(ini::Paths, ini::LastDir);
        if (platform::isDrivePath(last) && platform::fs::directoryExists(last))
            setDirectory(last);
    });
    platform::screen::centre(this);
    if (setup.topmost)
        platform::screen::makeTopmost(this);
    DisableMainWindow();
}

FileDialog::~FileDialog()
{
    platform::Forms::forget(this);
}

DocumentWindow *FileDialog::document() const
{
    return m_document;
}

bool FileDialog::convertRequested() const
{
    return program().marks.convertText;
}

void FileDialog::setDirectory(const QString &directory)
{
    QString dir = directory;
    if (dir.size() == 2 && dir.at(1) == QLatin1Char(':'))
        dir += QLatin1Char('\\');
    while (dir.size() > 3 && dir.endsWith(QLatin1Char('\\')))
        dir.chop(1);
    dir = platform::normalDosPath(dir);
    // Both lists are read before anything moves, so a directory that cannot
    // be listed leaves the dialog where it was.
    const QStringList subdirectories = platform::fs::subdirectories(dir);
    const QStringList files = filedialog::ListFiles(dir, m_pattern);
    // A folder given in other letters (a stored Last Dir, a typed one) is
    // shown, and named onwards, as the drive holds it.
    m_directory = dir.size() == 3 ? dir.toLower() : platform::fs::nameOnDisk(dir);
    m_pathLabel->setText(m_directory);
    const int drive = m_driveList->findText(m_directory.left(2), Qt::MatchFixedString);
    if (drive >= 0)
        m_driveList->setCurrentIndex(drive);

    m_directoryList->clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    QString path = m_directory.left(3);
    const QStringList parts = m_directory.mid(3).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    auto *root = new QListWidgetItem(open, path, m_directoryList);
    root->setData(Qt::UserRole, path);
    int depth = 0;
    for (const QString &part : parts) {
        path = JoinPath(path, part);
        ++depth;
        auto *item = new QListWidgetItem(open, QString(depth * 2, QLatin1Char(' ')) + part, m_directoryList);
        item->setData(Qt::UserRole, path);
    }
    m_directoryList->setCurrentRow(m_directoryList->count() - 1);
    const QString indent((depth + 1) * 2, QLatin1Char(' '));
    for (const QString &sub : subdirectories) {
        auto *item = new QListWidgetItem(closed, indent + sub, m_directoryList);
        item->setData(Qt::UserRole, JoinPath(m_directory, sub));
    }
    m_fileList->clear();
    m_fileList->addItems(files);
}

void FileDialog::enterDirectory(QListWidgetItem *item)
{
    const QString target = item->data(Qt::UserRole).toString();
    RunCommand([this, &target] { setDirectory(target); });
}

void FileDialog::refreshFiles()
{
    const QStringList files = filedialog::ListFiles(m_directory, m_pattern);
    m_fileList->clear();
    m_fileList->addItems(files);
}

QStringList FileDialog::fileNames() const
{
    QStringList names;
    for (int i = 0; i < m_fileList->count(); ++i)
        names.append(m_fileList->item(i)->text());
    return names;
}

bool FileDialog::listed(const QString &name) const
{
    return !listedName(name).isEmpty();
}

QString FileDialog::listedName(const QString &name) const
{
    // The platform's names do not depend on letter case; the host's may. Of
    // entries that differ in case only, the one as typed, else the selected
    // one, else the first.
    QString first;
    for (int i = 0; i < m_fileList->count(); ++i) {
        const QString entry = m_fileList->item(i)->text();
        if (entry == name)
            return entry;
        if (first.isEmpty() && entry.compare(name, Qt::CaseInsensitive) == 0)
            first = entry;
    }
    if (const QListWidgetItem *selected = m_fileList->currentItem();
        selected && selected->text().compare(name, Qt::CaseInsensitive) == 0)
        return selected->text();
    return first;
}

void FileDialog::chooseDrive(int index)
{
    const QString drive = m_driveList->itemText(index);
    RunCommand([this, &drive] {
        try {
            setDirectory(drive + QLatin1Char('\\'));
        } catch (...) {
            // The list shows the drive that is really current.
            m_driveList->setCurrentIndex(m_driveList->findText(m_directory.left(2), Qt::MatchFixedString));
            throw;
        }
    });
}

void FileDialog::chooseType(int index)
{
    if (index < 0 || index >= m_types.size())
        return;
    m_pattern = m_types.at(index).pattern;
    m_typeList->setCurrentIndex(index);
    m_nameBox->setText(m_pattern);
    RunCommand([this] { refreshFiles(); });
}

void FileDialog::clickFile(const QString &name)
{
    m_nameBox->setText(name);
}

void FileDialog::doubleClickFile(const QString &name)
{
    m_nameBox->setText(name);
    RunCommand([this] {
        Outcome outcome = Outcome::StayOpen;
        if (m_mode == DialogMode::OpenFile)
            outcome = openChosenFile();
        else if (m_mode == DialogMode::OpenProject)
            outcome = openChosenProject();
        if (outcome == Outcome::Close)
            finish();
    });
}

void FileDialog::ok()
{
    RunCommand([this] {
        // A drive or folder typed with the name goes there first, as in any
        // file dialog of this host.
        if (LimitsLifted() && !enterTypedFolder())
            return;
        // A file the list shows is named as the directory holds it, however
        // it was typed: a browser finds "Banner.GIF" by its own letters.
        const QString found = listedName(m_nameBox->text());
        const QString typed = found.isEmpty() ? m_nameBox->text() : found;
        QString fullPath = JoinPath(m_directory, typed);
        // A file the list shows is taken whatever its name: hardly any name
        // of this host follows the 8.3 rule (firefox-esr, about-us.html).
        const bool listedFile = filedialog::TakesListedFile(m_mode) && !found.isEmpty();
        // The patterns of several types are longer than any 8.3 name.
        const bool pattern = LimitsLifted() && isWildcard(typed);
        // With the limits lifted every mode takes a name as the host does.
        const bool longName = LimitsLifted();
        const QString text = longName || !found.isEmpty() ? typed : typed.toLower();
        m_nameBox->setText(text);
        const bool fits = longName ? CheckLongName(text) == LongName::Fits : filedialog::FitsNameRule(text);
        if (!listedFile && !pattern && !fits) {
            Refuse(filedialog::NameRefusal(text));
            return;
        }
        // A name that passed with a folder in it (..\other.htm) is taken from
        // that folder, so the file is named by one path only.
        if (!longName) {
            if (!enterTypedFolder())
                return;
            if (m_nameBox->text() != text)
                fullPath = JoinPath(m_directory, m_nameBox->text());
        }
        if (okByMode(fullPath) == Outcome::Close)
            finish();
    });
    // An error report enables the main window; the dialog is still up.
    if (!m_finished && isVisible())
        DisableMainWindow();
}

bool FileDialog::enterTypedFolder()
{
    const QString typed = m_nameBox->text();
    if (!typed.contains(QLatin1Char('\\')) && typed.indexOf(QLatin1Char(':')) != 1)
        return true;
    const QString path = platform::resolveDosPath(m_directory, typed);
    if (!path.isEmpty() && (typed.endsWith(QLatin1Char('\\')) || platform::fs::directoryExists(path))) {
        if (!platform::fs::directoryExists(path)) {
            Refuse(filedialog::NameRefusal(typed));
            return false;
        }
        // A folder alone: the lists show it and the name box its pattern.
        setDirectory(path);
        m_nameBox->setText(m_pattern);
        m_nameBox->selectAll();
        return false;
    }
    const QString directory = platform::dosDirectory(path);
    if (path.isEmpty() || !platform::fs::directoryExists(directory)) {
        Refuse(filedialog::NameRefusal(typed));
        return false;
    }
    setDirectory(directory);
    m_nameBox->setText(platform::dosFileName(path));
    return true;
}

FileDialog::Outcome FileDialog::okByMode(const QString &fullPath)
{
    const QString name = m_nameBox->text();
    // A name with wildcards is a pattern in every mode: the list shows the
    // files it matches. Move File takes the directory alone.
    if (isWildcard(name) && m_mode != DialogMode::MoveFile) {
        m_pattern = name;
        refreshFiles();
        return Outcome::StayOpen;
    }
    if (m_mode == DialogMode::MergeFiles) {
        answer(fullPath);
        return Outcome::Close;
    }
    if (m_mode == DialogMode::SetBrowser) {
        answer(fullPath);
        return Outcome::Close;
    }
    if (m_mode == DialogMode::Image)
        return chooseImage();
    if (m_mode == DialogMode::AddProjectFile) {
        if (!AddProjectFile(m_directory, name))
            return Outcome::StayOpen;
        EnableMainWindow();
        return Outcome::Close;
    }
    if (m_mode == DialogMode::MoveFile) {
        const QString file = m_document ? platform::dosFileName(m_document->windowTitle()) : QString();
        answer(JoinPath(m_directory, file));
        return Outcome::Close;
    }
    if (m_mode == DialogMode::OpenFile) {
        // Another spelling of an open page's file is that page: a second
        // window on the same file would let one save undo the other.
        if (DocumentWindow *doc = DocumentForFile(fullPath)) {
            if (QMdiArea *mdi = program().frame.mdi)
                mdi->setActiveSubWindow(doc);
            doc->showNormal();
            doc->raise();
            return Outcome::Close;
        }
        if (listed(name))
            return openChosenFile();
        m_pattern = name;
        refreshFiles();
        return Outcome::StayOpen;
    }
    if (m_mode == DialogMode::OpenProject)
        return listed(name) ? openChosenProject() : Outcome::StayOpen;
    if (m_mode == DialogMode::SaveFileAs || m_mode == DialogMode::SaveProjectAs) {
        if (m_mode == DialogMode::SaveProjectAs) {
            bool clash = false;
            if (const QComboBox *list = program().frame.projectMembers) {
                // A project file named like a member would be written over it.
                if (list->findText(name, Qt::MatchFixedString) >= 0) {
                    Refuse(QStringLiteral("The file name (") + name +
                           QStringLiteral(") already exists in this project."));
                    return Outcome::StayOpen;
                }
                for (int i = 0; i < list->count() && !clash; ++i)
                    clash = FileExists(JoinPath(m_directory, list->itemText(i)));
            }
            if (clash && ask(QStringLiteral("The directory (") + m_directory +
                             QStringLiteral(") contains one or more files that already exist in the project (") + name +
                             QStringLiteral(").\n\nReplace existing files.")) == Answer::No)
                return Outcome::StayOpen;
        }
        if (!LimitsLifted() && HasInvalidNameChars(name)) {
            Refuse(filedialog::NameRefusal(name));
            return Outcome::StayOpen;
        }
        const QString path = JoinPath(m_directory, name);
        if (FileExists(path) && ask(replaceQuestion(path)) == Answer::No)
            return Outcome::StayOpen;
        return m_mode == DialogMode::SaveFileAs ? saveFileAs(path) : saveProjectAs();
    }
    return Outcome::StayOpen;
}

FileDialog::Outcome FileDialog::openChosenFile()
{
    const QString path = JoinPath(m_directory, m_nameBox->text());
    const QString refusal =
        QStringLiteral("The file (") + path + QStringLiteral(")\n is to large for and cant be opened by Tagsmith.");
    DocumentWindow *doc = CreateDocumentWindow();
    try {
        if (platform::fs::length(path) > filedialog::OpenLimit()) {
            Refuse(refusal);
            closeNewWindow(doc);
            return Outcome::Close;
        }
        OfferLeftCopy(path);
        const QByteArray bytes = platform::fs::readAll(path, filedialog::OpenLimit());
        doc->setDocument(path, bytes, path);
        EnableMainWindow();
        if (m_convert) {
            m_convert = false;
            program().marks.convertText = false;
            // The text's own line breaks stay; the frame's take their kind.
            TextBox *box = doc->textBox();
            const QString converted = filedialog::ConvertedText(platform::decodeText(bytes, box->encoding()),
                                                                box->encoding(), box->newLineBreakText());
            if (converted.isEmpty()) {
                closeNewWindow(doc);
                SetStatusMessage(QString());
                Refuse(QStringLiteral("Tagsmith cant covert this file."));
                return Outcome::Close;
            }
            doc->textBox()->setText(converted);
            doc->setChanged(true);
            // Saved under a new name, so the text file itself is never overwritten.
            doc->setWindowTitle(QStringLiteral("Untitled"));
        } else {
            AddToRecentFiles();
        }
    } catch (const std::exception &) {
        Refuse(refusal);
        closeNewWindow(doc);
        EnableMainWindow();
    }
    return Outcome::Close;
}

FileDialog::Outcome FileDialog::openChosenProject()
{
    const QString path = JoinPath(m_directory, m_nameBox->text());
    try {
        OpenProjectFile(path);
        AddToRecentProjects();
    } catch (const RunError &error) {
        EnableMainWindow();
        ShowProject({});
        ReportError(error);
        return Outcome::Close;
    }
    SetDialogMode(DialogMode::None);
    EnableMainWindow();
    return Outcome::Close;
}

FileDialog::Outcome FileDialog::saveFileAs(const QString &path)
{
    // Another spelling of an open document's file ("..\\a.htm", a link) is
    // that file too: writing it would leave two windows on one file, the
    // older one saving over this text.
    bool open = DocumentForFile(path) != nullptr;
    for (QWidget *w : platform::Forms::loaded())
        open = open || w->windowTitle().compare(path, Qt::CaseInsensitive) == 0;
    if (open) {
        Refuse(QStringLiteral("The file specification (") + path +
               QStringLiteral(") matches an open file.\n\nPlease try again."));
        return Outcome::StayOpen;
    }
    DocumentWindow *doc = m_document;
    if (!doc)
        return Outcome::Close;
    // The recent files and a close that waited for this save go by the
    // current document.
    if (doc != CurrentDocument()) {
        if (QMdiArea *mdi = program().frame.mdi)
            mdi->setActiveSubWindow(doc);
    }
    WritePage(doc, path);
    doc->setWindowTitle(path);
    doc->setChanged(false);
    AddToRecentFiles();
    EnableMainWindow();
    m_saved = true;
    finish();
    if (PendingCloseAction() != PendingClose::None)
        ContinuePendingClose();
    return Outcome::Close;
}

FileDialog::Outcome FileDialog::saveProjectAs()
{
    EnableMainWindow();
    const QString oldDirectory = ProjectDirectory();
    const QString oldName = ProjectFileName();
    QList<DocumentWindow *> changed;
    for (DocumentWindow *doc : DocumentWindows()) {
        if (doc->isChanged())
            changed.append(doc);
    }
    auto setLabels = [](const QString &directory, const QString &name) { ShowProject({true, name, directory}); };
    setLabels(m_directory, m_nameBox->text());
    try {
        SaveCurrentProject();
    } catch (...) {
        // A project that could not be written there stays where it was, with
        // its edits still to be saved; the dialog stays open for another try.
        setLabels(oldDirectory, oldName);
        for (DocumentWindow *doc : changed)
            doc->setChanged(true);
        throw;
    }
    AddToRecentProjects();
    m_saved = true;
    finish();
    if (PendingCloseAction() != PendingClose::None)
        ContinuePendingClose();
    if (ProjectClosing())
        CloseCurrentProject();
    return Outcome::Close;
}

std::optional<QString> ChooseImageFile(const QString &directory, const QString &fileName)
{
    // The picture is named as its directory holds it, and so is its copy.
    const QString source = platform::fs::nameOnDisk(JoinPath(directory, fileName));
    const QString name = platform::dosFileName(source);
    const QString reference = ProjectIsOpen() ? JoinPath(ProjectDirectory(), ProjectFileName())
                                              : (CurrentDocument() ? CurrentDocument()->windowTitle() : QString());
    if (!platform::isDrivePath(reference)) {
        Refuse(QStringLiteral("The file or project (") + reference +
               QStringLiteral(
                   ") has not been saved.\n\nTagsmith cant complete this function with an unsaved file or project."));
        return std::nullopt;
    }
    const QString destination = reference.left(reference.lastIndexOf(QLatin1Char('\\')) + 1) + name;
    // A picture that already lies in the page's directory needs no copy and
    // no question (names are found without regard to letter case).
    const bool inPlace = destination == source || platform::fs::sameFile(source, destination);
    if (!inPlace && ask(QStringLiteral("Do you want Tagsmith to copy (") + source +
                        QStringLiteral(") to your HTML file directory.")) == Answer::Yes) {
        bool copy = true;
        if (FileExists(destination)) {
            // The old file stays until the copy replaces it.
            copy = ask(replaceQuestion(destination)) == Answer::Yes;
        }
        if (copy)
            platform::fs::copyFile(source, destination);
    }
    // A picture of that name in another letter case beside the page is the
    // one the page will find.
    return FileExists(destination) ? platform::dosFileName(platform::fs::nameOnDisk(destination)) : name;
}

FileDialog::Outcome FileDialog::chooseImage()
{
    if (const std::optional<QString> name = ChooseImageFile(m_directory, m_nameBox->text()))
        answer(*name);
    return Outcome::Close;
}

QWidget *FileDialog::waitingCaller() const
{
    for (const QPointer<QWidget> &caller : m_request.callers) {
        if (caller && caller->isVisible())
            return caller;
    }
    return nullptr;
}

void FileDialog::answer(const QString &text)
{
    const QWidget *asker = m_request.callers.value(0);
    if (asker && asker->isVisible() && m_request.chosen)
        m_request.chosen(text);
}

void FileDialog::cancel()
{
    // Closing enables the main window unless the dialog that opened this one
    // still holds it.
    finish();
}

void FileDialog::makeDirectory()
{
    const QString name = platform::inputBox(QStringLiteral("Enter a name for your new directory."),
                                            QStringLiteral("New Directory Name"));
    if (name.isEmpty())
        return;
    RunCommand([this, &name] {
        const bool usable = LimitsLifted() ? CheckLongName(name) == LongName::Fits
                                           : !HasInvalidNameChars(name) && !name.contains(QLatin1Char('\\')) &&
                                                 !name.contains(QLatin1Char(':'));
        if (!usable)
            throw RunError(platform::ErrBadFileName);
        const QString path = JoinPath(m_directory, name);
        platform::fs::makeDirectory(path);
        setDirectory(path);
    });
    // ReportError enables the main window; the dialog is still up.
    if (isVisible())
        DisableMainWindow();
}

void FileDialog::help()
{
    ShowMenuBarHelp();
}

void FileDialog::finish()
{
    if (m_finished)
        return;
    close();
}

void FileDialog::closeEvent(QCloseEvent *event)
{
    m_finished = true;
    // A close that waited for this save dialog is given up with it: a later,
    // ordinary Save As must never close a window.
    if (!m_saved && (m_mode == DialogMode::SaveFileAs || m_mode == DialogMode::SaveProjectAs))
        SetPendingCloseAction(PendingClose::None);
    IgnoreErrors([this] { WriteIni(ini::Paths, ini::LastDir, m_directory); });
    if (QWidget *caller = waitingCaller(); !caller) {
        EnableMainWindow();
        FocusCurrentDocument();
    } else {
        // The caller's box the result goes into takes the keys again, after
        // OK and Cancel alike; the window itself would take them nowhere.
        caller->activateWindow();
        QWidget *box = m_request.focus;
        (box && box->window() == caller ? box : caller)->setFocus(Qt::OtherFocusReason);
    }
    program().marks.convertText = false;
    platform::Forms::forget(this);
    // Not QDialog::closeEvent: it would reject() and come back here.
    QWidget::closeEvent(event);
}

bool FileDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on an entry of the lists does what a double click does there;
    // the lists would pass the key on as well, and the dialog would take it
    // for OK.
    if (event->type() == QEvent::KeyPress && (watched == m_directoryList || watched == m_fileList)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (QListWidgetItem *item = static_cast<QListWidget *>(watched)->currentItem()) {
                if (watched == m_directoryList)
                    enterDirectory(item);
                else
                    doubleClickFile(item->text());
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FileDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && !m_finished) {
        // Only another window of the program takes the activation away: a
        // message over the dialog, or the user turning to another program,
        // leaves the main window locked while the dialog is still up.
        const QWidget *now = platform::Forms::active();
        if (isActiveWindow())
            DisableMainWindow();
        else if (now && now != this && !waitingCaller())
            EnableMainWindow();
    }
    QDialog::changeEvent(event);
}

void registerFileDialog()
{
    RegisterCommands({
        {cmd::FileDialog, &showDialog},
    });
}
