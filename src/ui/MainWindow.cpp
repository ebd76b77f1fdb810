#include "ui/MainWindow.h"

#include "app/AppContext.h"
#include "browser/MacroTree.h"
#include "editing/EditOperations.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/ProcessRunner.h"
#include "platform/SpecialFolders.h"
#include "ui/AnchorLayout.h"
#include "ui/CreateItemDialog.h"
#include "ui/MenuBar.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>

const QSize MainWindow::contentSize(940, 587);

namespace
{

MainWindow* theWindow = nullptr;

constexpr int L = AnchorLayout::Left;
constexpr int T = AnchorLayout::Top;
constexpr int R = AnchorLayout::Right;
constexpr int B = AnchorLayout::Bottom;

template <typename W> W* make(AnchorLayout* layout, const char* name, const QRect& rect, int edges)
{
    auto* widget = new W;
    widget->setObjectName(QString::fromLatin1(name));
    layout->addWidget(widget, rect, edges);
    return widget;
}

QLabel* label(AnchorLayout* layout, const char* name, const QString& text, const QRect& rect, int edges,
              bool bold = false)
{
    QLabel* widget = make<QLabel>(layout, name, rect, edges);
    widget->setText(text);
    widget->setTextInteractionFlags(Qt::NoTextInteraction);
    if (bold) {
        QFont font = widget->font();
        font.setBold(true);
        widget->setFont(font);
    }
    return widget;
}

QPushButton* button(AnchorLayout* layout, const char* name, const QString& caption, const QString& help,
                    const QRect& rect, int edges, bool shown)
{
    QPushButton* widget = make<QPushButton>(layout, name, rect, edges);
    widget->setText(caption);
    widget->setToolTip(help);
    widget->setAutoDefault(false);
    widget->setVisible(shown);
    return widget;
}

QPlainTextEdit* textArea(AnchorLayout* layout, const char* name, const QRect& rect, int edges)
{
    auto* widget = make<QPlainTextEdit>(layout, name, rect, edges);
    widget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    widget->setReadOnly(true);
    // Macro contents indent with tabs; four blanks wide reads like TeXShop's editor.
    widget->setTabStopDistance(4 * widget->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    return widget;
}

QLineEdit* textField(AnchorLayout* layout, const char* name, const QRect& rect, int edges)
{
    auto* widget = make<QLineEdit>(layout, name, rect, edges);
    widget->setReadOnly(true);
    return widget;
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    theWindow = this;
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Branwick"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    auto* layout = new AnchorLayout(contentSize, content);

    leftTree = make<MacroTree>(layout, "leftTree", {6, 33, 195, 419}, L | T | B);
    leftNameLabel = label(layout, "leftNameLabel", QStringLiteral("Name"), {210, 33, 37, 20}, L | T);
    leftTitleLabel =
        label(layout, "leftTitleLabel", QStringLiteral("Inst macros"), {6, 1, 78, 20}, L | T, true);
    rightTitleLabel =
        label(layout, "rightTitleLabel", QStringLiteral("New macros"), {480, 1, 84, 20}, L | T, true);
    leftNameField = textField(layout, "leftNameField", {210, 56, 223, 22}, L | T);
    leftContentLabel =
        label(layout, "leftContentLabel", QStringLiteral("Content"), {210, 82, 118, 20}, L | T);
    leftContentField = textArea(layout, "leftContentField", {208, 106, 245, 346}, L | T | B);
    rightTree = make<MacroTree>(layout, "rightTree", {480, 33, 203, 422}, L | T | B);
    rightNameLabel = label(layout, "rightNameLabel", QStringLiteral("Name"), {688, 33, 37, 20}, L | T);
    rightNameField = textField(layout, "rightNameField", {690, 56, 223, 22}, L | T);
    rightContentField = textArea(layout, "rightContentField", {688, 104, 245, 348}, L | T | B);
    rightContentLabel =
        label(layout, "rightContentLabel", QStringLiteral("Content"), {688, 81, 127, 20}, L | T);
    sourceChooser = make<QComboBox>(layout, "sourceChooser", {741, 2, 192, 20}, L | T);
    sourceLabel = label(layout, "sourceLabel", QStringLiteral("Source:"), {689, 1, 52, 20}, L | T);
    instructionsLabel =
        label(layout, "instructionsLabel", QString(instructions()).replace(QChar(13), QChar(10)),
              {8, 488, 923, 93}, L | R | B);
    instructionsLabel->setWordWrap(true);
    instructionsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    revertButton = button(layout, "revertButton", QStringLiteral("Revert"),
                          QStringLiteral("Revert to last saved version"), {6, 457, 61, 20}, L | T | B, true);
    sourcePathField = textField(layout, "sourcePathField", {252, 456, 681, 25}, L | T | B);
    sourcePathField->setText(QStringLiteral("Untitled"));
    sourcePathField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    compareButton =
        button(layout, "compareButton", QStringLiteral("Compare"),
               QStringLiteral("Compare content of selected macros"), {72, 457, 71, 20}, L | T | B, false);
    rightDeleteButton =
        button(layout, "rightDeleteButton", QStringLiteral("Delete selected"),
               QStringLiteral("Delete selected items from list"), {563, 2, 120, 20}, L | T, false);
    leftDeleteButton =
        button(layout, "leftDeleteButton", QStringLiteral("Delete selected"),
               QStringLiteral("Delete selected items from list"), {88, 2, 114, 20}, L | T, false);
    leftSaveButton =
        button(layout, "leftSaveButton", QStringLiteral("Save"),
               QStringLiteral("Save modified name/content to disk"), {373, 82, 80, 20}, L | T, false);
    rightSaveButton =
        button(layout, "rightSaveButton", QStringLiteral("Save"),
               QStringLiteral("Save modified name/content to disk"), {853, 82, 80, 20}, L | T, false);
    leftCreateButton =
        button(layout, "leftCreateButton", QStringLiteral("Create..."),
               QStringLiteral("Create new item, submenu or separator"), {373, 31, 80, 20}, L | T, true);
    rightCreateButton =
        button(layout, "rightCreateButton", QStringLiteral("Create..."),
               QStringLiteral("Create new item, submenu or separator"), {853, 31, 80, 20}, L | T, true);
    installedChooser = make<QComboBox>(layout, "installedChooser", {262, 2, 192, 20}, L | T);
    installedLabel = label(layout, "installedLabel", QStringLiteral("Source:"), {210, 1, 52, 20}, L | T);

    setCentralWidget(content);
    menus = new MenuBar(this);
    setMenuBar(menus);
    resize(contentSize.width(), contentSize.height() + menus->sizeHint().height());

    connect(leftNameField, &QLineEdit::textChanged, this, &MainWindow::onLeftNameEdited);
    connect(leftContentField, &QPlainTextEdit::textChanged, this, &MainWindow::onLeftContentEdited);
    connect(rightNameField, &QLineEdit::textChanged, this, &MainWindow::onRightNameEdited);
    connect(rightContentField, &QPlainTextEdit::textChanged, this, &MainWindow::onRightContentEdited);
    connect(sourcePathField, &QLineEdit::textChanged, this, &MainWindow::onSourcePathChanged);
    connect(sourceChooser, &QComboBox::currentIndexChanged, this, &MainWindow::onSourceChosen);
    connect(installedChooser, &QComboBox::currentIndexChanged, this, &MainWindow::onInstalledChosen);
    connect(revertButton, &QPushButton::clicked, this, &MainWindow::onRevertClicked);
    connect(compareButton, &QPushButton::clicked, this, &MainWindow::onCompareClicked);
    connect(rightDeleteButton, &QPushButton::clicked, this, &MainWindow::onRightDeleteClicked);
    connect(leftDeleteButton, &QPushButton::clicked, this, &MainWindow::onLeftDeleteClicked);
    connect(leftSaveButton, &QPushButton::clicked, this, &MainWindow::onLeftSaveClicked);
    connect(rightSaveButton, &QPushButton::clicked, this, &MainWindow::onRightSaveClicked);
    connect(leftCreateButton, &QPushButton::clicked, this, &MainWindow::onLeftCreateClicked);
    connect(rightCreateButton, &QPushButton::clicked, this, &MainWindow::onRightCreateClicked);
    runCreateDialog = [](CreateItemDialog& dialog) { dialog.exec(); };

    initContentLabel();
    initSourcePathField();
    fillInstalledChooser();
}

MainWindow::~MainWindow()
{
    if (!m_compareFolder.isEmpty())
        QDir(m_compareFolder).removeRecursively();
    if (theWindow == this)
        theWindow = nullptr;
}

MainWindow* MainWindow::instance()
{
    return theWindow;
}

QString MainWindow::instructions()
{
    const QString cr(QChar(13));
    return QStringLiteral(
               "\u2022 This program allows you to copy macros (or folders of macros) from one plist file to "
               "another. The left side shows macros installed in ~/Library/TeXShop/Macros, which are "
               "loaded into TeXShop's Macros menu. The right side can be made to show the content of any "
               "other .plist.") +
           cr +
           QStringLiteral(
               "\u2022 You may drag and drop from one side to the other. Dropped items are placed at the "
               "end of the list.") +
           cr +
           QStringLiteral(
               "\u2022 If you install plister, you may edit Name and Content (eg, copy and paste), delete "
               "and rearrange items provided you have write permission for that file. Other editing "
               "requires the TeXShop Macro Editor.");
}

void MainWindow::fillInstalledChooser()
{
    fillingFields = true;
    separatorText = QStringLiteral("=============");
    installedName = QStringLiteral("Macros_latex");
    if (AppContext::hasPlister)
        leftContentField->setReadOnly(false);
    leftCreateButton->setVisible(AppContext::hasPlister);
    installedChooser->clear();
    int position = -1;
    for (int i = 0; i < AppContext::installedFiles.size(); ++i) {
        if (AppContext::installedFiles.at(i).compare(QLatin1String("Macros_LaTeX"), Qt::CaseInsensitive) ==
            0) {
            position = i;
            break;
        }
    }
    installedChooser->addItems(AppContext::installedFiles);
    installedChooser->setCurrentIndex(position >= 0 ? position : 0);
    // Without a LaTeX set the chooser shows its first file, so the left side works on that file.
    if (position < 0 && !AppContext::installedFiles.isEmpty())
        installedName = AppContext::installedFiles.constFirst();
}

void MainWindow::initContentLabel()
{
    if (AppContext::hasPlister)
        leftContentLabel->setText(QStringLiteral("Content--editable"));
}

void MainWindow::initSourcePathField()
{
    sourcePathField->setReadOnly(true);
}

void MainWindow::onFirstActivation()
{
    if (activated)
        return;
    activated = true;
    sourceChooser->addItems({QStringLiteral("TeXShop bundle"), QStringLiteral("'New' in TeXShop"),
                             QStringLiteral("TeXShop Macros"), QStringLiteral("Empty plist"),
                             QStringLiteral("Other plist")});
    sourceChooser->setCurrentIndex(0);
    refreshBackup();
    FileRef bundle(Platform::folders().applications());
    for (const char* step : {"TeX", "TeXShop.app", "Contents", "Resources", "TeXShop", "Macros"})
        bundle = bundle.child(QString::fromLatin1(step));
    rightTree->file = bundle.child(QStringLiteral("Macros_latex.plist"));
    sourcePathField->setText(rightTree->file.shellPath());
    leftTree->nameField = leftNameField;
    leftTree->contentField = leftContentField;
    rightTree->nameField = rightNameField;
    rightTree->contentField = rightContentField;
    leftTree->load();
    rightTree->load();
    fillingFields = false;
    sourceEdited = false;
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
    if (!activated)
        QTimer::singleShot(0, this, &MainWindow::onFirstActivation);
}

void MainWindow::refreshBackup()
{
    leftTree->file = AppContext::macrosFolder.child(installedName + QStringLiteral(".plist"));
    if (leftTree->file.isNull() || !leftTree->file.exists())
        return;
    FileRef backup = AppContext::macrosFolder.child(installedName + QStringLiteral("_orig.plist"));
    if (backup.exists()) {
        if (!backup.remove()) {
            Platform::dialogs().message(QStringLiteral("Unable to delete old backup file ") + installedName +
                                        QStringLiteral("_orig.plist\nError code: ") +
                                        QString::number(backup.lastErrorCode()));
            return;
        }
    }
    // A missing backup is made too, so that Revert can always return to the state at the start of the run.
    leftTree->file.copyTo(backup);
}

void MainWindow::onRevertClicked()
{
    const FileRef backup = AppContext::macrosFolder.child(installedName + QStringLiteral("_orig.plist"));
    if (!backup.exists())
        return;
    FileRef installed = leftTree->file;
    // The installed file is replaced in one step (copy beside it, then rename), so the user is never
    // left without it; a folder that does not let us replace it is what "cannot delete" means here.
    if (installed.exists() && !installed.parent().isWriteable()) {
        Platform::dialogs().message(QStringLiteral("Unable to delete existing ") + installedName +
                                    QStringLiteral(".plist"));
        return;
    }
    FileRef source = backup;
    if (!source.copyTo(installed)) {
        Platform::dialogs().message(QStringLiteral("Unable to copy ") + installedName +
                                    QStringLiteral("_orig.plist to ") + installedName +
                                    QStringLiteral(".plist\nMust quit"));
        return;
    }
    Platform::dialogs().message(QStringLiteral("Reversion successful"));
    leftTree->load();
}

QString MainWindow::compareFolder()
{
    if (!m_compareFolder.isEmpty() && QDir(m_compareFolder).exists())
        return m_compareFolder;
    // A private folder, so that nobody else can plant or read the comparison files.
    QByteArray pattern =
        (Platform::folders().temporary() + QStringLiteral("/Branwick-compare-XXXXXX")).toLocal8Bit();
    if (!::mkdtemp(pattern.data()))
        return {};
    m_compareFolder = QString::fromLocal8Bit(pattern);
    return m_compareFolder;
}

void MainWindow::onCompareClicked()
{
    if (!AppContext::diffViewer.isValid())
        return;
    const QString folder = compareFolder();
    const bool written = !folder.isEmpty() &&
                         AtomicFile::write((folder + QStringLiteral("/f1.txt")).toStdString(),
                                           leftContentField->toPlainText().toStdString()) &&
                         AtomicFile::write((folder + QStringLiteral("/f2.txt")).toStdString(),
                                           rightContentField->toPlainText().toStdString());
    if (!written) {
        Platform::dialogs().message(
            QStringLiteral("Unable to write the files to compare in the temporary folder."));
        return;
    }
    const DiffViewer& viewer = AppContext::diffViewer;
    const ProcessRunner::Result result = Platform::runner().run(
        viewer.program(), viewer.arguments(QStringLiteral("f1.txt"), QStringLiteral("f2.txt")), folder);
    if (result.output.contains(QLatin1String("identical"), Qt::CaseInsensitive))
        Platform::dialogs().message(QStringLiteral("The two macros are identical."));
}

void MainWindow::onRightDeleteClicked()
{
    EditOperations::deleteSelected(*this, 2);
}

void MainWindow::onLeftDeleteClicked()
{
    EditOperations::deleteSelected(*this, 1);
}

void MainWindow::onLeftSaveClicked()
{
    EditOperations::saveEdits(*this, 1);
}

void MainWindow::onRightSaveClicked()
{
    EditOperations::saveEdits(*this, 2);
}

void MainWindow::onLeftCreateClicked()
{
    showCreateDialog(1);
}

void MainWindow::onRightCreateClicked()
{
    showCreateDialog(2);
}

void MainWindow::showCreateDialog(int side)
{
    createSide = side;
    // Each showing makes a fresh dialog, so it always starts as it opens.
    CreateItemDialog dialog(this);
    runCreateDialog(dialog);
}

FileRef MainWindow::sourceFile() const
{
    return FileRef::fromShellPath(sourcePathField->text());
}

void MainWindow::updateCompareButton()
{
    const QString a = leftNameField->text();
    const QString b = rightNameField->text();
    const bool sameName = !a.isEmpty() && !b.isEmpty() && a == b;
#ifdef Q_OS_MACOS
    if (!AppContext::diffViewer.isValid())
        return;
#endif
    // Without a viewer on Linux the button still appears, disabled, so that its tip can say which
    // programs would make it work.
    compareButton->setVisible(sameName);
    compareButton->setEnabled(AppContext::diffViewer.isValid());
    compareButton->setToolTip(AppContext::diffViewer.isValid()
                                  ? QStringLiteral("Compare content of selected macros")
                                  : DiffViewer::missingHint());
}

void MainWindow::updateRightDeleteAndCreate()
{
    if (sourcePathField->text().isEmpty()) {
        rightDeleteButton->setVisible(false);
        return;
    }
    const FileRef file = sourceFile();
    const bool w = AppContext::hasPlister && !file.isNull() && file.exists() && file.isWriteable();
    rightDeleteButton->setVisible(w && !rightTree->selectedItems().isEmpty());
    rightCreateButton->setVisible(w);
}

void MainWindow::updateRightSave()
{
    if (!sourceEdited)
        return;
    if (sourcePathField->text().isEmpty()) {
        rightSaveButton->setVisible(false);
        return;
    }
    const FileRef file = sourceFile();
    rightSaveButton->setVisible(AppContext::hasPlister && !file.isNull() && file.exists() &&
                                file.isWriteable());
    sourceEdited = false;
}

void MainWindow::onLeftNameEdited()
{
    updateCompareButton();
    if (!fillingFields)
        leftSaveButton->setVisible(AppContext::hasPlister);
}

void MainWindow::onLeftContentEdited()
{
    if (!fillingFields)
        leftSaveButton->setVisible(AppContext::hasPlister);
}

void MainWindow::onRightNameEdited()
{
    updateCompareButton();
    if (!fillingFields) {
        sourceEdited = true;
        updateRightSave();
    }
}

void MainWindow::onRightContentEdited()
{
    if (!fillingFields) {
        sourceEdited = true;
        updateRightSave();
    }
}

void MainWindow::onSourcePathChanged()
{
    updateRightDeleteAndCreate();
}

void MainWindow::onInstalledChosen()
{
    if (fillingFields)
        return;
    installedName = installedChooser->currentText();
    leftNameField->setText(QString());
    leftContentField->setPlainText(QString());
    leftTree->file = AppContext::macrosFolder.child(installedName + QStringLiteral(".plist"));
    leftTree->load();
}

void MainWindow::onSourceChosen()
{
    if (fillingFields)
        return;
    const int i = sourceChooser->currentIndex();
    sourcePathField->setText(QString());
    rightNameField->setText(QString());
    rightContentField->setPlainText(QString());
    rightTree->loadSource(i);
}
