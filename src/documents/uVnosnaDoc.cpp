/*
 * Creates the controls of the document a budget payment is made on and moves their values between
 * them and a payment line. Make builds the controls on a given parent and registers their
 * captions, so a page or line keeps only the returned struct. ToLine writes the kind, number and
 * dates into a line, and FromLine shows them again.
 */
#include "uVnosnaDoc.h"

#include "uBusinessObjects.h"
#include "uCaptions.h"
#include "uDateEdit.h"
#include "uEditRules.h"
#include "uPageLayout.h"
#include "uPageLists.h"
#include "uResources.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

TVnosnaDoc TVnosnaDoc::Make(QWidget* parent, int numberLength, TCaptions& captions)
{
    TVnosnaDoc doc;
    doc.cbDocType = MakeDocKindCombo(parent);
    // The number stands under the kind's caption and has none of its own.
    doc.edDocNumber = new QLineEdit(parent);
    doc.edDocNumber->setMaxLength(numberLength);
    // The edit accepts digits only; setMaxLength above caps how many, 17 on the one-line slip and
    // 11 on each line of the four-line slip.
    TEditRules::Of(doc.edDocNumber)->SetDigitsOnly(true);
    doc.edDocDate = new TDateEdit(parent);
    doc.edDateFrom = new TDateEdit(parent);
    doc.edDateTo = new TDateEdit(parent);
    doc.lblDocTypeNumber = captions.Add(MakeCaption(doc.cbDocType), TRes::PageDocTypeNumber);
    doc.lblDocDate = captions.Add(MakeCaption(doc.edDocDate), TRes::PageDocDate);
    doc.lblPeriod = captions.Add(new QLabel(parent), TRes::PageDocPeriod);
    doc.lblPeriod->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    doc.lblDateFrom = captions.Add(MakeCaption(doc.edDateFrom), TRes::PageDocPeriodFrom);
    doc.lblDateTo = captions.Add(MakeCaption(doc.edDateTo), TRes::PageDocPeriodTo);
    return doc;
}

void TVnosnaDoc::ToLine(TDetailRecord& line, TEmptyDate emptyDate) const
{
    // TEmptyDate::Today stores today's date for an empty edit, and TEmptyDate::None stores 0.
    const auto date = [emptyDate](const TDateEdit* edit) {
        return emptyDate == TEmptyDate::Today ? edit->DateOrToday() : edit->DateOrZero();
    };
    line.VnosnaDocType = DocKindCode(cbDocType);
    line.SetVnosnaDocNum(edDocNumber->text());
    line.VnosnaDocDate = date(edDocDate);
    line.VnosnaDocFrom = date(edDateFrom);
    line.VnosnaDocTo = date(edDateTo);
}

void TVnosnaDoc::FromLine(const TDetailRecord& line) const
{
    edDocNumber->setText(line.VnosnaDocNum);
    edDocDate->SetDate(line.VnosnaDocDate);
    edDateFrom->SetDate(line.VnosnaDocFrom);
    edDateTo->SetDate(line.VnosnaDocTo);
    // The kind goes last; an unknown code leaves the combo as it stood.
    ShowDocKind(cbDocType, line.VnosnaDocType);
}
