/*
 * Shows a modal search over stored documents and hands back the one chosen. Execute builds the
 * dialog, runs InitForm (type list plus first query) and returns the current row's ID and type
 * when the clerk accepts. Every change to the name, type or in-bounds dates calls ApplyFilter,
 * which rebuilds a TSearchFilter and re-runs qSearch under the error guard. TSearchDisplay sits
 * between the query and the grid, rendering type codes as names and dates without their time.
 * Clicking a column title moves or flips the sort arrow, re-queries, and keeps the current
 * document and the horizontal scroll. fmSearch points at the dialog only while it is shown.
 */
#include "uSearchForm.h"

#include "MessageBoxes.h"
#include "uDM.h"
#include "uDateEdit.h"
#include "uDocumentTypes.h"
#include "uEditRules.h"
#include "uGridColumns.h"
#include "uPageLayout.h"
#include "uReportErrors.h"
#include "uResources.h"
#include "uSearchData.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

// Set and cleared by TShownAs around the exec in Execute; nullptr at all other times.
TfmSearch* fmSearch = nullptr;

namespace {

// The blank entry of the type list: every type.
constexpr int AllTypes = 10000;

QString TypeName(TReportType type)
{
    return ResStr(DocumentTypeOf(type).Name);
}

// Column names of the query result, also used as the field keys of the grid columns.
const QString FieldReportType = QStringLiteral("REPORT_TYPE");
const QString FieldIssuer = QStringLiteral("ISSUER_NAME");
const QString FieldReceiver = QStringLiteral("RECEIVER_NAME");
const QString FieldReason = QStringLiteral("PAYMENT_REASON");
const QString FieldIssueDate = QStringLiteral("ISSUE_DATE");

// Holds fmSearch while the search is shown.
class TShownAs {
public:
    // Construction publishes the form and destruction clears it, on every way out of Execute.
    explicit TShownAs(TfmSearch* form) { fmSearch = form; }
    ~TShownAs() { fmSearch = nullptr; }
    TShownAs(const TShownAs&) = delete;
    TShownAs& operator=(const TShownAs&) = delete;
};

} // namespace

// The list's texts: the type column by name, the change date without its time.
class TSearchDisplay : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // The columns of the type and of the date; they follow each re-query.
    void SetColumns(int typeColumn, int dateColumn)
    {
        // Called after each query, since the column positions are looked up anew from m_columns.
        m_typeColumn = typeColumn;
        m_dateColumn = dateColumn;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const QVariant value = QIdentityProxyModel::data(index, role);
        // Only the shown text changes; every other role keeps the raw value from the query.
        if (role != Qt::DisplayRole)
            return value;
        // Before SetColumns both indexes are -1, which no real column has, so values pass through
        // unchanged.
        if (index.column() == m_typeColumn)
            return TfmSearch::tblMainREPORT_TYPEGetText(value);
        if (index.column() == m_dateColumn) {
            const double date = DateFromSql(value);
            // A date that reads as 0 shows blank. Any other date shows only its day, for example a
            // change late in the evening shows as "dd.MM.yyyy" of that day.
            return date == 0 ? QString() : DoubleToDateTime(date).date().toString(QStringLiteral("dd.MM.yyyy"));
        }
        return value;
    }

private:
    int m_typeColumn = -1;
    int m_dateColumn = -1;
};

std::optional<TSearchChoice> TfmSearch::Execute(TMessageBoxes& boxes, QWidget* parent)
{
    TfmSearch dialog(boxes, parent);
    // When the first query fails, its error has already been shown and the dialog is never
    // displayed.
    if (!dialog.InitForm())
        return std::nullopt;
    // Declared after InitForm, so fmSearch is still null while the first query runs.
    const TShownAs shown(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // This can be empty even after OK, when the list has no current row.
    return dialog.CurrentDocument();
}

TfmSearch::TfmSearch(TMessageBoxes& boxes, QWidget* parent)
    // A dialog with the system menu only: no minimise, maximise or resizing.
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint)
    , m_boxes(boxes)
    , m_sortColumn(TSearchSortColumn::IssueDate)
{
    setObjectName(QStringLiteral("fmSearch"));
    setModal(true);
    setFixedSize(721, 313);
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Arial")});
    font.setPointSize(8);
    setFont(font);

    // Puts a caption above its field in a small column. The caption is registered with m_captions
    // and made the field's buddy.
    auto labelled = [this](QLabel*& label, const char* labelName, QWidget* field, TRes caption) {
        label = m_captions.Add(new QLabel(this), caption);
        label->setObjectName(QLatin1String(labelName));
        label->setBuddy(field);
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        column->addWidget(label);
        column->addWidget(field);
        return column;
    };
    edNameFilter = new QLineEdit(this);
    TEditRules::Of(edNameFilter);
    edNameFilter->setFixedWidth(257);
    cbFormTypes = new QComboBox(this);
    cbFormTypes->setEditable(false);
    cbFormTypes->setMinimumContentsLength(22);
    edDateFrom = new TDateEdit(this);
    edDateFrom->setFixedWidth(110);
    edDateTo = new TDateEdit(this);
    edDateTo->setFixedWidth(110);

    auto* filters = new QHBoxLayout;
    filters->addLayout(labelled(lblNameFilter, "lblNameFilter", edNameFilter, TRes::SearchRecipient));
    filters->addLayout(labelled(lblType, "lblType", cbFormTypes, TRes::SearchDocType));
    filters->addLayout(labelled(lblFrom, "lblFrom", edDateFrom, TRes::SearchDateFrom));
    filters->addLayout(labelled(lblTo, "lblTo", edDateTo, TRes::SearchDateTo));
    filters->addStretch();

    qSearch = new TSearchQuery(this);
    JvDBGrid1 = new QTableView(this);
    // The grid's columns, in order: type, sender, recipient, reason and save date, each with its
    // resource title.
    m_columns =
        std::make_unique<TGridColumns>(JvDBGrid1,
                                       QList<TGridColumn>{{FieldReportType, ResStr(TRes::SearchColDocType), 32},
                                                          {FieldIssuer, ResStr(TRes::SearchColSender), 25},
                                                          {FieldReceiver, ResStr(TRes::SearchColRecipient), 35},
                                                          {FieldReason, ResStr(TRes::SearchColReason), 45},
                                                          {FieldIssueDate, ResStr(TRes::SearchColSaveDate), 15}});
    m_display = new TSearchDisplay(this);
    m_display->setSourceModel(qSearch);
    // The identity proxy keeps the query's rows and columns, so a view row is the same row in
    // qSearch.
    JvDBGrid1->setModel(m_display);
    SetupReadOnlyGrid(JvDBGrid1);
    // The titles act as buttons; the arrow is drawn by this dialog, not by the view.
    JvDBGrid1->horizontalHeader()->setSectionsClickable(true);
    JvDBGrid1->horizontalHeader()->setSortIndicatorShown(true);

    bnDelete = m_captions.Add(new QPushButton(this), TRes::SearchDelete);
    bnOK = new QPushButton(QStringLiteral("OK"), this);
    bnOK->setDefault(true); // Enter in the edits or the list presses it
    bnCancel = m_captions.Add(new QPushButton(this), TRes::LoginCancel);
    connect(bnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject); // Esc rejects as well
    connect(bnDelete, &QPushButton::clicked, this, &TfmSearch::bnDeleteClick);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bnDelete);
    buttons->addStretch();
    buttons->addWidget(bnOK);
    buttons->addWidget(bnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(JvDBGrid1, 1);
    layout->addLayout(buttons);

    NameControls({{NAMED(edNameFilter)},
                  {NAMED(cbFormTypes)},
                  {NAMED(edDateFrom)},
                  {NAMED(edDateTo)},
                  {NAMED(JvDBGrid1)},
                  {NAMED(bnDelete)},
                  {NAMED(bnOK)},
                  {NAMED(bnCancel)}});
    // Delete comes last in the tab order although it stands first among the buttons.
    SetTabOrderChain({edNameFilter, cbFormTypes, edDateFrom, edDateTo, JvDBGrid1, bnOK, bnCancel, bnDelete});

    connect(edNameFilter, &QLineEdit::textChanged, this, &TfmSearch::edNameFilterChange);
    // currentIndexChanged also fires for programmatic changes, which is why InitForm blocks it
    // while filling the list.
    connect(cbFormTypes, &QComboBox::currentIndexChanged, this, &TfmSearch::cbFormTypesChange);
    connect(edDateFrom, &QLineEdit::textChanged, this, &TfmSearch::edDateFromChange);
    connect(edDateTo, &QLineEdit::textChanged, this, &TfmSearch::edDateToChange);
    // editingFinished is where an out-of-bounds date typed into the edit is refused.
    connect(edDateFrom, &QLineEdit::editingFinished, this, &TfmSearch::edDateFromExit);
    connect(edDateTo, &QLineEdit::editingFinished, this, &TfmSearch::edDateToExit);
    connect(JvDBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfmSearch::JvDBGrid1TitleBtnClick);
    connect(JvDBGrid1, &QTableView::doubleClicked, this, &TfmSearch::JvDBGrid1DblClick);
}

TfmSearch::~TfmSearch() = default;

bool TfmSearch::InitForm()
{
    setWindowTitle(ResStr(TRes::SearchCaption));
    m_captions.Show();

    {
        // The blocker stops clear, the additions and the final index from each running a query.
        // The one query comes from Reopen.
        const QSignalBlocker quiet(cbFormTypes);
        cbFormTypes->clear();
        // The blank item carries AllTypes as its data, and each real item carries its type code.
        cbFormTypes->addItem(QStringLiteral(" "), AllTypes);
        for (TReportType type : AllReportTypes)
            cbFormTypes->addItem(TypeName(type), CodeOf(type));
        cbFormTypes->setCurrentIndex(-1);
    }
    // The arrow state is kept apart from m_sortColumn. Reopen resets only the sort, not the arrow.
    m_arrowField = FieldIssuer;
    m_arrowUp = true;
    return Reopen();
}

bool TfmSearch::Reopen()
{
    m_sortColumn = TSearchSortColumn::IssueDate;
    // The list starts with the newest change first.
    m_sortOrder = Qt::DescendingOrder;
    return ApplyFilter();
}

bool TfmSearch::ApplyFilter()
{
    TSearchFilter filter;
    // Having no selection and choosing the blank item both give AllTypes, so no type condition is
    // applied.
    const int code = cbFormTypes->currentIndex() < 0 ? AllTypes : cbFormTypes->currentData().toInt();
    if (code != AllTypes)
        filter.ReportType = ReportTypeOfCode(code);
    // The dates come from m_dateFrom and m_dateTo, which hold only in-bounds dates, not whatever
    // the edits currently show.
    filter.DateFrom = m_dateFrom;
    filter.DateTo = m_dateTo;
    filter.RecipientPart = edNameFilter->text();
    // Remember, Select and Apply run under one guard. A failing Select skips Apply and the steps
    // after the guard.
    if (!RunReportingErrors(this, m_boxes, TRes::OpSearchingDocuments, [&] {
            m_columns->Remember();
            qSearch->Select(filter, m_sortColumn, m_sortOrder);
            m_columns->Apply();
        }))
        return false;
    m_display->SetColumns(m_columns->IndexOf(FieldReportType), m_columns->IndexOf(FieldIssueDate));
    ShowSortArrow();
    // The first row is made current so OK picks it. An empty list leaves no current row.
    if (qSearch->rowCount() > 0)
        JvDBGrid1->setCurrentIndex(m_display->index(0, m_columns->IndexOf(FieldReportType)));
    return true;
}

void TfmSearch::cbFormTypesChange()
{
    ApplyFilter();
}

bool TfmSearch::FromInBounds() const
{
    const QDate date = edDateFrom->Date();
    // An empty or partial date has no valid value and so is always in bounds. A From of 10.05 with
    // a To of 01.05 is out of bounds.
    return !date.isValid() || !m_dateTo.isValid() || date <= m_dateTo;
}

bool TfmSearch::ToInBounds() const
{
    const QDate date = edDateTo->Date();
    return !date.isValid() || !m_dateFrom.isValid() || date >= m_dateFrom;
}

// A date outside the bound is not taken while it is being typed; the list
// keeps the dates in force.
void TfmSearch::edDateFromChange()
{
    if (!FromInBounds())
        return;
    m_dateFrom = edDateFrom->Date();
    ApplyFilter();
}

void TfmSearch::edDateToChange()
{
    if (!ToInBounds())
        return;
    m_dateTo = edDateTo->Date();
    ApplyFilter();
}

void TfmSearch::edDateFromExit()
{
    // The last in-bounds text is what an out-of-bounds date reverts to on leaving.
    LeaveDateEdit(edDateFrom, FromInBounds(), m_lastFromText);
}

void TfmSearch::edDateToExit()
{
    LeaveDateEdit(edDateTo, ToInBounds(), m_lastToText);
}

void TfmSearch::LeaveDateEdit(TDateEdit* edit, bool inBounds, QString& lastText)
{
    if (inBounds) {
        lastText = edit->text();
        return;
    }
    m_boxes.Beep();
    // Restoring the text fires textChanged again. If nothing was accepted yet, the text restored
    // is empty, which is in bounds and drops that date condition.
    edit->setText(lastText);
}

void TfmSearch::edNameFilterChange()
{
    // Every change counts, an emptied edit too: it drops the name condition.
    ApplyFilter();
}

void TfmSearch::JvDBGrid1TitleBtnClick(int column)
{
    // Maps the clicked view section to its field name.
    const QString field = m_columns->FieldOf(column);
    // Clicking the same title flips the arrow, and clicking another starts it pointing up.
    if (field == m_arrowField) {
        m_arrowUp = !m_arrowUp;
    } else {
        m_arrowField = field;
        m_arrowUp = true;
    }
    if (field == FieldIssuer)
        m_sortColumn = TSearchSortColumn::IssuerName;
    else if (field == FieldReceiver)
        m_sortColumn = TSearchSortColumn::ReceiverName;
    else if (field == FieldIssueDate)
        m_sortColumn = TSearchSortColumn::IssueDate;
    else {
        // The type and the reason do not sort: the arrow goes, the order stays.
        m_arrowField.clear();
        // With the field cleared the section is -1, so the indicator is hidden and no query runs.
        ShowSortArrow();
        return;
    }
    // The down arrow sorts ascending, the up arrow descending.
    m_sortOrder = m_arrowUp ? Qt::DescendingOrder : Qt::AscendingOrder;

    // The list stays scrolled where the clerk had it, so that the column
    // clicked and its arrow stay in sight, and on the document it stood on
    // where the rows read anew hold it.
    const int sideways = JvDBGrid1->horizontalScrollBar()->value();
    const std::optional<TSearchChoice> current = CurrentDocument();
    const int currentColumn = JvDBGrid1->currentIndex().column();
    // A failed query returns before the current row and scroll position are touched.
    if (!ApplyFilter())
        return;
    // Lays out the new rows now, so that the current index and the scroll value below apply to
    // them.
    JvDBGrid1->doItemsLayout();
    if (current) {
        const int idColumn = qSearch->record().indexOf(QStringLiteral("ID"));
        // Only rows already read are searched. A document beyond them leaves the first row
        // current, as ApplyFilter set it.
        const int rows = std::min(qSearch->rowCount(), qSearch->RowsRead());
        for (int row = 0; row < rows; ++row) {
            if (IntOf(qSearch->index(row, idColumn).data()) == current->ID) {
                // The document keeps the column the clerk was in.
                JvDBGrid1->setCurrentIndex(m_display->index(row, currentColumn));
                break;
            }
        }
    }
    JvDBGrid1->horizontalScrollBar()->setValue(sideways);
}

void TfmSearch::ShowSortArrow()
{
    // Qt draws the up arrow for a descending indicator.
    const int section = m_arrowField.isEmpty() ? -1 : m_columns->IndexOf(m_arrowField);
    // m_arrowUp gives DescendingOrder, which Qt draws as the up arrow.
    JvDBGrid1->horizontalHeader()->setSortIndicator(section, m_arrowUp ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TfmSearch::JvDBGrid1DblClick()
{
    // A double click acts as OK and accepts the dialog on the row that is current.
    bnOK->click();
}

void TfmSearch::bnDeleteClick()
{
    const std::optional<TSearchChoice> current = CurrentDocument();
    // Without a current row there is nothing to delete and no question is asked.
    if (!current)
        return;
    if (!m_boxes.Confirm(this, ResStr(TRes::SearchConfirmDelete)))
        return;
    // When the store is busy with other saves, the message asks the clerk to press Delete again.
    // On failure the list is left unrefreshed.
    if (!RunStoringReportingErrors(this, m_boxes, TRes::OpDeletingDocument, bnDelete,
                                   [&] { DisableDocument(current->ID); }))
        return;
    // The list comes back in its own order, newest change first; the arrow stays.
    Reopen();
}

QString TfmSearch::tblMainREPORT_TYPEGetText(const QVariant& reportType)
{
    // A null or empty type shows blank.
    if (reportType.isNull() || reportType.toString().isEmpty())
        return {};
    bool ok = false;
    const TReportType type = ReportTypeOfCode(reportType.toInt(&ok));
    // A code that fails to parse, or that IsFormType rejects, shows its raw text instead of a
    // name.
    if (ok && IsFormType(type))
        return TypeName(type);
    return reportType.toString();
}

std::optional<TSearchChoice> TfmSearch::CurrentDocument() const
{
    const QModelIndex current = JvDBGrid1->currentIndex();
    if (!current.isValid())
        return std::nullopt;
    // The view row is also the query row, because the proxy does not reorder rows.
    const QSqlRecord row = qSearch->record(current.row());
    return TSearchChoice{IntOf(row.value(QStringLiteral("ID"))), ReportTypeOfCode(IntOf(row.value(FieldReportType)))};
}
