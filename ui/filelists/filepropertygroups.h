#pragma once
// The file properties that the windows offer: the columns of the file list
// (each column sorts by its property) and the criteria of the file filter.

#include "runtime/fileprops/fileproperties.h"

#include <QtCore/QList>

namespace pyrax {

class TFilePropertyGroups {
public:
    // The program-wide lists.
    static const TFilePropertyGroups& Instance();

    // The sort properties of the file list's columns 1 to 11, in column order:
    // path, name, extension, change state, line and character change, detected
    // and new code page, modification and creation date, size.
    const QList<TFileProperty>& ColLvGeneralList() const { return FColLvGeneralList; }
    // The properties the file filter offers, in menu order: name without
    // extension, path, extension, code page, creation and modification date,
    // size.
    const QList<TFileProperty>& GeneralList() const { return FGeneralList; }

private:
    TFilePropertyGroups();

    QList<TFileProperty> FColLvGeneralList;
    QList<TFileProperty> FGeneralList;
};

} // namespace pyrax
