#pragma once

#include "uResources.h"

#include <QString>

// Whether a recorded error box tells that the store failed during an
// operation: the operation in the catalogue's words, a colon, then the
// store's own text, which holds storeText in any letter case.
inline bool ShowsStoreFailure(const QString& shown, TRes operation, const QString& storeText)
{
    const QString head = QStringLiteral("error: ") + ResStr(operation) + QStringLiteral(": ");
    return shown.startsWith(head) && shown.mid(head.size()).contains(storeText, Qt::CaseInsensitive);
}
