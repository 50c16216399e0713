#include "frmControls.h"

#include "uActionButton.h"
#include "uPageLayout.h"

#include <QAction>
#include <QFont>
#include <QHBoxLayout>
#include <QStyle>

namespace {

TActionButton* MakeButton(QWidget* parent, const char* name, int width, QStyle::StandardPixmap glyph)
{
    auto* button = new TActionButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    // The form's width at least; wider where this system's font needs it
    // to show the whole caption.
    button->setMinimumWidth(width);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (glyph != QStyle::SP_CustomBase)
        button->setIcon(parent->style()->standardIcon(glyph));
    return button;
}

} // namespace

TfmControls::TfmControls(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("fmControls"));
    resize(543, 44);
    setFixedHeight(44);
    // The forms' small dialog font; Arial stands in where it is not installed.
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Arial")});
    font.setPointSize(8);
    setFont(font);

    // Created in tab order: Save, Print, Edit, Cancel.
    bnSave = MakeButton(this, "bnSave", 90, QStyle::SP_DialogSaveButton);
    bnPrint = MakeButton(this, "bnPrint", 90, QStyle::SP_FileDialogDetailedView);
    bnEdit = MakeButton(this, "bnEdit", 110, QStyle::SP_FileDialogContentsView);
    bnCancel = MakeButton(this, "bnCancel", 91, QStyle::SP_CustomBase);
    bnSave->setText(QStringLiteral("F10"));
    bnPrint->setText(QStringLiteral("F12"));
    bnEdit->setText(QStringLiteral("F9"));
    bnCancel->setText(QStringLiteral("ESC"));

    // Edit and Cancel at the left; Save and Print stay at the right edge
    // when the strip widens.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->addWidget(bnEdit);
    row->addWidget(bnCancel);
    row->addStretch(1);
    row->addWidget(bnSave);
    row->addWidget(bnPrint);

    SetTabOrderChain({bnSave, bnPrint, bnEdit, bnCancel});
}

void TfmControls::BindActions(QAction* save, QAction* print, QAction* edit, QAction* cancel)
{
    bnSave->SetAction(save);
    bnPrint->SetAction(print);
    bnEdit->SetAction(edit);
    bnCancel->SetAction(cancel);
}
