#include "ui/MainWindow.h"

#include "app/AppContext.h"
#include "browser/MacroTree.h"
#include "editing/UndoHistory.h"
#include "model/MacroDocument.h"
#include "model/MacroFileState.h"
#include "model/MacroFileWriter.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/SpecialFolders.h"
#include "ui/AnchorLayout.h"
#include "ui/Controls.h"
#include "ui/CreateItemDialog.h"
#include "ui/MacroComparison.h"
#include "ui/MainWindowLayout.h"
#include "ui/MenuBar.h"
#include "ui/SidePane.h"
#include "ui/SourceLocator.h"
#include "ui/TreeActions.h"
#include "ui/UndoStep.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

const QSize MainWindow::contentSize(940, 587);

namespace
{

constexpr int L = AnchorLayout::Left;
constexpr int T = AnchorLayout::Top;
constexpr int R = AnchorLayout::Right;
constexpr int B = AnchorLayout::Bottom;

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent),
      m_history(new UndoHistory(UndoHistory::defaultMaxSteps, UndoHistory::defaultMaxBytes, this))
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Branwick"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    auto* layout = new AnchorLayout(contentSize, content);

    m_left = new SidePane(MainWindowLayout::leftSetup, layout, m_guard, this);
    m_right = new SidePane(MainWindowLayout::rightSetup, layout, m_guard, this);
    m_sourceChooser =
        Controls::make<QComboBox>(layout, QStringLiteral("sourceChooser"), {741, 2, 192, 20}, L | T);
    m_sourceLabel = Controls::label(layout, QStringLiteral("sourceLabel"), QStringLiteral("Source:"),
                                    {689, 1, 52, 20}, L | T);
    m_instructionsLabel = Controls::label(layout, QStringLiteral("instructionsLabel"),
                                          WindowInstructions::text().replace(QChar(13), QChar(10)),
                                          {8, 488, 923, 93}, L | R | B);
    m_instructionsLabel->setWordWrap(true);
    m_instructionsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_revertButton =
        Controls::button(layout, QStringLiteral("revertButton"), QStringLiteral("Revert"),
                         QStringLiteral("Revert to last saved version"), {6, 457, 61, 20}, L | T | B, true);
    m_sourcePathField =
        Controls::textField(layout, QStringLiteral("sourcePathField"), {252, 456, 681, 25}, L | T | B);
    m_sourcePathField->setText(QStringLiteral("Untitled"));
    m_sourcePathField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_right->setTargetPath(m_sourcePathField->text());
    m_compareButton = Controls::button(layout, QStringLiteral("compareButton"), QStringLiteral("Compare"),
                                       QStringLiteral("Compare content of selected macros"),
                                       {72, 457, 71, 20}, L | T | B, false);
    m_installedChooser =
        Controls::make<QComboBox>(layout, QStringLiteral("installedChooser"), {262, 2, 192, 20}, L | T);
    m_installedLabel = Controls::label(layout, QStringLiteral("installedLabel"), QStringLiteral("Source:"),
                                       {210, 1, 52, 20}, L | T);
    // The keyboard visits the controls side by side, then the window's own, then the buttons.
    QWidget* chain[] = {m_left->tree(),          m_left->nameField(),     m_left->contentField(),
                        m_right->tree(),         m_right->nameField(),    m_right->contentField(),
                        m_sourceChooser,         m_revertButton,          m_sourcePathField,
                        m_compareButton,         m_right->deleteButton(), m_left->deleteButton(),
                        m_left->saveButton(),    m_right->saveButton(),   m_left->createButton(),
                        m_right->createButton(), m_installedChooser};
    for (std::size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);

    setCentralWidget(content);
    m_menus = new MenuBar(this);
    m_menus->setHistory(m_history);
    setMenuBar(m_menus);
    resize(contentSize.width(), contentSize.height() + m_menus->sizeHint().height());

    m_left->setPartner(m_right);
    m_right->setPartner(m_left);
    for (SidePane* pane : {m_left, m_right}) {
        const int side = pane == m_left ? 1 : 2;
        pane->setHistory(m_history);
        connect(pane, &SidePane::nameChanged, this, &MainWindow::updateCompareButton);
        connect(pane, &SidePane::createRequested, this, [this, pane] { showCreateDialog(*pane); });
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
    connect(m_sourceChooser, &QComboBox::currentIndexChanged, this, &MainWindow::onSourceChosen);
    connect(m_installedChooser, &QComboBox::currentIndexChanged, this, &MainWindow::onInstalledChosen);
    connect(m_revertButton, &QPushButton::clicked, this, &MainWindow::onRevertClicked);
    connect(m_compareButton, &QPushButton::clicked, this, &MainWindow::onCompareClicked);
    connect(m_history, &UndoHistory::fileChanged, this, &MainWindow::onFileChangedBack);
    m_runCreateDialog = [](CreateItemDialog& dialog) { dialog.exec(); };
    m_treeActions = new TreeActions(*this);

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
    m_left->setEditable(AppContext::hasPlister);
    m_left->createButton()->setVisible(AppContext::hasPlister);
    m_installedChooser->clear();
    int position = -1;
    for (int i = 0; i < AppContext::installedFiles.size(); ++i) {
        if (AppContext::installedFiles.at(i).compare(QLatin1String("Macros_LaTeX"), Qt::CaseInsensitive) ==
            0) {
            position = i;
            break;
        }
    }
    m_installedChooser->addItems(AppContext::installedFiles);
    m_installedChooser->setCurrentIndex(position >= 0 ? position : 0);
    m_installedRow = m_installedChooser->currentIndex();
    // Without a LaTeX set the chooser shows its first file, so the left side works on that file.
    if (position < 0 && !AppContext::installedFiles.isEmpty())
        m_installedName = AppContext::installedFiles.constFirst();
}

void MainWindow::onFirstActivation()
{
    if (m_activated)
        return;
    m_activated = true;
    m_sourceChooser->addItems({QStringLiteral("TeXShop bundle"), QStringLiteral("'New' in TeXShop"),
                               QStringLiteral("TeXShop Macros"), QStringLiteral("Empty plist"),
                               QStringLiteral("Other plist")});
    m_sourceChooser->setCurrentIndex(0);
    m_sourceRow = 0;
    refreshBackup();
    FileRef bundle(Platform::folders().applications());
    for (const char* step : {"TeX", "TeXShop.app", "Contents", "Resources", "TeXShop", "Macros"})
        bundle = bundle.child(QString::fromLatin1(step));
    m_right->tree()->setFile(bundle.child(QStringLiteral("Macros_latex.plist")));
    m_sourcePathField->setText(m_right->tree()->file().shellPath());
    m_left->tree()->load();
    m_right->tree()->load();
    m_guard.setActive(false);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Quitting closes the window first, so unsaved typing is asked about here either way.
    if (m_left->mayLeaveShownItem() && m_right->mayLeaveShownItem())
        event->accept();
    else
        event->ignore();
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

void MainWindow::refreshBackup()
{
    FileRef installed = AppContext::macrosFolder.child(m_installedName + QStringLiteral(".plist"));
    m_left->tree()->setFile(installed);
    if (installed.isNull() || !installed.exists())
        return;
    FileRef backup = AppContext::macrosFolder.child(m_installedName + QStringLiteral("_orig.plist"));
    // A broken installed file never replaces the backup: that backup may be all the user has to go back to.
    if (const QString problem = MacroDocument::checkedFileProblem(installed.path()); !problem.isEmpty()) {
        Platform::dialogs().message(m_installedName + QStringLiteral(".plist cannot be read (") + problem +
                                    (backup.exists() ? QStringLiteral("). The backup ") + m_installedName +
                                                           QStringLiteral("_orig.plist was kept.")
                                                     : QStringLiteral("). No backup was made.")));
        return;
    }
    if (backup.exists()) {
        if (!backup.remove()) {
            Platform::dialogs().message(QStringLiteral("Unable to delete old backup file ") +
                                        m_installedName + QStringLiteral("_orig.plist\nError code: ") +
                                        QString::number(backup.lastErrorCode()));
            return;
        }
    }
    // A missing backup is made too, so that Revert can always return to the state at the start of the run.
    installed.copyTo(backup);
}

void MainWindow::onRevertClicked()
{
    const FileRef backup = AppContext::macrosFolder.child(m_installedName + QStringLiteral("_orig.plist"));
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
    const QString said = MacroComparison::message(
        m_comparison.compare(AppContext::diffViewer, m_left->contentField()->toPlainText(),
                             m_right->contentField()->toPlainText()));
    if (!said.isEmpty())
        Platform::dialogs().message(said);
}

void MainWindow::showCreateDialog(SidePane& pane, const std::function<void(CreateItemDialog&)>& prepare)
{
    // The left side creates in the installed file the chooser names, the right one in the source file.
    const FileRef target = &pane == m_left
                               ? AppContext::macrosFolder.child(m_installedName + QStringLiteral(".plist"))
                               : sourceFile();
    if (target.isNull()) {
        Platform::dialogs().message(
            QStringLiteral("There is no source file to create the item in. Choose a source plist first."));
        return;
    }
    if (SidePane::refusesApplicationFile(target))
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
    if (!AppContext::diffViewer.isValid())
        return;
#endif
    // Without a viewer on Linux the button still appears, disabled, so that its tip can say which
    // programs would make it work.
    m_compareButton->setVisible(sameName);
    m_compareButton->setEnabled(AppContext::diffViewer.isValid());
    m_compareButton->setToolTip(AppContext::diffViewer.isValid()
                                    ? QStringLiteral("Compare content of selected macros")
                                    : DiffViewer::missingHint());
}

void MainWindow::onInstalledChosen()
{
    if (m_guard.isActive())
        return;
    const FileRef chosen =
        AppContext::macrosFolder.child(m_installedChooser->currentText() + QStringLiteral(".plist"));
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
    const SourceLocator::Location location = SourceLocator::locate(
        m_sourceChooser->currentIndex(), m_installedName, m_left->tree()->file(), tree->file());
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
