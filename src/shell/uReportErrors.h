#pragma once

#include "MessageBoxes.h"

#include <QString>

#include <exception>

class QWidget;

// Runs the work of a slot; an error that escapes it is shown in an error box
// with its own message instead of unwinding through the event loop. The
// program's errors carry their message as UTF-8.
template <typename F>
void RunReportingErrors(QWidget* parent, TMessageBoxes& boxes, F&& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        boxes.ShowError(parent, QString::fromUtf8(e.what()));
    }
}
