#pragma once

#include "EDatabaseError.h"
#include "MessageBoxes.h"
#include "uDM.h"
#include "uResources.h"

#include <QAbstractButton>
#include <QString>

#include <exception>

class QWidget;

// What failed, in the catalogue's words, then why: "Записване на лицето:
// <the store's text>".
inline QString OperationFailed(TRes operation, const QString& message)
{
    return ResStr(operation) + QStringLiteral(": ") + message;
}

// Runs the work of a slot; an error that escapes it is shown in one error box
// instead of unwinding through the event loop, and the work's remaining steps
// are skipped. A store error names the operation that failed before the
// store's own text; the program's own errors are whole sentences ("Invalid
// document type.", "Unable to write to ...") and stand as they are, carried
// as UTF-8. Keys typed while the work waited for the store reach their field
// before the box shows. Gives whether the work ran through.
template <typename F>
bool RunReportingErrors(QWidget* parent, TMessageBoxes& boxes, TRes operation, F&& work)
{
    QString error;
    {
        TStoreAction action;
        try {
            work();
        } catch (const EDatabaseError& e) {
            error = OperationFailed(operation, e.Message());
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        if (!error.isNull())
            action.EndWaits(); // before the box, which would take the keys
    }
    if (!error.isNull())
        boxes.ShowError(parent, error);
    if (TStoreAction::KeysRefused())
        boxes.ShowError(parent, ResStr(TRes::KeysRefusedAfterWait));
    return error.isNull();
}

// The same for a directory screen's button that stores: when other clerks'
// saves kept the store busy, the clerk is told to press that button again
// (F10 saves only on a document page).
template <typename F>
bool RunStoringReportingErrors(QWidget* parent, TMessageBoxes& boxes, TRes operation, const QAbstractButton* button,
                               F&& work)
{
    return RunReportingErrors(parent, boxes, operation, [&] {
        try {
            work();
        } catch (const EStoreBusy& e) {
            if (e.Reading())
                throw;
            const QString caption = QString(button->text()).remove(QLatin1Char('&'));
            throw EDatabaseError(ResStr(TRes::StoreBusyPressAgain).arg(caption));
        }
    });
}
