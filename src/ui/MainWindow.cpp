#include "ui/MainWindow.h"

#include "browser/MacroTree.h"
#include "editing/UndoHistory.h"
#include "editing/VersionKeeper.h"
#include "model/MacroFileState.h"
#include "model/MacroFileWriter.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/SpecialFolders.h"
#include "ui/AppContext.h"
#include "ui/Chooser.h"
#include "ui/Controls.h"
#include "ui/CreateItemDialog.h"
#include "ui/InstalledBackup.h"
#include "ui/MacroComparison.h"
#include "ui/MainWindowLayout.h"
#include "ui/MenuBar.h"
#include "ui/SaveCommand.h"
#include "ui/SidePane.h"
#include "ui/SourceLocator.h"
#include "ui/TreeActions.h"
#include "ui/TypingBeforeUndo.h"
#include "ui/UndoStep.h"
#include "ui/ViewFilters.h"
#include "ui/WindowSettings.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

const QSize MainWindow::contentSize = MainWindowLayout::designSize;

namespace
{

// Keeps, in ~/Library/Application Support/Branwick/History, the versions of the installed macro files in
// macrosFolder that the sides show and that the history's changes write; a failure is told once, in the
// left side's notice line. The keeper is window's child, "versionKeeper".
void keepVersions(QObject& window, UndoHistory& history, SidePane& left, SidePane& right,
                  const QString& macrosFolder, const SpecialFolders& folders)
{
    const QString root = folders.applicationData() + QStringLiteral("/Branwick/History");
    auto* keeper = new VersionKeeper(
        macrosFolder, root, [] { return QDateTime::currentDateTime(); }, &window);
    keeper->setObjectName(QStringLiteral("versionKeeper"));
    QObject::connect(&history, &UndoHistory::changeWritten, keeper, &VersionKeeper::fileWritten);
    for (SidePane* pane : {&left, &right}) {
        MacroTree* tree = pane->tree();
        QObject::connect(tree, &MacroTree::loaded, keeper,
                         [keeper, tree] { keeper->fileShown(tree->file().path()); });
        QObject::connect(tree, &MacroTree::changedOutside, keeper,
                         [keeper, tree] { keeper->fileChangedOutside(tree->file().path()); });
    }
    QObject::connect(keeper, &VersionKeeper::keepFailed, &left, &SidePane::showNotice);
}

} // namespace

MainWindow::MainWindow(const AppContext& context, QWidget* parent)
    : QMainWindow(parent), m_context(context), m_keys(CommandKeys::ofThisSystem()),
      m_history(new UndoHistory(UndoHistory::defaultMaxSteps, UndoHistory::defaultMaxBytes, this)),
      m_comparison(*context.folders, *context.runner)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Branwick"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setMaximumSize(32000, 32000);

    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    m_left = new SidePane(MainWindowLayout::leftSetup, m_guard, context.plister, *context.folders);
    m_right = new SidePane(MainWindowLayout::rightSetup, m_guard, context.plister, *context.folders);
    m_sourceChooser = Controls::make<Chooser>(QStringLiteral("sourceChooser"));
    m_sourceChooser->setAccessibleName(QStringLiteral("Source of the right side"));
    m_sourceLabel = Controls::label(QStringLiteral("sourceLabel"), QStringLiteral("Source:"));
    m_instructionsLabel = Controls::label(QStringLiteral("instructionsLabel"),
                                          WindowInstructions::text().replace(QChar(13), QChar(10)));
    m_instructionsLabel->setWordWrap(true);
    m_instructionsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_revertButton = Controls::button(QStringLiteral("revertButton"), QStringLiteral("Re&vert"),
                                      QStringLiteral("Revert to last saved version"), true);
    m_sourcePathField = Controls::textField(QStringLiteral("sourcePathField"));
    m_sourcePathField->setText(QStringLiteral("Untitled"));
    m_sourcePathField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_right->setTargetPath(m_sourcePathField->text());
    m_compareButton = Controls::button(QStringLiteral("compareButton"), QStringLiteral("Co&mpare"),
                                       QStringLiteral("Compare content of selected macros"), false);
    m_installedChooser = Controls::make<Chooser>(QStringLiteral("installedChooser"));
    m_installedChooser->setAccessibleName(QStringLiteral("Installed macro file"));
    m_installedLabel = Controls::label(QStringLiteral("installedLabel"), QStringLiteral("Source:"));
    m_menus = new MenuBar(m_keys, this);
    m_menus->setHistory(m_history);
    m_menus->setTravelCheck([this](const QString& path) {
        return TypingBeforeUndo::mayChange(path, {m_left, m_right});
    });
    m_filters = new ViewFilters(*m_left, *m_right, *m_menus, m_keys, this);
    const MainWindowLayout::Parts parts{m_left,
                                        m_right,
                                        m_installedLabel,
                                        m_installedChooser,
                                        m_sourceLabel,
                                        m_sourceChooser,
                                        m_revertButton,
                                        m_compareButton,
                                        m_filters->findField(),
                                        m_sourcePathField,
                                        m_instructionsLabel};
    m_splitter = MainWindowLayout::arrange(content, parts);
    MainWindowLayout::chainTabOrder(parts);

    setCentralWidget(content);
    m_saveCommand = new SaveCommand(*m_left, *m_right, this);
    connect(m_menus->FileSave, &QAction::triggered, m_saveCommand, &SaveCommand::save);
    setMenuBar(m_menus);
    resize(contentSize.width(), contentSize.height() + m_menus->sizeHint().height());

    m_left->setPartner(m_right);
    m_right->setPartner(m_left);
    for (SidePane* pane : {m_left, m_right}) {
        const int side = pane == m_left ? 1 : 2;
        pane->setHistory(m_history);
        connect(pane, &SidePane::nameChanged, this, &MainWindow::updateCompareButton);
        connect(pane, &SidePane::createRequested, this, [this, pane] { showCreateDialog(*pane); });
        connect(pane, &SidePane::comparisonRequested, this, &MainWindow::compareVersions);
        connect(pane->tree(), &MacroTree::dragStarted, this, [this, side] { m_dragSource = side; });
        // A drag that found no taker (refused on its own tree, let go elsewhere) must not make the tree
        // refuse the next text dropped from another program.
        connect(pane->tree(), &MacroTree::dragEnded, this, [this] { m_dragSource = 0; });
        connect(pane->tree(), &MacroTree::fragmentsDropped, this,
                [this, side](const QStringList& fragments) { onDropped(side, fragments); });
    }
    connect(m_right, &SidePane::newFileChosen, this,
            [this](const FileRef& file) { m_sourcePathField->setText(file.shellPath()); });
    connect(m_sourcePathField, &QLineEdit::textChanged, m_right, [this](const QString& path) {
        m_right->setTargetPath(path);
        m_right->updateActions();
    });
    connect(m_sourceChooser, &QComboBox::activated, this, &MainWindow::onSourceChosen);
    connect(m_installedChooser, &QComboBox::activated, this, &MainWindow::onInstalledChosen);
    connect(m_revertButton, &QPushButton::clicked, this, &MainWindow::onRevertClicked);
    connect(m_compareButton, &QPushButton::clicked, this, &MainWindow::onCompareClicked);
    connect(m_history, &UndoHistory::fileChanged, this, &MainWindow::onFileChangedBack);
    m_runCreateDialog = [](CreateItemDialog& dialog) { dialog.exec(); };
    m_treeActions = new TreeActions(*this);

    keepVersions(*this, *m_history, *m_left, *m_right, m_context.macrosFolder.path(), *m_context.folders);

    fillInstalledChooser();
}

MainWindow::~MainWindow() = default;

void MainWindow::fillInstalledChooser()
{
    m_guard.setActive(true);
    m_separatorText = QStringLiteral("=============");
    m_left->tree()->setSeparatorText(m_separatorText);
    m_right->tree()->setSeparatorText(m_separatorText);
    m_installedName = QStringLiteral("Macros_latex");
    m_left->setEditable(m_context.plister.isInstalled());
    m_left->createButton()->setVisible(m_context.plister.isInstalled());
    m_installedChooser->clear();
    int position = -1;
    for (int i = 0; i < m_context.installedFiles.size(); ++i) {
        if (m_context.installedFiles.at(i).compare(QLatin1String("Macros_LaTeX"), Qt::CaseInsensitive) == 0) {
            position = i;
            break;
        }
    }
    m_installedChooser->addItems(m_context.installedFiles);
    m_installedChooser->setCurrentIndex(position >= 0 ? position : 0);
    m_installedRow = m_installedChooser->currentIndex();
    // Without a LaTeX set the chooser shows its first file, so the left side works on that file.
    if (position < 0 && !m_context.installedFiles.isEmpty())
        m_installedName = m_context.installedFiles.constFirst();
}

void MainWindow::onFirstActivation()
{
    if (m_activated)
        return;
    m_activated = true;
    emit filesAboutToBeRead();
    m_sourceChooser->addItems({QStringLiteral("TeXShop bundle"), QStringLiteral("'New' in TeXShop"),
                               QStringLiteral("TeXShop Macros"), QStringLiteral("Empty plist"),
                               QStringLiteral("Other plist")});
    m_sourceChooser->setCurrentIndex(0);
    m_sourceRow = 0;
    const FileRef installed = m_context.macrosFolder.child(m_installedName + QStringLiteral(".plist"));
    m_left->tree()->setFile(installed);
    // The backup is refreshed from the bytes the tree reads, checked before the tree parses them.
    m_left->tree()->showNextRead([this, installed](const std::string* bytes, const QString& readError) {
        InstalledBackup::refresh(installed, m_installedName, bytes, readError, Platform::dialogs());
    });
    FileRef bundle(m_context.folders->applications());
    for (const char* step : {"TeX", "TeXShop.app", "Contents", "Resources", "TeXShop", "Macros"})
        bundle = bundle.child(QString::fromLatin1(step));
    m_right->tree()->setFile(bundle.child(QStringLiteral("Macros_latex.plist")));
    m_sourcePathField->setText(m_right->tree()->file().shellPath());
    // The application's file is read-only from the start: its fields take no typing and no keys.
    m_right->setEditable(m_right->canChangeFile());
    m_left->tree()->load();
    m_right->tree()->load();
    m_guard.setActive(false);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Quitting closes the window first, so unsaved typing is asked about here either way.
    if (!m_left->mayLeaveShownItem() || !m_right->mayLeaveShownItem()) {
        event->ignore();
        return;
    }
    // Nothing can be shown while the window closes: settings that could not be kept are left as they were.
    if (m_settings)
        m_settings->save(*this, *m_splitter);
    event->accept();
}

void MainWindow::setWindowSettings(WindowSettings* settings)
{
    m_settings = settings;
    if (settings)
        settings->restore(*this, *m_splitter);
}

bool MainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        onFirstActivation();
    return QMainWindow::event(event);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Without a window manager the window is never activated; start-up must still finish.
    if (!m_activated)
        QTimer::singleShot(0, this, &MainWindow::onFirstActivation);
}

void MainWindow::onRevertClicked()
{
    const FileRef backup = m_context.macrosFolder.child(m_installedName + QStringLiteral("_orig.plist"));
    if (!backup.exists() || !m_left->mayLeaveShownItem())
        return;
    FileRef installed = m_left->tree()->file();
    // The installed file is replaced in one step (copy beside it, then rename), so the user is never
    // left without it; a folder that does not let us replace it is what "cannot delete" means here.
    if (installed.exists() && !installed.parent().isWriteable()) {
        Platform::dialogs().message(QStringLiteral("Unable to delete existing ") + m_installedName +
                                    QStringLiteral(".plist"));
        return;
    }
    MacroFileWriter::Result copied;
    UndoStep::record(m_history, installed.path(), QStringLiteral("Revert"), [&] {
        // Only over the file as the tree shows it: a change made meanwhile by another program is not lost
        // to a Revert the user chose without seeing it.
        const MacroFileState& shown = m_left->tree()->fileState();
        copied = MacroFileWriter::copy(QFile::encodeName(backup.path()).toStdString(),
                                       QFile::encodeName(installed.path()).toStdString(),
                                       shown.exists() ? shown.sha256().toStdString() : std::string());
    });
    if (copied.status == MacroFileWriter::Status::ChangedSince) {
        m_left->showChangedSince();
        return;
    }
    if (copied.status == MacroFileWriter::Status::NotAMacroPlist) {
        Platform::dialogs().message(m_installedName +
                                    QStringLiteral("_orig.plist is not a valid macro plist (") +
                                    QString::fromStdString(copied.reason) + QStringLiteral(").\n") +
                                    m_installedName + QStringLiteral(".plist was left as it is."));
        return;
    }
    if (!copied) {
        Platform::dialogs().message(QStringLiteral("Unable to copy ") + m_installedName +
                                    QStringLiteral("_orig.plist to ") + m_installedName +
                                    QStringLiteral(".plist\nMust quit"));
        return;
    }
    Platform::dialogs().message(QStringLiteral("Reversion successful"));
    m_left->clearFields();
    m_left->tree()->load();
}

void MainWindow::onCompareClicked()
{
    // The same name stands on both sides whenever Compare shows.
    m_comparison.compare(m_context.diffViewer, m_left->nameField()->text(),
                         m_left->contentField()->toPlainText(), m_right->contentField()->toPlainText());
}

void MainWindow::compareVersions(const QString& name, const QString& mine, const QString& other)
{
    if (!m_context.diffViewer.isValid()) {
        Platform::dialogs().message(DiffViewer::missingHint());
        return;
    }
    m_comparison.compare(m_context.diffViewer, name, mine, other,
                         {QStringLiteral("My Version"), QStringLiteral("Other Version")});
}

void MainWindow::showCreateDialog(SidePane& pane, const std::function<void(CreateItemDialog&)>& prepare)
{
    // The left side creates in the installed file the chooser names, the right one in the source file.
    const FileRef target = &pane == m_left
                               ? m_context.macrosFolder.child(m_installedName + QStringLiteral(".plist"))
                               : sourceFile();
    if (target.isNull()) {
        Platform::dialogs().message(
            QStringLiteral("There is no source file to create the item in. Choose a source plist first."));
        return;
    }
    // The new item takes the fields: typing in them is saved or dropped as the user says first.
    if (SidePane::refusesApplicationFile(target) || !pane.mayLeaveShownItem())
        return;
    // Each showing makes a fresh dialog, so it always starts as it opens.
    CreateItemDialog dialog(pane, target, this);
    if (prepare)
        prepare(dialog);
    m_runCreateDialog(dialog);
}

FileRef MainWindow::sourceFile() const
{
    return FileRef::fromShellPath(m_sourcePathField->text());
}

void MainWindow::updateCompareButton()
{
    const QString a = m_left->nameField()->text();
    const QString b = m_right->nameField()->text();
    const bool sameName = !a.isEmpty() && !b.isEmpty() && a == b;
#ifdef Q_OS_MACOS
    if (!m_context.diffViewer.isValid())
        return;
#endif
    // Without a viewer on Linux the button still appears, disabled, so that its tip can say which
    // programs would make it work.
    m_compareButton->setVisible(sameName);
    m_compareButton->setEnabled(m_context.diffViewer.isValid());
    m_compareButton->setToolTip(m_context.diffViewer.isValid()
                                    ? QStringLiteral("Compare content of selected macros")
                                    : DiffViewer::missingHint());
}

void MainWindow::onInstalledChosen()
{
    if (m_guard.isActive())
        return;
    const FileRef chosen =
        m_context.macrosFolder.child(m_installedChooser->currentText() + QStringLiteral(".plist"));
    if (!m_left->mayLeaveShownItem() || SourceLocator::isAlreadyOpen(chosen, m_right->tree()->file())) {
        // The chooser names the file still shown.
        const FieldGuard::Scope programChange(m_guard);
        m_installedChooser->setCurrentIndex(m_installedRow);
        return;
    }
    m_installedRow = m_installedChooser->currentIndex();
    m_installedName = m_installedChooser->currentText();
    m_left->clearFields();
    m_left->tree()->setFile(chosen);
    m_left->tree()->load();
}

void MainWindow::onSourceChosen()
{
    if (m_guard.isActive())
        return;
    if (!m_right->mayLeaveShownItem()) {
        const FieldGuard::Scope programChange(m_guard);
        m_sourceChooser->setCurrentIndex(m_sourceRow);
        return;
    }
    m_sourceRow = m_sourceChooser->currentIndex();
    MacroTree* tree = m_right->tree();
    m_sourcePathField->setText(QString());
    m_right->clearFields();
    tree->deleteAllRows();
    const SourceLocator::Location location =
        SourceLocator::locate(*m_context.folders, m_sourceChooser->currentIndex(), m_installedName,
                              m_left->tree()->file(), tree->file());
    tree->setFile(location.file);
    // Without a file (an empty plist until the first drop makes one) there is nothing to create in.
    if (location.file.isNull())
        m_right->createButton()->setVisible(false);
    if (!location.load)
        return;
    m_right->setEditable(false);
    const FileRef& file = location.file;
    if (!file.isNull()) {
        m_sourcePathField->setText(file.shellPath());
        m_right->setEditable(m_right->canChangeFile());
    }
    tree->load();
}

void MainWindow::onDropped(int side, const QStringList& fragments)
{
    m_dropTarget = side;
    // Rows dropped back on the side they came from are not copied.
    if (side == m_dragSource)
        return;
    m_dragSource = 0;
    (side == 1 ? m_left : m_right)->appendFragments(fragments);
}

void MainWindow::onFileChangedBack(const QString& path)
{
    const QString changed = QFileInfo(path).absoluteFilePath();
    for (SidePane* pane : {m_left, m_right}) {
        const FileRef& shown = pane->tree()->file();
        if (!shown.isNull() && QFileInfo(shown.path()).absoluteFilePath() == changed)
            pane->reloadKeepingView();
    }
}
