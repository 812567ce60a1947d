#include "print/designer/PrintDesigner.h"

#include "core/App.h"
#include "core/Permissions.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Printing.h"
#include "print/Myprn.h"
#include "print/designer/DesignerDialogs.h"
#include "print/designer/ItemListDialog.h"
#include "print/designer/ItemPropertyDialog.h"
#include "print/designer/PrintSetupDialog.h"
#include "print/designer/Register.h"
#include "widgets/BackColour.h"
#include "widgets/DesignPlacement.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QLabel>
#include <QPushButton>

using namespace LayoutWord;

namespace {

struct ToolSpec {
    int index;
    const char* caption;
    const char* tip;
    int top;  // twips from the strip's top
};

// The strip from top to bottom, grouped as the tools belong together; the
// edit switch stands above them at the top.
const ToolSpec Tools[] = {
    {1, "↑", "上移", 600},   {2, "↓", "下移", 960},     {0, "←", "左移", 1320},  {3, "→", "右移", 1680},
    {4, "长", "增长", 2280},  {5, "短", "缩短", 2640},    {9, "大", "字号或线粗放大", 3240}, {10, "小", "字号或线粗减小", 3600},
    {13, "粗", "粗体开关", 4200}, {6, "左", "左对齐", 4800}, {8, "中", "居中", 5160},  {7, "右", "右对齐", 5520},
    {12, "条", "条形码", 6120}, {14, "图", "标志图片", 6720}, {11, "详", "属性", 7320},
};
const int ToolTwips = Myprn::ToolStripTwips;  // each button square, at the strip's left edge

const QString EditOn = QStringLiteral("★");
const QColor ToolGreen(192, 255, 192);
const QString EditOff = QStringLiteral("☆");

int MaskOf(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? LayoutDesigner::ShiftKey : 0) | (m & Qt::ControlModifier ? LayoutDesigner::CtrlKey : 0) |
           (m & Qt::AltModifier ? LayoutDesigner::AltKey : 0);
}

}  // namespace

void RegisterPrintDesigner()
{
    Myprn::InstallDesigner([](Myprn& w) { new PrintDesigner(w); });
}

PrintDesigner::PrintDesigner(Myprn& window)
    : QObject(&window), m_window(window), m_editor(window.engine()), m_designer(window.engine(), m_editor)
{
    setObjectName(QStringLiteral("PrintDesigner"));
    QWidget* strip = window.toolArea();
    Cmd = new QPushButton(EditOff, strip);
    Cmd->setObjectName(QStringLiteral("Cmd"));
    Cmd->setToolTip(QStringLiteral("开始编辑"));
    PlaceTwips(Cmd, 0, 0, ToolTwips, ToolTwips);
    // The preview opens the switch on the standard face of the move buttons;
    // it is light green only while editing.
    for (const ToolSpec& t : Tools) {
        auto* b = new QPushButton(QString::fromUtf8(t.caption), strip);
        b->setObjectName(QStringLiteral("CmdMove%1").arg(t.index));
        b->setToolTip(QString::fromUtf8(t.tip));
        PlaceTwips(b, 0, t.top, ToolTwips, ToolTwips);
        b->setEnabled(false);
        b->setFocusPolicy(Qt::NoFocus);
        if (t.index == LayoutDesigner::Properties || t.index == LayoutDesigner::Barcode)
            SetBackColour(b, ToolGreen);
        CmdMove[t.index] = b;
        const int index = t.index;
        // A tool acts when it is pressed, not when it is released; the other
        // mouse buttons, which a push button passes over, are taken by the
        // event filter.
        connect(b, &QPushButton::pressed, this,
                [this, index] { pressTool(index, MaskOf(QApplication::keyboardModifiers())); });
        b->installEventFilter(this);
    }
    // Only the top administrator edits the layout in place; the others keep
    // the print set-up, template and logo commands of the settings menu.
    strip->setVisible(IsTopAdministrator(window.app()));
    connect(Cmd, &QPushButton::clicked, this, &PrintDesigner::toggleEditing);

    Shp = new QRubberBand(QRubberBand::Rectangle, window.picture());
    Shp->setObjectName(QStringLiteral("Shp"));
    window.picture()->installEventFilter(this);
    window.picture()->setFocusPolicy(Qt::StrongFocus);
    window.picture()->setMouseTracking(true);
    window.decoratePage = [this](QImage& page) { decorate(page); };
    window.leaveEditing = [this] {
        m_designer.clearSelection();
        if (m_designer.editing())
            toggleEditing();
    };
    // Saving lets go of a selected logo only; a selected item stays selected.
    window.forgetSelection = [this] { m_designer.forgetLogo(); };

    connect(&m_editor, &LayoutEditor::changed, &window, &Myprn::layoutChanged);
    connect(&m_editor, &LayoutEditor::redrawOnly, &window, &Myprn::ReDrawPic);
    connect(&m_editor, &LayoutEditor::pagingChanged, &window, &Myprn::relayout);
    connect(&m_designer, &LayoutDesigner::toolsChanged, this, &PrintDesigner::updateTools);
    connect(&m_designer, &LayoutDesigner::selectionChanged, &window, &Myprn::ReDrawPic);
    m_designer.askBarcode = [this](int code) { return askBarcode(code); };
    m_designer.showProperties = [this](int kind, int row) { showItemProperties(kind, row); };
    m_designer.showLogo = [this] { logoPicture(); };
    m_designer.showPaperSetup = [this] { printSetup(); };

    const auto hook = [this, &window](const char* name, std::function<void()> run) {
        if (QAction* a = window.findChild<QAction*>(QString::fromLatin1(name))) {
            a->setEnabled(true);
            // A designer window lets go of a selected logo; a selected item
            // stays selected for the tool buttons after the window closes.
            connect(a, &QAction::triggered, this, [this, run] {
                m_designer.forgetLogo();
                run();
            });
        }
    };
    hook("menu_DesignPaper", [this] { printSetup(); });
    hook("menu_DesignPrinter", [this] { chooseTemplate(); });
    hook("menu_DesignPic", [this] { logoPicture(); });
    hook("menu_DesignVal", [this] { itemList(0); });
    hook("menu_DesignRst", [this] { itemList(1); });
    hook("menu_DesignStr", [this] { itemList(2); });
    hook("menu_DesignLine", [this] { itemList(3); });
}

void PrintDesigner::toggleEditing()
{
    const bool on = Cmd->text() != EditOn;
    Cmd->setText(on ? EditOn : EditOff);
    Cmd->setToolTip(on ? QStringLiteral("停止编辑") : QStringLiteral("开始编辑"));
    // Light green while editing; the standard face once editing stops.
    SetBackColour(Cmd, on ? ToolGreen : QColor());
    m_designer.setEditing(on);
    m_window.picture()->setFocus();
}

void PrintDesigner::pressTool(int tool, int shift)
{
    m_designer.press(tool, shift);
    // Every press but the logo tool's hands the keyboard back to the page,
    // so the arrow keys go on moving what is selected.
    if (tool != LayoutDesigner::Logo)
        m_window.picture()->setFocus();
}

void PrintDesigner::updateTools()
{
    for (int i = 0; i < LayoutDesigner::ToolCount; ++i)
        CmdMove[i]->setEnabled(m_designer.editing() && m_designer.toolEnabled(i));
}

void PrintDesigner::decorate(QImage& page)
{
    // The page draws a selected item in red; the logo, a picture, gets a frame.
    const Selection& s = m_designer.selection();
    if (!m_designer.editing() || s.kind != QLatin1String("#LOGO"))
        return;
    const PrintEngine& e = m_window.engine();
    const QSizeF size = m_designer.logoSize();
    const QPointF at(e.drawnLogoLeft(), e.drawnLogoTop());
    const QRectF box(m_window.toPixel(at), m_window.toPixel(at + QPointF(size.width(), size.height())));
    QPainter p(&page);
    p.setPen(QPen(Qt::red, 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box.normalized().adjusted(-2, -2, 2, 2));
}

void PrintDesigner::placeBand()
{
    Shp->setGeometry(QRectF(m_window.toPixel(m_band.topLeft()), m_window.toPixel(m_band.bottomRight())).toRect());
}

bool PrintDesigner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window.picture()) {
        // A tool button acts on a press of any mouse button.
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
            return QObject::eventFilter(watched, event);
        auto* m = static_cast<QMouseEvent*>(event);
        for (int i = 0; i < LayoutDesigner::ToolCount; ++i)
            if (watched == CmdMove[i] && m->button() != Qt::LeftButton) {
                if (CmdMove[i]->isEnabled())
                    pressTool(i, MaskOf(m->modifiers()));
                return true;
            }
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        if (!m_designer.editing())
            break;
        auto* m = static_cast<QMouseEvent*>(event);
        m_window.picture()->setFocus();
        if (m_banding) {
            // A release was missed: the band goes, nothing else.
            m_banding = false;
            Shp->hide();
            return true;
        }
        m_banding = true;
        m_band = QRectF(m_window.toLayout(m->position()), QSizeF(2, 1));
        placeBand();
        Shp->show();
        return true;
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(event);
        const int mask = MaskOf(m->modifiers());
        const QPointF at = m_window.toLayout(m->position());
        if (mask == LayoutDesigner::CtrlKey || mask == (LayoutDesigner::CtrlKey | LayoutDesigner::AltKey)) {
            const double y = mask == LayoutDesigner::CtrlKey ? at.y() : at.y() - m_window.engine().pageHeight();
            m_window.setWindowTitle(QStringLiteral("横坐标：%1  纵坐标：%2").arg(qRound(at.x())).arg(qRound(y)));
            return false;
        }
        if (mask == LayoutDesigner::ShiftKey)
            return false;
        if (!m_window.windowTitle().contains(QStringLiteral("打印")))
            m_window.setWindowTitle(QStringLiteral("打印"));
        // Every move re-shapes the band from its current left and top edges,
        // not from the press point: once pulled past an edge, the next move
        // measures from the new edge. A move of a pixel is a band of a pixel.
        if (m_designer.editing() && m_banding && m->buttons() == Qt::LeftButton) {
            const double l = m_band.left(), t = m_band.top();
            m_band = QRectF(std::min(at.x(), l), std::min(at.y(), t), std::abs(at.x() - l), std::abs(at.y() - t));
            placeBand();
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_designer.editing() || !m_banding)
            break;
        auto* m = static_cast<QMouseEvent*>(event);
        m_banding = false;
        Shp->hide();
        // A click without a move keeps the band of the press, 2 by 1 units:
        // it catches what lies up to 2 units right of it and 1 below.
        m_designer.selectBand(m_band, m_window.toLayout(m->position()));
        return true;
    }
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        int tool = -1;
        switch (k->key()) {
        case Qt::Key_Left: tool = LayoutDesigner::MoveLeft; break;
        case Qt::Key_Up: tool = LayoutDesigner::MoveUp; break;
        case Qt::Key_Right: tool = LayoutDesigner::MoveRight; break;
        case Qt::Key_Down: tool = LayoutDesigner::MoveDown; break;
        default: break;
        }
        // An arrow key presses its move button when that button is enabled;
        // otherwise (outside edit mode too) it does nothing, the page does not scroll.
        if (tool < 0)
            break;
        if (CmdMove[tool]->isEnabled())
            m_designer.press(tool, MaskOf(k->modifiers()));
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void PrintDesigner::printSetup()
{
    PrintEngine& e = m_window.engine();
    if (Printers().printerNames().isEmpty()) {
        MsgBox(QStringLiteral("对不起，您的电脑没有安装打印机！\r\r系统按照 ") + e.PaperName + QLatin1Char('(') +
               ShortNumber(e.PaperW) + QLatin1Char('*') + ShortNumber(e.PaperH) + QStringLiteral(")进行打印预览显示。"));
        return;
    }
    const QString printer = e.MyPrinterName;
    const bool follow = e.ChangePrinterOrientation;
    const int orientation = e.Porientation;
    const double top = e.TopMargin, left = e.LeftMargin;
    const double w = std::round(e.PaperW), h = std::round(e.PaperH);
    // The layout's paper goes on the printer first; when it cannot, the
    // window is not shown.
    if (!e.SelectTemplatePaper()) {
        const PrintMessage refused = e.PaperRefused();
        MsgBox(refused.text, refused.style, refused.title);
        return;
    }
    PrintSetupDialog box(e, m_window.app().CurrentDatabase, m_window.app().AppFolder, &m_window);
    box.exec();
    if (e.MyPrinterName != printer || e.Porientation != orientation || e.TopMargin != top || e.LeftMargin != left ||
        e.ChangePrinterOrientation != follow || e.PaperW != w || e.PaperH != h)
        m_window.relayout();
}

void PrintDesigner::chooseTemplate()
{
    PrintEngine& e = m_window.engine();
    const QString before = e.RptFile;
    TemplateChoiceDialog box(e, m_window.app().CurrentDatabase, m_window.app().AppFolder, &m_window);
    box.exec();
    if (e.RptFile != before) {
        MsgBox(QStringLiteral("您改变了打印模版文件，重新进入打印模块才能生效！"));
        // The layout shown belongs to the old file: saving it now writes that file.
        e.RptFile = before;
        m_window.close();
    }
}

void PrintDesigner::logoPicture()
{
    PrintEngine& e = m_window.engine();
    for (;;) {
        if (e.LogoPic.isEmpty()) {
            const QString path =
                Dialogs().openFile(QStringLiteral("打开标志图片文件"), e.LogopicPath + QStringLiteral("*.jpg"),
                                   QStringLiteral("*.jpg|*.jpg|*.gif|*.gif|*.bmp|*.bmp"));
            if (path.isEmpty())
                return;
            if (!path.toUpper().startsWith(e.LogopicPath.toUpper())) {
                MsgBox(QStringLiteral("图片文件必须与打印模板文件处于相同的文件夹内！\r\r即：") + e.LogopicPath);
                e.LogoPic.clear();
                return;
            }
            e.LogoPic = e.LoadLogoPIC(path.mid(e.LogopicPath.size()));
            if (e.LogoPic.isEmpty()) {
                MsgBox(QStringLiteral("无效的图片文件！"));
                return;
            }
            if (e.LogoLeft == 0 && e.LogoTop == 0) {
                e.LogoLeft = 30;
                e.LogoTop = 2;
            }
        }
        LogoDialog box(e, &m_window);
        box.exec();
        if (e.LogoPic == QLatin1String("RESELECT")) {
            e.LogoPic.clear();
            continue;
        }
        m_editor.touch();
        return;
    }
}

void PrintDesigner::itemList(int kind)
{
    ItemListDialog box(m_window.engine(), m_editor, kind, &m_window);
    if (!box.fill())
        return;
    box.exec();
}

void PrintDesigner::showItemProperties(int kind, int row)
{
    ItemPropertyDialog box(m_editor, kind, row, &m_window);
    box.exec();
    m_window.picture()->setFocus();
}

QString PrintDesigner::askBarcode(int code)
{
    BarcodeDialog box(&m_window);
    box.preset(code);
    box.exec();
    return box.answer();
}
