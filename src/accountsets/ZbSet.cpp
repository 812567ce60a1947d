/*
 * Account-set manager window. It keeps its own copy of the AccountSetList in `sets` and shows it
 * in two combo boxes: names on the window, and paths in the hidden Pic panel. select() keeps both
 * boxes and sets.selected on one index. The visible label buttons click hidden push buttons, and
 * two pop-up menus hold the add, import, rename and file commands. These commands change `sets`,
 * refill the boxes through showList, and write the list through saveList. CloseAllowed blocks
 * closing and Escape until a set is opened or the leave command runs. The main-menu mode is read
 * from Cmd[3]'s caption, so prepareForMainMenu must be called before exec.
 */
#include "accountsets/ZbSet.h"

#include "accountsets/AccountSetFiles.h"
#include "accountsets/BackupForm.h"
#include "accountsets/ZbsetNet.h"
#include "core/App.h"
#include "widgets/BusyPointer.h"
#include "core/Files.h"
#include "core/MainFrame.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Shell.h"
#include "widgets/DesignPlacement.h"
#include "widgets/LabelButton.h"
#include "widgets/WidgetHooks.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QFileInfo>

namespace {

const QString ReturnCaption = QStringLiteral("返回系统");
// The label buttons' design places on the window, in twips, and the highlight's.
const int LabelButtonLefts[4] = {382, 1620, 2938, 4230};
const int LabelButtonTop = 3045;
const int LabelButtonWidth = 1080;
const int LabelButtonHeight = 420;
const QString SetFilter = QStringLiteral("Vorlix账套文件(*.vxs)|*.vxs|所有文件(*.*)|*.*");

// The name typed into an input box, made safe; a cancelled box counts as "".
QString askSetName(const QString& prompt, const QString& title, const QString& proposed)
{
    const InputAnswer a = InputBox(prompt, title, proposed);
    QString name = a.ok ? a.text : QString();
    // An empty result means no usable name; each caller picks its own fallback or stops.
    return SanitizeSetName(name);
}

}  // namespace

ZbSet::ZbSet(App& app, const AccountSetList& list, QWidget* parent) : FormDialog(parent), app(app), sets(list)
{
    setObjectName(QStringLiteral("ZbSet"));
    setWindowTitle(app.AppTitle + QStringLiteral("--账套管理"));
    setModal(true);

    Image1 = new QLabel(app.AppTitle, this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumHeight(72);
    Image1->setStyleSheet(QStringLiteral("background:#1f4e79; color:white; font-size:20px; font-weight:bold;"));
    // Double-clicking the banner opens the AboutUS window.
    OnDoubleClick(Image1, [this] { OpenWindow(this->app, QStringLiteral("AboutUS")); });

    Label1 = new QLabel(QStringLiteral("账套："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Double-clicking the "账套：" label runs the same rename as the menu item.
    OnDoubleClick(Label1, [this] { zbrename_Click(); });

    // Pic stays hidden: it holds the real command buttons and the paths box, which work through
    // click() and select() without being seen.
    Pic = new QWidget(this);
    Pic->setObjectName(QStringLiteral("Pic"));
    Pic->hide();
    Label2 = new QLabel(QStringLiteral("帐本文件："), Pic);
    Label2->setObjectName(QStringLiteral("Label2"));

    for (int i = 0; i < 2; ++i) {
        // Cmb[0] sits on the window and Cmb[1] inside Pic. Both go to select, so a change in
        // either one moves the other.
        Cmb[i] = new QComboBox(i == 0 ? static_cast<QWidget*>(this) : Pic);
        Cmb[i]->setObjectName(QStringLiteral("Cmb%1").arg(i));
        connect(Cmb[i], &QComboBox::currentIndexChanged, this, &ZbSet::select);
    }
    Cmb[0]->setMinimumWidth(260);

    labOpencmd = new QLabel(QStringLiteral("单击这里弹出菜单"), this);
    labOpencmd->setObjectName(QStringLiteral("labOpencmd"));
    // The text is cleared, so the label shows only the icon.
    labOpencmd->clear();
    labOpencmd->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(16, 16));
    labOpencmd->setCursor(Qt::PointingHandCursor);
    // A click pops up the lookforfile menu at the mouse pointer.
    OnClick(labOpencmd, [this] { lookforfile->exec(QCursor::pos()); });

    ChK = new QCheckBox(this);
    ChK->setObjectName(QStringLiteral("ChK"));
    ChK->setChecked(false);
    LabChk = new QLabel(QStringLiteral("默认使用该账套，以后不要显示本窗口"), this);
    LabChk->setObjectName(QStringLiteral("LabChk"));

    // The visible buttons are labels over a highlight; each clicks its command
    // button. They stand at their design places on the window (twips), where
    // the highlight moves under the one the mouse is over.
    imgcmd = new QFrame(this);
    imgcmd->setObjectName(QStringLiteral("imgcmd"));
    imgcmd->setStyleSheet(QStringLiteral("background:#cfe3f7; border:1px solid #6fa0d0; border-radius:3px;"));
    PlaceTwips(imgcmd, 383, LabelButtonTop, LabelButtonWidth, LabelButtonHeight);
    // The highlight starts hidden; every hover moves it to that label's place before showing it.
    imgcmd->hide();
    const char* labelCaptions[4] = {"打开账套", "增加账套", "删除账套", "退出系统"};
    const char* cmdCaptions[4] = {"打开帐本", "增加帐本", "删除帐本", "退出系统"};
    auto* picRow = new QHBoxLayout(Pic);
    for (int i = 0; i < 4; ++i) {
        Labcmd[i] = new LabelButton(QString::fromUtf8(labelCaptions[i]), this,
                                    LabelButton::PressLook::BoldWhilePressed);
        Labcmd[i]->setObjectName(QStringLiteral("Labcmd%1").arg(i));
        Labcmd[i]->setAlignment(Qt::AlignCenter);
        PlaceTwips(Labcmd[i], LabelButtonLefts[i], LabelButtonTop, LabelButtonWidth, LabelButtonHeight);
        // The visible commands stand in the tab order after the list and the check box.
        Labcmd[i]->TakeKeyboard();
        LabelButton* label = Labcmd[i];
        // The lambda keeps a pointer to the array slot, not the button: Cmd[i] is created further
        // down, so the slot is read only when the label is clicked.
        QPushButton* const* command = &Cmd[i];
        connect(label, &LabelButton::clicked, this, [command] { (*command)->click(); });
        connect(label, &LabelButton::hovered, this, [this, label, i] {
            PlaceTwips(imgcmd, LabelButtonLefts[i], LabelButtonTop, LabelButtonWidth, LabelButtonHeight);
            imgcmd->show();
            // Stacking the highlight under the label keeps the label's text painted over it.
            imgcmd->stackUnder(label);
        });
        connect(label, &LabelButton::left, imgcmd, &QWidget::hide);

        Cmd[i] = new QPushButton(QString::fromUtf8(cmdCaptions[i]), Pic);
        Cmd[i]->setObjectName(QStringLiteral("Cmd%1").arg(i));
        picRow->addWidget(Cmd[i]);
    }
    picRow->addWidget(Label2);
    picRow->addWidget(Cmb[1]);
    connect(Cmd[0], &QPushButton::clicked, this, &ZbSet::OpenSelectedAccountSet);
    connect(Cmd[1], &QPushButton::clicked, this, &ZbSet::addCommand);
    connect(Cmd[2], &QPushButton::clicked, this, &ZbSet::removeCommand);
    connect(Cmd[3], &QPushButton::clicked, this, &ZbSet::leaveCommand);
    // The hidden open button carries the default role.
    setOffstageDefaultButton(Cmd[0]);

    editzb = new QMenu(this);
    editzb->setObjectName(QStringLiteral("editzb"));
    // Adds an action with the given caption to `menu` and gives it `name` as its object name.
    const auto item = [](QMenu* menu, const char* name, const char* caption) {
        QAction* a = menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    newone = item(editzb, "newone", "建立新的帐套");
    setpath = item(editzb, "setpath", "连接已有帐套");
    setpath_Net = item(editzb, "setpath_Net", "连接服务器帐套");
    zbrename = item(editzb, "zbrename", "当前帐套更名");
    connect(newone, &QAction::triggered, this, &ZbSet::newone_Click);
    connect(setpath, &QAction::triggered, this, &ZbSet::setpath_Click);
    connect(setpath_Net, &QAction::triggered, this, &ZbSet::setpath_Net_Click);
    connect(zbrename, &QAction::triggered, this, &ZbSet::zbrename_Click);

    lookforfile = new QMenu(this);
    lookforfile->setObjectName(QStringLiteral("lookforfile"));
    filename = item(lookforfile, "filename", "查看帐套文件的文件名");
    opendir = item(lookforfile, "opendir", "打开帐套所在的文件夹");
    // The separator is kept in menuLine so that prepareForMainMenu can hide it together with the
    // backup item.
    menuLine = lookforfile->addSeparator();
    menuLine->setObjectName(QStringLiteral("menuLine"));
    bakdbFile = item(lookforfile, "bakdbFile", "备份该帐套到文件...");
    connect(filename, &QAction::triggered, this, &ZbSet::filename_Click);
    connect(opendir, &QAction::triggered, this, &ZbSet::opendir_Click);
    connect(bakdbFile, &QAction::triggered, this, &ZbSet::bakdbFile_Click);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(Label1);
    nameRow->addWidget(Cmb[0], 1);
    nameRow->addWidget(labOpencmd);
    auto* chkRow = new QHBoxLayout;
    chkRow->addWidget(ChK);
    chkRow->addWidget(LabChk, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Image1);
    layout->addLayout(nameRow);
    layout->addLayout(chkRow);
    layout->addWidget(Pic);
    layout->addStretch();
    // Room for the label buttons below the rows above, with the margin of the first at the right.
    const QRect lastButton = TwipsRect(LabelButtonLefts[3], LabelButtonTop, LabelButtonWidth, LabelButtonHeight);
    const int margin = Px(LabelButtonLefts[0]);
    setMinimumSize(lastButton.right() + 1 + margin, lastButton.bottom() + 1 + margin);

    // Fills both boxes from `sets` and moves them to sets.selected.
    showList();
}

void ZbSet::prepareForMainMenu()
{
    // The caption is also the mode flag: fromMainMenu compares Cmd[3]'s text with ReturnCaption.
    Cmd[3]->setText(ReturnCaption);
    Labcmd[3]->setText(ReturnCaption);
    menuLine->setVisible(false);
    // From the main menu, lookforfile offers only the file name and the folder.
    bakdbFile->setVisible(false);
}

bool ZbSet::fromMainMenu() const
{
    return Cmd[3]->text() == ReturnCaption;
}

void ZbSet::showList()
{
    for (int i = 0; i < 2; ++i) {
        // Without blocking, clear() and addItems would emit currentIndexChanged and call select
        // with indices from a half-filled box.
        const QSignalBlocker block(Cmb[i]);
        Cmb[i]->clear();
        Cmb[i]->addItems(i == 0 ? sets.names : sets.paths);
    }
    // An index out of range leaves sets.selected unchanged.
    select(sets.selected);
}

void ZbSet::select(int index)
{
    if (index < 0 || index >= sets.count())
        return;
    sets.selected = index;
    // Signals are blocked while each box is moved, so select is not entered again. Each tooltip
    // shows the full current text, which is useful for long paths.
    for (QComboBox* c : Cmb) {
        const QSignalBlocker block(c);
        c->setCurrentIndex(index);
        c->setToolTip(c->currentText());
    }
}

void ZbSet::saveList()
{
    // The tick is stored in the list before it is written, so every save also records it.
    sets.noChooser = ChK->isChecked();
    // A failed write only brings a message; the command that called saveList goes on.
    if (!SaveAccountSetList(app, sets))
        MsgBox(ListNotSavedText(app), MB::OKOnly | MB::Exclamation);
}

void ZbSet::OpenSelectedAccountSet()
{
    const QString path = sets.selectedPath();
    const QString name = sets.selectedName();
    // Here and below, an empty result from FileExists counts as a missing file.
    if (FileExists(path).isEmpty()) {
        MsgBox(QStringLiteral("找不到文件[ ") + path + QStringLiteral(" ]！"));
        return;
    }
    try {
        OpenAccountSetFile(app, path);
    } catch (const DbError& e) {
        MsgBox(OpenFailureText(e), MB::OKOnly | MB::Exclamation);
        // After the failure message, the repair hook runs when one is set, with the path and name
        // of the set. The window stays open either way.
        if (app.Windows.road.repairAccountSet)
            app.Windows.road.repairAccountSet(app, path, name);
        return;
    }
    // CurrentSetPath and CurrentSetName change only after a successful open.
    app.CurrentSetPath = path;
    app.CurrentSetName = name;
    if (app.MainWindow)
        app.MainWindow->widget()->setWindowTitle(app.AppTitle + QStringLiteral("--") + app.EditionName);
    // The set is open whether or not the list could be written.
    saveList();
    CloseAllowed = true;
    opened = true;
    accept();
}

void ZbSet::addCommand()
{
    // exec blocks until the menu closes, and the handler of any chosen item runs inside it. The
    // list is then written, even when the menu was dismissed with no choice.
    editzb->exec(QCursor::pos());
    saveList();
}

void ZbSet::newone_Click()
{
    const QString folder = app.DataFolder.isEmpty() ? DefaultFolder(app, 0) : app.DataFolder;
    QString path;
    // The save dialog comes back until the user cancels or names a file that does not exist yet.
    // The check uses the name after WithSetExtension, which is the name the file gets.
    for (;;) {
        path = Dialogs().saveFile(QStringLiteral("请指定文件的存放位置及文件名"), folder + QStringLiteral("新建账套.vxs"),
                                  SetFilter);
        if (path.isEmpty())
            return;
        path = WithSetExtension(path);
        if (FileExists(path).isEmpty())
            break;
        MsgBox(QStringLiteral("目标位置已存在同名文件，请更换存放位置或文件名！"));
    }
    // The template file must be in AppFolder; it is checked only after a free path was chosen.
    if (FileExists(app.AppFolder + QStringLiteral("nousit.dat")).isEmpty()) {
        MsgBox(QStringLiteral("系统需要的文件nousit.dat丢失！不能新建账套！"));
        return;
    }
    bool made = false;
    {
        BusyPointer busy;
        made = CreateAccountSetFromTemplate(app, path);
    }
    // A file that cannot be made ends the command as a cancelled dialog does:
    // nothing is listed.
    if (!made)
        return;
    // The proposed name, and the fallback for an empty answer, is "新建" followed by the name of the
    // set in use.
    QString name = askSetName(QStringLiteral("请输入新建账套的名称："), QStringLiteral("新建账套"),
                              QStringLiteral("新建") + app.CurrentSetName);
    if (name.isEmpty())
        name = QStringLiteral("新建") + app.CurrentSetName;
    // The new entry is written to disk by addCommand's saveList once the menu has returned.
    sets.add(name, path);
    showList();
}

void ZbSet::setpath_Click()
{
    const QString folder = app.DataFolder.isEmpty() ? DefaultFolder(app, 0) : app.DataFolder;
    const QString path = Dialogs().openFile(QStringLiteral("请选择已存在的账套文件"), folder + QStringLiteral("*.vxs"),
                                            SetFilter);
    if (path.isEmpty())
        return;
    // The automatic backup deletes old copies in its folder; a set listed
    // from there could go with them.
    if (path.contains(app.AppFolder) &&
        QString(path).remove(app.AppFolder).contains(BackupFolderName + QLatin1Char('/'))) {
        MsgBox(QStringLiteral("您要导入的是数据备份专用文件夹中的账套文件，这样的操作存在潜在危险！\r\r"
                              "为了防止在删除过期的备份文件时账套文件被同时删除，请把文件\r\r") +
               path + QStringLiteral("\r\r复制到其它文件夹，再导入为系统账套！"));
        return;
    }
    importFile(path);
}

void ZbSet::setpath_Net_Click()
{
    if (app.DataFolder.isEmpty())
        DefaultFolder(app, 0);
    ZbsetNet picker(app, this, mountTable);
    picker.exec();
    // An empty Picked means the picker closed without a choice.
    if (picker.Picked.isEmpty())
        return;
    importFile(picker.Picked);
}

void ZbSet::importFile(const QString& path)
{
    // The file format is checked before a name is asked, so an invalid file never reaches the
    // list.
    if (!IsAccountSetFile(path)) {
        MsgBox(QStringLiteral("无效的文件格式！您只能选择使用本软件建立的账套文件或数据备份文件！"),
               MB::OKOnly | MB::Exclamation);
        return;
    }
    QString name = askSetName(QStringLiteral("请输入新建账套的名称："), QStringLiteral("导入账套"), ImportedSetName(path));
    if (name.isEmpty())
        name = QStringLiteral("新建") + app.CurrentSetName;
    sets.add(name, path);
    showList();
}

void ZbSet::zbrename_Click()
{
    if (sets.selected < 0)
        return;
    const QString name = askSetName(QStringLiteral("请输入账套的名称："), QStringLiteral("账套更名"), sets.selectedName());
    if (name.isEmpty())
        return;
    // Only the name changes; the path stays. The file on disk gets the new name at the next
    // saveList, which addCommand runs after the menu.
    sets.names[sets.selected] = name;
    showList();
}

void ZbSet::removeCommand()
{
    // A list of one entry cannot lose it, so at least one set always stays listed.
    if (sets.count() < 2) {
        MsgBox(QStringLiteral("系统内至少要保留一个账套，不能删除！"), MB::OKOnly | MB::Exclamation);
        return;
    }
    // Entries are compared by path, so the entry of the set in use cannot be removed under any
    // name.
    if (sets.selectedPath() == app.CurrentSetPath) {
        MsgBox(QStringLiteral("您选择的是当前正在使用的账套，不能删除！"), MB::OKOnly | MB::Exclamation);
        return;
    }
    const QString question = QStringLiteral("此删除操作只在账套列表中去除指定账套，依然在硬盘上保留账套文件。\r真的要删除[") +
                             sets.selectedName() + QStringLiteral("]吗？");
    if (MsgBox(question, MB::YesNo | MB::Question) != MB::Yes)
        return;
    sets.removeAt(sets.selected);
    showList();
    // Unlike add and rename, removal is written to disk at once.
    saveList();
}

void ZbSet::leaveCommand()
{
    // CloseAllowed is set first so that accept can end the dialog. It is cleared again when the
    // reopen fails, so the window cannot be left without an open set.
    CloseAllowed = true;
    if (!fromMainMenu()) {
        // At start-up leaving ends the program; the list keeps the tick's state.
        saveList();
        accept();
        return;
    }
    try {
        // From the main menu, leaving reopens the set named by CurrentSetPath.
        OpenAccountSetFile(app, app.CurrentSetPath);
    } catch (const DbError& e) {
        CloseAllowed = false;
        MsgBox(QStringLiteral("无法重新打开原来使用的账套[") + app.CurrentSetPath + QStringLiteral("]：\r\r") +
                   e.description() + QStringLiteral("\r\r请选择一个账套并打开。"),
               MB::OKOnly | MB::Exclamation);
        return;
    }
    accept();
}

void ZbSet::filename_Click()
{
    // When the hidden paths box has no current text, the command does nothing.
    if (Cmb[1]->currentText().isEmpty())
        return;
    MsgBox(Cmb[1]->currentText(), MB::OKOnly | MB::Information,
           QLatin1Char('[') + Cmb[0]->currentText() + QStringLiteral("]的存储文件为："));
}

void ZbSet::opendir_Click()
{
    const QString path = sets.selectedPath();
    if (!FileExists(path).isEmpty()) {
        ShowInExplorer(path);
        return;
    }
    // The folder is the path up to and including the last '/'. For example, "/data/a.vxs" gives
    // "/data/"; a path with no '/' gives an empty folder.
    const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (FolderUsable(folder).isEmpty()) {
        MsgBox(QStringLiteral("找不到文件夹[") + folder + QStringLiteral("]！"));
        return;
    }
    if (MsgBox(QStringLiteral("找不到文件[") + path + QStringLiteral("]！\r\r是否打开文件原来所在的文件夹？"),
               MB::YesNo | MB::Question) == MB::Yes)
        OpenDocument(folder);
}

void ZbSet::bakdbFile_Click()
{
    // The check is on the program's folder, not on the path of the selected set.
    if (IsNetworkPath(app.AppFolder)) {
        MsgBox(QStringLiteral("对不起，备份数据只能在数据库本地电脑上完成！"), MB::OKOnly | MB::Information,
               QStringLiteral("提示"));
        return;
    }
    const QString path = sets.selectedPath();
    const QFileInfo source(path);
    // A missing file, a file that is not a regular file, and a hidden file are all refused.
    if (!source.isFile() || source.isHidden()) {
        MsgBox(QStringLiteral("文件[") + path + QStringLiteral("]丢失！无法备份！"));
        return;
    }
    const QString folder = DefaultFolder(app, 1);
    // The proposed target is "备份-" plus CurrentSetName plus ".vxs" in the folder from
    // DefaultFolder, whichever entry is selected.
    const QString target = AskNewBackupTarget(
        QStringLiteral("当前账套备份至..."), folder + QStringLiteral("备份-") + app.CurrentSetName + QStringLiteral(".vxs"));
    if (target.isEmpty())
        return;
    bool done = false;
    {
        // The window takes no input under the hourglass while the copy is made.
        const BusyWindow busy(this);
        try {
            BackupSetFile(path, target);
            done = true;
        } catch (const DbError&) {
        }
    }
    // Every DbError from the copy ends in this same message about other users.
    if (!done) {
        MsgBox(QStringLiteral("无法完成备份！其它用户正在使用此账套。\r\r请其它用户停止操作并退出系统后才可以备份！"));
        return;
    }
    MsgBox(QStringLiteral("备份完成！请妥善保存备份文件！"));
}

bool ShowAccountSetManager(App& app, bool fromMainMenu)
{
    // The chooser is shown, so the "No" mode's pick of the first entry does
    // not apply: the set in use stays the one to keep and to reopen.
    const QString path = app.CurrentSetPath;
    const QString name = app.CurrentSetName;
    AccountSetList list;
    // Whatever LoadAccountSetList wrote into the current path and name is undone by the two
    // assignments below.
    LoadAccountSetList(app, list);
    app.CurrentSetPath = path;
    app.CurrentSetName = name;
    ZbSet manager(app, list, app.MainWindow ? app.MainWindow->widget() : nullptr);
    if (fromMainMenu)
        manager.prepareForMainMenu();
    manager.exec();
    // The result comes from the database state, not from openedSet, so a reopen by the leave
    // command also counts.
    return app.CurrentDatabase.isOpen();
}

void ZbSet::closeEvent(QCloseEvent* event)
{
    // Until a set is opened or the leave command runs, the window's close button does nothing.
    if (CloseAllowed)
        event->accept();
    else
        event->ignore();
}

void ZbSet::reject()
{
    // Escape and the close paths that go through reject are ignored in the same way while
    // CloseAllowed is false.
    if (CloseAllowed)
        QDialog::reject();
}
