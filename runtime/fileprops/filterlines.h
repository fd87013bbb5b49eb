#pragma once
// A file filter's criteria as lines of text and back: one criterion a line,
// "Name=Value" for each stored property of fileprops::TFilterItem in storing
// order, joined by ";". Values take their stored text form; texts their
// stored Base64 (runtime/storage/base64.h) without line breaks, so no value
// holds a ";", "=" or line break of its own:
//
//     FileProperty=sokSize;CompareType=cmpGreaterThan;SizeUnit=suMegaByte;Text=Mg==;...
//
// Profiles keep the filter as XML; this form is for lists of lines.

#include "runtime/fileprops/filepropertyfilter.h"
#include "runtime/system/result.h"

#include <QtCore/QStringList>

namespace pyrax {

// Why criteria could not be read from lines.
enum class TFilterLinesFailure { flfUnreadableLine };

// The criteria of `items` as lines, one a line.
QStringList SaveFilterItemsToStringList(const fileprops::TFilterItemList& items);

// Replaces the criteria of `items` by those of `lines` as
// SaveFilterItemsToStringList writes them; blank lines are skipped and a
// property a line leaves out keeps its default. A line that cannot be read
// (a part without "=", an unknown name, a value that does not convert) fails,
// naming its number, and `items` stays as it was.
TResult<void, TFilterLinesFailure> LoadFilterItemsFromStringList(fileprops::TFilterItemList& items,
                                                                 const QStringList& lines);

// Registers the German texts of reading criteria from lines.
void RegisterFilterLinesTexts();

} // namespace pyrax
