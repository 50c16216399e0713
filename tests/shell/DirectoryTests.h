#pragma once

#include "StoreTestTools.h"
#include "uDM.h"
#include "uDirectoryGrid.h"
#include "uPagedQueryModel.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QWidget>

#include <initializer_list>

// Helpers of the directory screens' tests: what the list shows.

// One column of every row the list holds, in its order.
inline QStringList ListedValues(TDirectoryGrid* grid, const char* column)
{
    auto* model = qobject_cast<TPagedQueryModel*>(grid->model());
    while (model->FetchedMore()) {
    }
    QStringList values;
    for (int row = 0; row < model->rowCount(); ++row)
        values << model->record(row).value(QLatin1String(column)).toString();
    return values;
}

// The column's value in the current row; empty when no row is current.
inline QString CurrentValue(TDirectoryGrid* grid, const char* column)
{
    auto* model = qobject_cast<TPagedQueryModel*>(grid->model());
    return grid->CurrentRow() < 0 ? QString()
                                  : model->record(grid->CurrentRow()).value(QLatin1String(column)).toString();
}

// "1" for every widget that can be used, "0" for the others, in order.
inline QString EnabledMask(std::initializer_list<QWidget*> widgets)
{
    QString mask;
    for (QWidget* w : widgets)
        mask += w->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return mask;
}
