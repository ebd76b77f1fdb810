#include "ui/CreateItemDialog.h"

#include "app/AppContext.h"
#include "browser/MacroTree.h"
#include "editing/PlisterCommands.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "ui/MainWindow.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace
{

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
    const QString output = PlisterCommands::runPlister(args);
    if (output.isEmpty())
        return true;
    Platform::dialogs().message(QStringLiteral("Error executing: ") + PlisterCommands::displayForm(args) +
                                QLatin1Char('\n') + output);
    return false;
}

} // namespace

CreateItemDialog::CreateItemDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CreateItemDialog"));
    setWindowTitle(QStringLiteral("Create new..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(358, 228);
    setModal(true);

    nameLabel = place<QLabel>(this, "nameLabel", {125, 11, 48, 17});
    nameLabel->setText(QStringLiteral("named:"));
    kindGroup = place<QGroupBox>(this, "kindGroup", {0, 0, 116, 99});
    itemRadio = place<QRadioButton>(kindGroup, "itemRadio", {8, 8, 100, 20});
    itemRadio->setText(QStringLiteral("Item"));
    submenuRadio = place<QRadioButton>(kindGroup, "submenuRadio", {8, 40, 100, 20});
    submenuRadio->setText(QStringLiteral("Submenu"));
    separatorRadio = place<QRadioButton>(kindGroup, "separatorRadio", {8, 72, 100, 20});
    separatorRadio->setText(QStringLiteral("Separator"));
    nameField = place<QLineEdit>(this, "nameField", {181, 8, 165, 24});
    targetLabel = place<QLabel>(this, "targetLabel", {125, 40, 48, 17});
    targetLabel->setText(QStringLiteral("in:"));
    targetField = place<QLineEdit>(this, "targetField", {128, 69, 217, 22});
    placementLabel = place<QLabel>(this, "placementLabel", {10, 103, 335, 73});
    placementLabel->setWordWrap(true);
    placementLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placementLabel->setText(
        QStringLiteral("If at least one line is selected, the new item/submenu/separator will be inserted "
                       "after the first selected line, otherwise it will be inserted at the end of the "
                       "list."));
    cancelButton = place<QPushButton>(this, "cancelButton", {166, 196, 80, 20});
    cancelButton->setText(QStringLiteral("Cancel"));
    cancelButton->setAutoDefault(false);
    okButton = place<QPushButton>(this, "okButton", {258, 196, 80, 20});
    okButton->setText(QStringLiteral("OK"));
    okButton->setDefault(true);
    setTabOrder(separatorRadio, nameField);
    setTabOrder(nameField, targetField);
    setTabOrder(targetField, okButton);
    setTabOrder(okButton, cancelButton);

    for (QRadioButton* radio : {itemRadio, submenuRadio, separatorRadio})
        connect(radio, &QRadioButton::clicked, this, &CreateItemDialog::onKindChosen);
    connect(okButton, &QPushButton::clicked, this, &CreateItemDialog::onOkClicked);
    connect(cancelButton, &QPushButton::clicked, this, &CreateItemDialog::onCancelClicked);
    resetFields();
}

void CreateItemDialog::resetFields()
{
    itemRadio->setChecked(true);
    nameField->setText(QStringLiteral("New item"));
    targetField->setText(MainWindow::instance()->createSide == 1 ? QStringLiteral("TeXShop's Macros menu")
                                                                 : QStringLiteral("External plist"));
    targetField->setReadOnly(true);
    update();
}

CreateItemDialog::Kind CreateItemDialog::kind() const
{
    if (submenuRadio->isChecked())
        return Kind::Submenu;
    if (separatorRadio->isChecked())
        return Kind::Separator;
    return Kind::Item;
}

void CreateItemDialog::onKindChosen()
{
    const Kind k = kind();
    nameField->setEnabled(k != Kind::Separator);
    nameLabel->setEnabled(k != Kind::Separator);
    const QString text = nameField->text().trimmed();
    const auto is = [&text](const char* word) {
        return text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    };
    if (k == Kind::Submenu && (text.isEmpty() || is("New item")))
        nameField->setText(QStringLiteral("submenu"));
    else if (k == Kind::Item && (text.isEmpty() || is("submenu")))
        nameField->setText(QStringLiteral("New item"));
}

void CreateItemDialog::onOkClicked()
{
    MainWindow& window = *MainWindow::instance();
    const QString name = nameField->text().trimmed();
    const Kind k = kind();
    if (k != Kind::Separator && name.isEmpty()) {
        Platform::dialogs().message(QStringLiteral("You must name the item/submenu."));
        return;
    }
    const int side = window.createSide == 1 ? 1 : 2;
    MacroTree* browser = side == 1 ? window.leftTree : window.rightTree;
    const int selected = browser->selectionIndex();
    const FileRef target =
        side == 1 ? AppContext::macrosFolder.child(window.installedName + QStringLiteral(".plist"))
                  : window.sourceFile();
    const QString file = target.path();

    QStringList container;
    QString d;
    if (selected < 0) {
        container = {QStringLiteral("insert"), QString(), QStringLiteral("dict"), file,
                     QStringLiteral("/submenu")};
        d = QStringLiteral("/submenu/") + QString::number(AppContext::lastTopIndex[side - 1] + 1);
    } else {
        const TreeRow tag = browser->treeRow(selected);
        if (tag.isFolder) {
            const QString c = PlisterCommands::toolPath(tag.path) + QStringLiteral("/submenu");
            container = {QStringLiteral("insert"), QStringLiteral("0"), QStringLiteral("dict"), file, c};
            d = c + QStringLiteral("/0");
        } else {
            const int comma = tag.path.lastIndexOf(QLatin1Char(','));
            const QString k = QString::number(tag.path.mid(comma + 1).toInt() + 1);
            const QString c =
                comma < 0 ? QStringLiteral("/submenu")
                          : PlisterCommands::toolPath(tag.path.left(comma)) + QStringLiteral("/submenu");
            container = {QStringLiteral("insert"), k, QStringLiteral("dict"), file, c};
            d = c + QLatin1Char('/') + k;
        }
    }
    if (!execute(container))
        return;

    const QString insert = QStringLiteral("insert");
    const QString string = QStringLiteral("string");
    QList<QStringList> keys;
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
    for (const QStringList& args : std::as_const(keys)) {
        if (!execute(args))
            return;
    }

    (side == 1 ? window.leftContentField : window.rightContentField)->setPlainText(QString());
    (side == 1 ? window.leftNameField : window.rightNameField)->setText(QString());
    browser->reloadKeepingView(side);
    window.update();
    accept();
}

void CreateItemDialog::onCancelClicked()
{
    reject();
}
