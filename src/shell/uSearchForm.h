#pragma once

#include "uCaptions.h"
#include "uCodes.h"

#include <QDate>
#include <QDialog>
#include <QVariant>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TDateEdit;
class TGridColumns;
class TMessageBoxes;
class TSearchDisplay;
class TSearchQuery;
enum class TSearchSortColumn;

// The document the search hands to the main window.
struct TSearchChoice {
    int ID = 0;
    TReportType ReportType = TReportType::None; // as stored; may be none of the six
};

// The document search: the stored, not deleted documents, newest change
// first, narrowed by type, a range of change dates and a part of the
// recipient's name (all at once, rebuilt from the four controls on every
// change); sorted by sender, recipient or date by a click on the column
// title; a document can be marked deleted after a confirmation.
//
// The main window's entry point is Execute(); the members below it are the
// steps Execute runs, public for the tests.
class TfmSearch : public QDialog {
    Q_OBJECT
public:
    // Shows the search modally over parent. The document on which the list
    // stands when the dialog closes with OK (or a double click on a row);
    // nothing on Cancel, on OK with an empty list, or when the list cannot be
    // read (the error has been shown). The main window then opens the
    // document read-only by its ID and type.
    static std::optional<TSearchChoice> Execute(TMessageBoxes& boxes, QWidget* parent = nullptr);

    explicit TfmSearch(TMessageBoxes& boxes, QWidget* parent = nullptr);
    ~TfmSearch() override;

    // Captions, the type list, then every live document, newest change first.
    // False when the list could not be read (the error has been shown).
    bool InitForm();
    // Re-reads the list with the conditions of the four controls, in the
    // order chosen last; it then stands on its first row.
    bool ApplyFilter();

    void cbFormTypesChange();
    void edDateFromChange();
    void edDateToChange();
    void edNameFilterChange();
    // Orders the list by a click on the title of a column.
    void JvDBGrid1TitleBtnClick(int column);
    void JvDBGrid1DblClick();
    void bnDeleteClick();
    // The type column's text: the type's name, the number for an unknown
    // code, nothing for an empty one.
    static QString tblMainREPORT_TYPEGetText(const QVariant& reportType);

    // The row the list stands on; nothing when the list is empty.
    std::optional<TSearchChoice> CurrentDocument() const;

    QLabel* lblNameFilter = nullptr;
    QLabel* lblType = nullptr;
    QLabel* lblFrom = nullptr;
    QLabel* lblTo = nullptr;
    QLineEdit* edNameFilter = nullptr;
    QComboBox* cbFormTypes = nullptr;
    TDateEdit* edDateFrom = nullptr;
    TDateEdit* edDateTo = nullptr;
    QTableView* JvDBGrid1 = nullptr;
    QPushButton* bnOK = nullptr;
    QPushButton* bnCancel = nullptr;
    QPushButton* bnDelete = nullptr;
    TSearchQuery* qSearch = nullptr;

private:
    // Whether a date edit's date lies within the bound the other sets.
    bool FromInBounds() const;
    bool ToInBounds() const;
    // A date edit left holding a date outside its bound gets back the last
    // date it held within it.
    void edDateFromExit();
    void edDateToExit();
    void LeaveDateEdit(TDateEdit* edit, bool inBounds, QString& lastText);
    void ShowSortArrow();
    bool Reopen();

    TMessageBoxes& m_boxes;
    TCaptions m_captions;
    std::unique_ptr<TGridColumns> m_columns;
    TSearchDisplay* m_display = nullptr;
    // The dates in force, and the texts to go back to when a date edit is
    // left outside its bound.
    QDate m_dateFrom;
    QDate m_dateTo;
    QString m_lastFromText;
    QString m_lastToText;
    // The order of the list, and the title arrow (the field that carries it,
    // empty for none; up or down).
    TSearchSortColumn m_sortColumn;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
    QString m_arrowField;
    bool m_arrowUp = true;
};

// The search while it is shown, otherwise nullptr.
extern TfmSearch* fmSearch;
