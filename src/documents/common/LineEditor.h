#pragma once
// The line editor of the stock-document window: the line grid GdMx with its
// in-cell editor TxtEnter and the picker buttons laid over it (CmdQuery,
// CmdSX), and the quick-entry strip PicLRQ (TxtHPBM, TxtSL, CmdEnter, CmdDel,
// CmdQry). Everything a column does (header, width, the cell of a stored
// line, the line field read back, when the editor opens, what a commit does,
// where Enter goes) comes from the policy's line-role table, read in one loop;
// a kind that adds roles of its own touches neither this part nor the window.
// It is the LineGridHost the goods picker's batch mode and the line import
// fill, and the LineCells the roles' rules work on.

#include "documents/common/LineRoles.h"
#include "widgets/LineGridHost.h"

#include <QDate>
#include <QObject>
#include <QPoint>
#include <QVector>
#include <functional>
#include <optional>

class Grid;
class QLineEdit;
class QPushButton;
class QWidget;
struct App;
struct StockDoc;
struct StockDocLine;
struct StockDocPolicy;

// What the line editor asks of the window that holds it.
class LineEditorOwner {
public:
    virtual ~LineEditorOwner() = default;
    virtual bool linesEditable() const = 0;        // the document is being added or edited
    virtual QDate lineDate() const = 0;            // the document's date
    virtual QString lineCounterParty() const = 0;  // the counter-party code chosen, "" when none
    virtual QString lineGoodsFilter() const = 0;   // the goods pickers' supplier condition
    // The current line moved or lines came or went: `lines` goods lines (0 = none), `current` the line.
    virtual void lineMoved(int lines, int current) = 0;
    virtual void lineTotalChanged(double amount) = 0;  // the lines' amounts add up to `amount`
};

class LineEditor : public QObject, public LineGridHost, public LineCells {
    Q_OBJECT
public:
    // Builds the grid and the strip on `page` of `window`, which owns the editor and holds
    // `policy`; the pickers open over `window`.
    LineEditor(App& app, const StockDocPolicy& policy, LineEditorOwner& owner, QWidget* window, QWidget* page);

    QWidget* strip() const { return m_picLRQ; }  // the quick-entry strip, for the window's layout
    // Where the cell editor stands on the page that holds the grid: the current cell's place
    // within the grid moved by `twips`. Until it is set the editor lies on the cell.
    void setCellEditorOffset(QPoint twips) { m_editorOffset = twips; }
    QLineEdit* stripCode() const { return m_txtHPBM; }

    // LineGridHost
    QLineEdit* TxtEnter() override { return m_txtEnter; }
    void TxtEnter_LostFocus() override;
    Grid* GdMx() override { return m_grid; }
    void GdMx_Click() override;
    int curMxR() const override { return m_curMxR; }
    void setCurMxR(int row) override { m_curMxR = row; }
    int curMxC() const override { return m_curMxC; }
    void setCurMxC(int col) override { m_curMxC = col; }
    QString& PubSql() override { return m_pubSql; }
    TypedFigure typedFigure(int col, const QString& text) const override;

    // LineCells
    const App& lineApp() const override { return m_app; }
    const StockDocPolicy& linePolicy() const override { return m_policy; }
    QString cell(int row, LineRole role) const override;
    void setCell(int row, LineRole role, const QString& text) override;
    bool discountsOn() const override;
    bool amountsHidden() const override;
    bool stockCovers(int row, double qty) override;
    void commitGoodsCode(int row, const QString& text) override;

    int col(LineRole role) const;  // -1 when the kind has no such column

    // Adds the strip's goods and quantity to the lines; true when a line was added or increased.
    bool EnterHPBM();
    // Empty lines under the role headers, the first line current.
    void clear();
    // Fills the cleared grid with the lines of a stored document, their colours and a totals row;
    // the lines of a read that stopped part way (not `whole`) without a totals row.
    void show(const StockDoc& doc, bool whole = true);
    // The lines as the grid holds them. A row that shows a line of `replaced` and still
    // holds its goods keeps its line number and colours, which the editor does not edit.
    QVector<StockDocLine> read(const StockDoc* replaced) const;
    bool hasLines() const;  // the first line holds goods

    // The strip shown and the totals row emptied (adding, editing); hidden with the editor.
    void startEditing();
    void stopEditing();
    void commitEditor();                 // commits the cell editor while it is open
    void editAt(int row, LineRole role); // makes the cell current and opens the editor there
    void ensureBlankLastRow();
    // The grid was filled from outside the cell editor: blank row, status, totals.
    void linesChanged();
    void sumTotals();
    void showCurrentLine();  // the grid's row follows the current line; the owner shows the status
    // The shown columns take their shares of the grid's width `gridTwips`; answers the
    // pixels they take together before any widens to its texts.
    int fitColumns(int gridTwips);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(QWidget* page);
    void run(void (LineEditor::*step)());  // a step of the operator's, as a command of the window
    void putGoodsOnLine(int row, StockDocLine goods, double qty);
    // Writes a proposed price into the line, and as its price before discount
    // where the kind has that column, so a later discount starts from it.
    void proposePrice(int row, const QString& price);
    // The figure of a typed text, or nothing once the refusal was shown (the cell keeps its own).
    std::optional<double> shownFigure(const TypedFigure& figure, const QString& text);
    // What the cell of the strip's role holds of `held` plus the strip's `qty`, by the
    // column's rule for a typed figure; nothing when the column refuses it.
    std::optional<double> stripFigure(double held, double qty);
    QString stripQuantityText() const;  // the strip's quantity box as a typed figure
    void markAlarms(int row);  // red text where a column's alarm holds
    void putTypedGoods(const QString& code);
    void placeCellEditor();
    void editorEnter();
    void stripEnter();
    void stripCodeEnter();
    void stripQtyEnter();
    void deleteLine();
    bool quickAddOffered() const;  // the goods pickers offer "→ 新 增 资 料"
    void pickStripGoods();
    void pickCellGoods();
    void pickCellAttribute();
    void pickIntoEditor(QPushButton* button, const std::function<QString()>& pick);
    void emptyLine(int row);  // removes the line, or empties it when it is the only one

    App& m_app;
    const StockDocPolicy& m_policy;
    LineEditorOwner& m_owner;
    QVector<LineColumn> m_columns;  // the policy's line columns with every rule filled in
    QWidget* m_window = nullptr;
    QWidget* m_page = nullptr;
    int m_curMxR = 1;
    int m_curMxC = 0;
    QString m_pubSql;
    QVector<int> m_lineNos;  // per grid row: the number of the stored line it shows, 0 for none
    bool m_picking = false;  // a picker is open: it commits the editor itself

    Grid* m_grid = nullptr;
    QLineEdit* m_txtEnter = nullptr;
    std::optional<QPoint> m_editorOffset;  // twips; unset: on the cell
    QPushButton* m_cmdQuery = nullptr;
    QPushButton* m_cmdSX = nullptr;
    QWidget* m_picLRQ = nullptr;
    QLineEdit* m_txtHPBM = nullptr;
    QLineEdit* m_txtSL = nullptr;
    QPushButton* m_cmdEnter = nullptr;
    QPushButton* m_cmdDel = nullptr;
    QPushButton* m_cmdQry = nullptr;
};
