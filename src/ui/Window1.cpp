/*
 * Builds and drives the main window: a plist browser on each side with its name field, content
 * area, chooser and buttons, plus a bottom row shared by both. The constructor lays out the
 * controls, wires fields, choosers and buttons to their handlers and runs Event_Open with ignore
 * set. The first activation, or a call posted after the first show, fills the right chooser, backs
 * up the installed file, ties each browser to its fields, loads both and clears ignore. From then
 * on the check methods show or hide Compare, Delete, Save and Create as names, paths and
 * writability change. Revert restores the start-of-run backup, and Compare writes both contents
 * into a private temporary folder that the destructor removes.
 */
#include "ui/Window1.h"

#include "app/Module1.h"
#include "browser/plistBrowser.h"
#include "editing/ItemEditing.h"
#include "editing/Window2.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/ProcessRunner.h"
#include "platform/SpecialFolders.h"
#include "ui/AnchorLayout.h"
#include "ui/MenuBar1.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>

// The design area in which every rectangle in the constructor is given; the layout gets it as its
// reference size, and the window starts at it plus the menu bar.
const QSize Window1::contentSize(940, 587);

namespace
{

// Set by the constructor and cleared by the destructor only while it still points at that window;
// instance() returns it.
Window1* theWindow = nullptr;

constexpr int L = AnchorLayout::Left;
constexpr int T = AnchorLayout::Top;
constexpr int R = AnchorLayout::Right;
constexpr int B = AnchorLayout::Bottom;

// Creates a W with no parent, gives it name as its object name and adds it to layout at rect, in
// design coordinates, with the edge flags; each control of the window goes through here.
template <typename W> W* make(AnchorLayout* layout, const char* name, const QRect& rect, int edges)
{
    auto* widget = new W;
    widget->setObjectName(QString::fromLatin1(name));
    layout->addWidget(widget, rect, edges);
    return widget;
}

// A label whose text cannot be selected or clicked; for bold, the font is copied, changed and set
// back, because font() returns a copy.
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

// A button with its tooltip that never becomes the default Enter presses; shown sets its starting
// visibility, since several stay hidden until a check method finds them usable.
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

// A read-only content area with its vertical scroll bar always shown; Event_Open makes the left
// one writable when Module1::hasplister is set.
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

Window1::Window1(QWidget* parent) : QMainWindow(parent)
{
    // Set first, so instance() already returns this window while the controls below are made.
    theWindow = this;
    setObjectName(QStringLiteral("Window1"));
    setWindowTitle(QStringLiteral("Branwick"));
    // With CustomizeWindowHint only the listed hints apply: title, system menu, minimize and
    // close, with no maximize button asked for.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    auto* layout = new AnchorLayout(contentSize, content);

    // Controls from x 480 on belong to the right side and those before it to the left, except the
    // bottom row (Revert at x 6, Compare at 72, the source path from 252 to 933) and the
    // instructions spanning 8 to 931.
    Listbox1 = make<plistBrowser>(layout, "Listbox1", {6, 33, 195, 419}, L | T | B);
    StaticText1 = label(layout, "StaticText1", QStringLiteral("Name"), {210, 33, 37, 20}, L | T);
    StaticText2 = label(layout, "StaticText2", QStringLiteral("Inst macros"), {6, 1, 78, 20}, L | T, true);
    StaticText3 = label(layout, "StaticText3", QStringLiteral("New macros"), {480, 1, 84, 20}, L | T, true);
    TextField1 = textField(layout, "TextField1", {210, 56, 223, 22}, L | T);
    StaticText4 = label(layout, "StaticText4", QStringLiteral("Content"), {210, 82, 118, 20}, L | T);
    TextArea1 = textArea(layout, "TextArea1", {208, 106, 245, 346}, L | T | B);
    Listbox2 = make<plistBrowser>(layout, "Listbox2", {480, 33, 203, 422}, L | T | B);
    StaticText5 = label(layout, "StaticText5", QStringLiteral("Name"), {688, 33, 37, 20}, L | T);
    TextField2 = textField(layout, "TextField2", {690, 56, 223, 22}, L | T);
    TextArea2 = textArea(layout, "TextArea2", {688, 104, 245, 348}, L | T | B);
    StaticText6 = label(layout, "StaticText6", QStringLiteral("Content"), {688, 81, 127, 20}, L | T);
    PopupMenu1 = make<QComboBox>(layout, "PopupMenu1", {741, 2, 192, 20}, L | T);
    StaticText8 = label(layout, "StaticText8", QStringLiteral("Source:"), {689, 1, 52, 20}, L | T);
    // The text parts its paragraphs with carriage returns (13); they become line feeds (10) so the
    // label breaks lines there.
    StaticText9 = label(layout, "StaticText9", QString(instructions()).replace(QChar(13), QChar(10)),
                        {8, 488, 923, 93}, L | R | B);
    StaticText9->setWordWrap(true);
    StaticText9->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PushButton1 = button(layout, "PushButton1", QStringLiteral("Revert"),
                         QStringLiteral("Revert to last saved version"), {6, 457, 61, 20}, L | T | B, true);
    // A read-only line edit, not a label, holding the right side's file path; sourceFile() parses
    // it and each change runs checkdelete.
    StaticText10 = textField(layout, "StaticText10", {252, 456, 681, 25}, L | T | B);
    StaticText10->setText(QStringLiteral("Untitled"));
    StaticText10->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PushButton2 =
        button(layout, "PushButton2", QStringLiteral("Compare"),
               QStringLiteral("Compare content of selected macros"), {72, 457, 71, 20}, L | T | B, false);
    PushButton3 = button(layout, "PushButton3", QStringLiteral("Delete selected"),
                         QStringLiteral("Delete selected items from list"), {563, 2, 120, 20}, L | T, false);
    PushButton4 = button(layout, "PushButton4", QStringLiteral("Delete selected"),
                         QStringLiteral("Delete selected items from list"), {88, 2, 114, 20}, L | T, false);
    PushButton5 =
        button(layout, "PushButton5", QStringLiteral("Save"),
               QStringLiteral("Save modified name/content to disk"), {373, 82, 80, 20}, L | T, false);
    PushButton6 =
        button(layout, "PushButton6", QStringLiteral("Save"),
               QStringLiteral("Save modified name/content to disk"), {853, 82, 80, 20}, L | T, false);
    // Both Create buttons start shown; Event_Open then judges the left one by Module1::hasplister
    // and checkdelete the right one by the source's writability.
    PushButton7 =
        button(layout, "PushButton7", QStringLiteral("Create..."),
               QStringLiteral("Create new item, submenu or separator"), {373, 31, 80, 20}, L | T, true);
    PushButton8 =
        button(layout, "PushButton8", QStringLiteral("Create..."),
               QStringLiteral("Create new item, submenu or separator"), {853, 31, 80, 20}, L | T, true);
    PopupMenu2 = make<QComboBox>(layout, "PopupMenu2", {262, 2, 192, 20}, L | T);
    StaticText81 = label(layout, "StaticText81", QStringLiteral("Source:"), {210, 1, 52, 20}, L | T);

    setCentralWidget(content);
    menuBar1 = new MenuBar1(this);
    setMenuBar(menuBar1);
    // Adds the menu bar's height so the content area itself starts at contentSize, 940 by 587.
    resize(contentSize.width(), contentSize.height() + menuBar1->sizeHint().height());

    // Connected before Event_Open, so filling PopupMenu2 there already reaches PopupMenu2_Change,
    // which returns because ignore is set.
    connect(TextField1, &QLineEdit::textChanged, this, &Window1::TextField1_TextChange);
    connect(TextArea1, &QPlainTextEdit::textChanged, this, &Window1::TextArea1_TextChange);
    connect(TextField2, &QLineEdit::textChanged, this, &Window1::TextField2_TextChange);
    connect(TextArea2, &QPlainTextEdit::textChanged, this, &Window1::TextArea2_TextChange);
    connect(StaticText10, &QLineEdit::textChanged, this, &Window1::StaticText10_TextChange);
    connect(PopupMenu1, &QComboBox::currentIndexChanged, this, &Window1::PopupMenu1_Change);
    connect(PopupMenu2, &QComboBox::currentIndexChanged, this, &Window1::PopupMenu2_Change);
    connect(PushButton1, &QPushButton::clicked, this, &Window1::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &Window1::PushButton2_Action);
    connect(PushButton3, &QPushButton::clicked, this, &Window1::PushButton3_Action);
    connect(PushButton4, &QPushButton::clicked, this, &Window1::PushButton4_Action);
    connect(PushButton5, &QPushButton::clicked, this, &Window1::PushButton5_Action);
    connect(PushButton6, &QPushButton::clicked, this, &Window1::PushButton6_Action);
    connect(PushButton7, &QPushButton::clicked, this, &Window1::PushButton7_Action);
    connect(PushButton8, &QPushButton::clicked, this, &Window1::PushButton8_Action);
    runCreateDialog = [](Window2& dialog) { dialog.exec(); };

    StaticText4_Open();
    StaticText10_Open();
    Event_Open();
}

Window1::~Window1()
{
    // Removes the comparison folder and the f1.txt and f2.txt in it, if Compare ever made one.
    if (!m_compareFolder.isEmpty())
        QDir(m_compareFolder).removeRecursively();
    if (theWindow == this)
        theWindow = nullptr;
}

Window1* Window1::instance()
{
    return theWindow;
}

QString Window1::instructions()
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

void Window1::Event_Open()
{
    // Set before PopupMenu2 is filled, since addItems and setCurrentIndex emit currentIndexChanged
    // and PopupMenu2_Change would otherwise load the left browser before the first activation.
    ignore = true;
    separator = QStringLiteral("=============");
    cfile = QStringLiteral("Macros_latex");
    if (Module1::hasplister)
        TextArea1->setReadOnly(false);
    PushButton7->setVisible(Module1::hasplister);
    PopupMenu2->clear();
    int position = -1;
    // Finds the LaTeX set regardless of case: with the list Macros_ConTeXt, macros_latex, position
    // becomes 1; with Macros_ConTeXt alone it stays -1 and index 0 is chosen.
    for (int i = 0; i < Module1::macroslst.size(); ++i) {
        if (Module1::macroslst.at(i).compare(QLatin1String("Macros_LaTeX"), Qt::CaseInsensitive) == 0) {
            position = i;
            break;
        }
    }
    PopupMenu2->addItems(Module1::macroslst);
    PopupMenu2->setCurrentIndex(position >= 0 ? position : 0);
    // Without a LaTeX set the chooser shows its first file, so the left side works on that file.
    if (position < 0 && !Module1::macroslst.isEmpty())
        cfile = Module1::macroslst.constFirst();
}

void Window1::StaticText4_Open()
{
    if (Module1::hasplister)
        StaticText4->setText(QStringLiteral("Content--editable"));
}

void Window1::StaticText10_Open()
{
    StaticText10->setReadOnly(true);
}

void Window1::Event_Activate()
{
    // Runs once: event() calls it on every activation and showEvent may post it too; whichever
    // comes first does the work.
    if (activated)
        return;
    activated = true;
    // Filled while ignore is still set, so PopupMenu1_Change loads nothing; this order fixes what
    // the indexes 0 to 4 that loadsource later receives mean.
    PopupMenu1->addItems({QStringLiteral("TeXShop bundle"), QStringLiteral("'New' in TeXShop"),
                          QStringLiteral("TeXShop Macros"), QStringLiteral("Empty plist"),
                          QStringLiteral("Other plist")});
    PopupMenu1->setCurrentIndex(0);
    changecurrent();
    // Builds the right side's default file, Macros_latex.plist, one folder at a time below the
    // applications folder.
    FileRef bundle(Platform::folders().applications());
    for (const char* step : {"TeX", "TeXShop.app", "Contents", "Resources", "TeXShop", "Macros"})
        bundle = bundle.child(QString::fromLatin1(step));
    Listbox2->plfile = bundle.child(QStringLiteral("Macros_latex.plist"));
    // Setting the path text runs checkdelete, which judges the right Delete and Create for this
    // file.
    StaticText10->setText(Listbox2->plfile.shellPath());
    Listbox1->outTF = TextField1;
    Listbox1->outTA = TextArea1;
    Listbox2->outTF = TextField2;
    Listbox2->outTA = TextArea2;
    Listbox1->load();
    Listbox2->load();
    // Cleared only after both loads, so field changes made during start-up neither show Save
    // buttons nor mark the source changed.
    ignore = false;
    source_changed = false;
}

bool Window1::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        Event_Activate();
    return QMainWindow::event(event);
}

// The posted call runs once control returns to the event loop; if an activation has already run
// Event_Activate, its guard makes the posted call return at once.
void Window1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Without a window manager the window is never activated; start-up must still finish.
    if (!activated)
        QTimer::singleShot(0, this, &Window1::Event_Activate);
}

// Example: cfile Macros_latex gives Macros_latex.plist in the macros folder and the backup
// Macros_latex_orig.plist beside it; with no installed file nothing is backed up.
void Window1::changecurrent()
{
    Listbox1->plfile = Module1::macrosf.child(cfile + QStringLiteral(".plist"));
    if (Listbox1->plfile.isNull() || !Listbox1->plfile.exists())
        return;
    FileRef backup = Module1::macrosf.child(cfile + QStringLiteral("_orig.plist"));
    // An old backup is removed first; if that fails, the message carries its error code and the
    // old backup stays as it was, with no new copy made.
    if (backup.exists()) {
        if (!backup.remove()) {
            Platform::dialogs().message(QStringLiteral("Unable to delete old backup file ") + cfile +
                                        QStringLiteral("_orig.plist\nError code: ") +
                                        QString::number(backup.lastErrorCode()));
            return;
        }
    }
    // A missing backup is made too, so that Revert can always return to the state at the start of the run.
    Listbox1->plfile.copyTo(backup);
}

// Does nothing when no backup exists, as when the installed file was missing at start-up.
void Window1::PushButton1_Action()
{
    const FileRef backup = Module1::macrosf.child(cfile + QStringLiteral("_orig.plist"));
    if (!backup.exists())
        return;
    FileRef installed = Listbox1->plfile;
    // The installed file is replaced in one step (copy beside it, then rename), so the user is never
    // left without it; a folder that does not let us replace it is what "cannot delete" means here.
    if (installed.exists() && !installed.parent().isWriteable()) {
        Platform::dialogs().message(QStringLiteral("Unable to delete existing ") + cfile +
                                    QStringLiteral(".plist"));
        return;
    }
    // The copy goes from the backup onto the installed file; its result alone decides between the
    // failure message and the reload.
    FileRef source = backup;
    if (!source.copyTo(installed)) {
        Platform::dialogs().message(QStringLiteral("Unable to copy ") + cfile +
                                    QStringLiteral("_orig.plist to ") + cfile +
                                    QStringLiteral(".plist\nMust quit"));
        return;
    }
    Platform::dialogs().message(QStringLiteral("Reversion successful"));
    Listbox1->load();
}

QString Window1::compareFolder()
{
    // Reuses the folder while it still exists, so repeated comparisons overwrite the same two
    // files.
    if (!m_compareFolder.isEmpty() && QDir(m_compareFolder).exists())
        return m_compareFolder;
    // A private folder, so that nobody else can plant or read the comparison files.
    QByteArray pattern =
        (Platform::folders().temporary() + QStringLiteral("/Branwick-compare-XXXXXX")).toLocal8Bit();
    // mkdtemp replaces the XXXXXX in the buffer in place and makes a folder only its owner can
    // use; on failure it returns null and an empty path is returned.
    if (!::mkdtemp(pattern.data()))
        return {};
    m_compareFolder = QString::fromLocal8Bit(pattern);
    return m_compareFolder;
}

void Window1::PushButton2_Action()
{
    // Nothing happens while Module1::editor is 0; checkcompare leaves Compare alone in the same
    // case.
    if (Module1::editor == 0)
        return;
    const QString folder = compareFolder();
    // Left content goes to f1.txt and right to f2.txt; the && chain stops at the first failure,
    // and an empty folder path counts as one.
    const bool written = !folder.isEmpty() &&
                         AtomicFile::write((folder + QStringLiteral("/f1.txt")).toStdString(),
                                           TextArea1->toPlainText().toStdString()) &&
                         AtomicFile::write((folder + QStringLiteral("/f2.txt")).toStdString(),
                                           TextArea2->toPlainText().toStdString());
    if (!written) {
        Platform::dialogs().message(
            QStringLiteral("Unable to write the files to compare in the temporary folder."));
        return;
    }
    const QString program = Module1::compcmd.trimmed();
    const ProcessRunner::Result result =
        Platform::runner().run(program,
                               {QStringLiteral("--wait"), QStringLiteral("--resume"),
                                QStringLiteral("f1.txt"), QStringLiteral("f2.txt")},
                               folder);
    // Only output containing identical, in any case, gets a message; any other output or a failed
    // run shows nothing.
    if (result.output.contains(QLatin1String("identical"), Qt::CaseInsensitive))
        Platform::dialogs().message(QStringLiteral("The two macros are identical."));
}

void Window1::PushButton3_Action()
{
    // Side numbers used throughout: 1 is the left, installed file, 2 the right, source file; this
    // button deletes on the right.
    ItemEditing::deleteSelected(*this, 2);
}

void Window1::PushButton4_Action()
{
    ItemEditing::deleteSelected(*this, 1);
}

void Window1::PushButton5_Action()
{
    ItemEditing::saveEdits(*this, 1);
}

void Window1::PushButton6_Action()
{
    ItemEditing::saveEdits(*this, 2);
}

void Window1::PushButton7_Action()
{
    showCreateDialog(1);
}

void Window1::PushButton8_Action()
{
    showCreateDialog(2);
}

void Window1::showCreateDialog(int side)
{
    // desc is set before the dialog is built, so the dialog can tell which side it works on.
    desc = side;
    // Each showing makes a fresh dialog, so it always starts as it opens.
    Window2 dialog(this);
    runCreateDialog(dialog);
}

FileRef Window1::sourceFile() const
{
    return FileRef::fromShellPath(StaticText10->text());
}

void Window1::checkcompare()
{
    if (Module1::editor == 0)
        return;
    const QString a = TextField1->text();
    const QString b = TextField2->text();
    // Names are compared with case: Figure and Figure show Compare, figure and Figure hide it, and
    // two empty names hide it too.
    PushButton2->setVisible(!a.isEmpty() && !b.isEmpty() && a == b);
}

void Window1::checkdelete()
{
    // With no source path only the right Delete is hidden; the right Create keeps its last
    // visibility.
    if (StaticText10->text().isEmpty()) {
        PushButton3->setVisible(false);
        return;
    }
    const FileRef file = sourceFile();
    const bool w = Module1::hasplister && !file.isNull() && file.exists() && file.isWriteable();
    // Delete also needs at least one selected row on the right; Create needs only the writable
    // file.
    PushButton3->setVisible(w && !Listbox2->selectedItems().isEmpty());
    PushButton8->setVisible(w);
}

void Window1::checksave()
{
    // Judges only after a right field changed, then clears the flag so the next change is judged
    // again; an empty path leaves the flag set.
    if (!source_changed)
        return;
    if (StaticText10->text().isEmpty()) {
        PushButton6->setVisible(false);
        return;
    }
    const FileRef file = sourceFile();
    PushButton6->setVisible(Module1::hasplister && !file.isNull() && file.exists() && file.isWriteable());
    source_changed = false;
}

void Window1::TextField1_TextChange()
{
    checkcompare();
    // Only the user's edits show the left Save, and only with Module1::hasplister set.
    if (!ignore)
        PushButton5->setVisible(Module1::hasplister);
}

void Window1::TextArea1_TextChange()
{
    if (!ignore)
        PushButton5->setVisible(Module1::hasplister);
}

void Window1::TextField2_TextChange()
{
    checkcompare();
    if (!ignore) {
        source_changed = true;
        checksave();
    }
}

void Window1::TextArea2_TextChange()
{
    if (!ignore) {
        source_changed = true;
        checksave();
    }
}

void Window1::StaticText10_TextChange()
{
    checkdelete();
}

void Window1::PopupMenu2_Change()
{
    if (ignore)
        return;
    // The chosen name becomes cfile, and the left fields are emptied before the browser loads that
    // file.
    cfile = PopupMenu2->currentText();
    TextField1->setText(QString());
    TextArea1->setPlainText(QString());
    Listbox1->plfile = Module1::macrosf.child(cfile + QStringLiteral(".plist"));
    Listbox1->load();
}

void Window1::PopupMenu1_Change()
{
    if (ignore)
        return;
    const int i = PopupMenu1->currentIndex();
    // Clearing the path first runs checkdelete, which hides the right Delete until a new path is
    // shown.
    StaticText10->setText(QString());
    TextField2->setText(QString());
    TextArea2->setPlainText(QString());
    Listbox2->loadsource(i);
}
