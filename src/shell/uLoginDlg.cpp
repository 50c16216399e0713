/*
 * Builds the modal login dialog: an icon, two captioned edits for user name and password, and OK
 * and Cancel, laid out as a two-row grid above a right-aligned button row. OK accepts the dialog
 * and Cancel rejects it, so the caller learns the outcome from the dialog's result and then reads
 * both edits. The constructor wires every control first and calls FormCreate last, which puts up
 * the catalogue captions and the title and empties both edits.
 */
#include "uLoginDlg.h"

#include "uEditRules.h"
#include "uPageLayout.h"
#include "uResources.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

TfmLoginDlg::TfmLoginDlg(QWidget* parent)
    // A small tool window without close, minimise or maximise buttons.
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("fmLoginDlg"));
    setModal(true);
    setFixedSize(332, 126);
    setFont(QFont(QStringLiteral("Arial"), 9));

    auto* imgLogin = new QLabel(this);
    imgLogin->setFixedSize(32, 32);
    imgLogin->setPixmap(style()->standardIcon(QStyle::SP_DialogYesButton).pixmap(32, 32));

    // Add hands back the widget it was given, so the label is created, registered with its
    // catalogue entry and stored in one step.
    lblUsername = m_captions.Add(new QLabel(this), TRes::LoginUser);
    lblUsername->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPassword = m_captions.Add(new QLabel(this), TRes::LoginPassword);
    lblPassword->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    edUserName = new QLineEdit(this);
    edPassword = new QLineEdit(this);
    edPassword->setEchoMode(QLineEdit::Password);
    // Both edits get the same editing rules; the password edit keeps its Password echo mode set
    // just above.
    TEditRules::Of(edUserName);
    TEditRules::Of(edPassword);
    edPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
    // With a buddy set, a mnemonic in the label's caption moves the focus to its edit.
    lblUsername->setBuddy(edUserName);
    lblPassword->setBuddy(edPassword);

    // OK has a fixed text, unlike Cancel, whose caption comes from the catalogue.
    bnOK = new QPushButton(QStringLiteral("OK"), this);
    bnOK->setDefault(true); // Enter in either edit presses it
    bnCancel = m_captions.Add(new QPushButton(this), TRes::LoginCancel);
    connect(bnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject); // Esc rejects as well

    auto* grid = new QGridLayout;
    // The icon spans both rows of column 0; only column 2 stretches, so the edits take all spare
    // width.
    grid->addWidget(imgLogin, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(lblUsername, 0, 1);
    grid->addWidget(edUserName, 0, 2);
    grid->addWidget(lblPassword, 1, 1);
    grid->addWidget(edPassword, 1, 2);
    grid->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bnOK);
    buttons->addWidget(bnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);

    NameControls({{NAMED(imgLogin)},
                  {NAMED(lblUsername)},
                  {NAMED(lblPassword)},
                  {NAMED(edUserName)},
                  {NAMED(edPassword)},
                  {NAMED(bnOK)},
                  {NAMED(bnCancel)}});
    // Tab runs from the user name through the password to OK and then Cancel.
    SetTabOrderChain({edUserName, edPassword, bnOK, bnCancel});

    // Runs last because it uses m_captions and both edits, which must all exist by now.
    FormCreate();
}

void TfmLoginDlg::FormCreate()
{
    m_captions.Show();
    setWindowTitle(ResStr(TRes::LoginCaption));
    edPassword->clear();
    edUserName->clear();
}
