/*
 * A modal dialog that adds a new item, submenu or separator to the macro plist shown on the main
 * window's current side by running plister commands. The constructor places every widget at a
 * fixed position, wires the radio buttons and the two buttons, and then calls Event_Open to set
 * the defaults. checkradio keeps the name field in step with the chosen kind. PushButton1_Action
 * first inserts an empty dict where the selection points. It then inserts the kind's keys into
 * that dict at path d. On success it clears the side's text panes, reloads its browser and
 * accepts.
 */
#include "editing/Window2.h"

#include "app/Module1.h"
#include "browser/plistBrowser.h"
#include "editing/PlisterCommands.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "ui/Window1.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace
{

// Creates a widget owned by parent, so Qt deletes it with the dialog, and gives it the object name
// and fixed geometry.
template <typename W> W* place(QWidget* parent, const char* name, const QRect& rect)
{
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(rect);
    return widget;
}

// Runs one command; on failure shows it with the tool's output and answers false.
bool execute(const QStringList& args)
{
    // Any output from the tool counts as failure; only empty output counts as success.
    const QString output = PlisterCommands::runPlister(args);
    if (output.isEmpty())
        return true;
    Platform::dialogs().message(QStringLiteral("Error executing: ") + PlisterCommands::displayForm(args) +
                                QLatin1Char('\n') + output);
    return false;
}

} // namespace

Window2::Window2(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Window2"));
    setWindowTitle(QStringLiteral("Create new..."));
    // With CustomizeWindowHint and only a title hint, the title bar has no close or minimise
    // buttons, so OK and Cancel are the intended ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(358, 228);
    setModal(true);

    Label1 = place<QLabel>(this, "Label1", {125, 11, 48, 17});
    Label1->setText(QStringLiteral("named:"));
    GroupBox1 = place<QGroupBox>(this, "GroupBox1", {0, 0, 116, 99});
    RadioButton1 = place<QRadioButton>(GroupBox1, "RadioButton1", {8, 8, 100, 20});
    RadioButton1->setText(QStringLiteral("Item"));
    RadioButton2 = place<QRadioButton>(GroupBox1, "RadioButton2", {8, 40, 100, 20});
    RadioButton2->setText(QStringLiteral("Submenu"));
    RadioButton3 = place<QRadioButton>(GroupBox1, "RadioButton3", {8, 72, 100, 20});
    RadioButton3->setText(QStringLiteral("Separator"));
    TextField1 = place<QLineEdit>(this, "TextField1", {181, 8, 165, 24});
    Label2 = place<QLabel>(this, "Label2", {125, 40, 48, 17});
    Label2->setText(QStringLiteral("in:"));
    TextField2 = place<QLineEdit>(this, "TextField2", {128, 69, 217, 22});
    Label3 = place<QLabel>(this, "Label3", {10, 103, 335, 73});
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label3->setText(
        QStringLiteral("If at least one line is selected, the new item/submenu/separator will be inserted "
                       "after the first selected line, otherwise it will be inserted at the end of the "
                       "list."));
    PushButton2 = place<QPushButton>(this, "PushButton2", {166, 196, 80, 20});
    PushButton2->setText(QStringLiteral("Cancel"));
    // Keeps Cancel from taking Return, so Return always goes to OK, the default button.
    PushButton2->setAutoDefault(false);
    PushButton1 = place<QPushButton>(this, "PushButton1", {258, 196, 80, 20});
    PushButton1->setText(QStringLiteral("OK"));
    PushButton1->setDefault(true);
    setTabOrder(RadioButton3, TextField1);
    setTabOrder(TextField1, TextField2);
    setTabOrder(TextField2, PushButton1);
    setTabOrder(PushButton1, PushButton2);

    // clicked fires only on user clicks, so the setChecked call in Event_Open does not run
    // checkradio.
    for (QRadioButton* radio : {RadioButton1, RadioButton2, RadioButton3})
        connect(radio, &QRadioButton::clicked, this, &Window2::checkradio);
    connect(PushButton1, &QPushButton::clicked, this, &Window2::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &Window2::PushButton2_Action);
    Event_Open();
}

void Window2::Event_Open()
{
    RadioButton1->setChecked(true);
    TextField1->setText(QStringLiteral("New item"));
    // desc 1 is the side showing TeXShop's Macros menu; any other value means the external plist.
    // The field is read-only because it only names the destination.
    TextField2->setText(Window1::instance()->desc == 1 ? QStringLiteral("TeXShop's Macros menu")
                                                       : QStringLiteral("External plist"));
    TextField2->setReadOnly(true);
    update();
}

Window2::Kind Window2::kind() const
{
    // Falls back to Item when neither button two nor three is checked.
    if (RadioButton2->isChecked())
        return Kind::Submenu;
    if (RadioButton3->isChecked())
        return Kind::Separator;
    return Kind::Item;
}

void Window2::checkradio()
{
    const Kind k = kind();
    TextField1->setEnabled(k != Kind::Separator);
    Label1->setEnabled(k != Kind::Separator);
    const QString text = TextField1->text().trimmed();
    const auto is = [&text](const char* word) {
        return text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    };
    // Replaces the name only when it is empty or still the other kind's default, so a typed name
    // survives. For example, "New item" becomes "submenu" on choosing Submenu, but "Greek" stays.
    // A separator ignores the name, hence the disabled field.
    if (k == Kind::Submenu && (text.isEmpty() || is("New item")))
        TextField1->setText(QStringLiteral("submenu"));
    else if (k == Kind::Item && (text.isEmpty() || is("submenu")))
        TextField1->setText(QStringLiteral("New item"));
}

void Window2::PushButton1_Action()
{
    Window1& window = *Window1::instance();
    const QString name = TextField1->text().trimmed();
    const Kind k = kind();
    // Only a separator may go without a name.
    if (k != Kind::Separator && name.isEmpty()) {
        Platform::dialogs().message(QStringLiteral("You must name the item/submenu."));
        return;
    }
    // side selects the browser, the file, the text panes and the rootcnt slot (index side - 1)
    // used below.
    const int side = window.desc == 1 ? 1 : 2;
    plistBrowser* browser = side == 1 ? window.Listbox1 : window.Listbox2;
    const int selected = browser->selectionIndex();
    const FileRef target =
        side == 1 ? Module1::macrosf.child(window.cfile + QStringLiteral(".plist")) : window.sourceFile();
    const QString file = target.path();

    QStringList container;
    QString d;
    // No selection: the dict is inserted with an empty key into the top /submenu. d is then one
    // past rootcnt, for example rootcnt[0] = 4 gives "/submenu/5".
    if (selected < 0) {
        container = {QStringLiteral("insert"), QString(), QStringLiteral("dict"), file,
                     QStringLiteral("/submenu")};
        d = QStringLiteral("/submenu/") + QString::number(Module1::rootcnt[side - 1] + 1);
    } else {
        const RowInfo tag = browser->rowTag(selected);
        // A selected folder takes the new entry as the first child of its own submenu, at index 0.
        if (tag.isFolder) {
            const QString c = PlisterCommands::toolPath(tag.path) + QStringLiteral("/submenu");
            container = {QStringLiteral("insert"), QStringLiteral("0"), QStringLiteral("dict"), file, c};
            d = c + QStringLiteral("/0");
        } else {
            // A row path is comma-separated, and its last number is the row's index in its parent.
            // For example, "2,5" gives k = "6" and c = toolPath("2") + "/submenu". A top-level "3"
            // has no comma and gives k = "4" in "/submenu".
            const int comma = tag.path.lastIndexOf(QLatin1Char(','));
            const QString k = QString::number(tag.path.mid(comma + 1).toInt() + 1);
            const QString c =
                comma < 0 ? QStringLiteral("/submenu")
                          : PlisterCommands::toolPath(tag.path.left(comma)) + QStringLiteral("/submenu");
            container = {QStringLiteral("insert"), k, QStringLiteral("dict"), file, c};
            d = c + QLatin1Char('/') + k;
        }
    }
    // The dict must exist before its keys can be inserted at d. A failure here stops before any
    // key is added.
    if (!execute(container))
        return;

    const QString insert = QStringLiteral("insert");
    const QString string = QStringLiteral("string");
    QList<QStringList> keys;
    // Item gets an empty content string and its name. Submenu gets its name and an empty submenu
    // array. Separator gets only the name "Separator".
    switch (k) {
    case Kind::Item:
        keys = {{insert, QStringLiteral("content"), string, QString(), file, d},
                {insert, QStringLiteral("name"), string, name, file, d}};
        break;
    case Kind::Submenu:
        keys = {{insert, QStringLiteral("name"), string, name, file, d},
                {insert, QStringLiteral("submenu"), QStringLiteral("array"), file, d}};
        break;
    case Kind::Separator:
        keys = {{insert, QStringLiteral("name"), string, QStringLiteral("Separator"), file, d}};
        break;
    }
    // Stops at the first failing command and leaves the dialog open.
    for (const QStringList& args : std::as_const(keys)) {
        if (!execute(args))
            return;
    }

    (side == 1 ? window.TextArea1 : window.TextArea2)->setPlainText(QString());
    (side == 1 ? window.TextField1 : window.TextField2)->setText(QString());
    // Reloads only after every command has succeeded, so the browser shows the file with the new
    // entry.
    browser->reloadKeepingView(side);
    window.update();
    accept();
}

void Window2::PushButton2_Action()
{
    reject();
}
