/*
 * Implements the message-box interface with modal QMessageBox dialogs, each made on the stack and
 * run with exec so that the call returns only once the box is closed, plus the application's beep.
 */
#include "MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

void TQtMessageBoxes::ShowError(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok, parent);
    box.exec();
}

void TQtMessageBoxes::ShowInfo(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), text, QMessageBox::Ok, parent);
    box.exec();
}

bool TQtMessageBoxes::Confirm(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text, QMessageBox::Ok | QMessageBox::Cancel,
                    parent);
    // Enter confirms; Cancel, Escape or closing the box gives false.
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

void TQtMessageBoxes::ShowPlain(QWidget* parent, const QString& text)
{
    // The application name is the title.
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.exec();
}

void TQtMessageBoxes::Beep()
{
    QApplication::beep();
}
