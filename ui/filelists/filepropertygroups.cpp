/*
 * Builds the two property lists once and hands out one shared, read-only instance of them. The
 * first list is matched to the file list's columns by position, and the second gives the entries
 * of the file filter's menu.
 */
#include "ui/filelists/filepropertygroups.h"

namespace pyrax {

// Entry i of FColLvGeneralList is the sort property of column i+1 (HeaderClicked reads it at
// section - 1), so changing its order changes which column sorts by what.
TFilePropertyGroups::TFilePropertyGroups()
{
    using P = TFileProperty;
    FColLvGeneralList = { P::sokPath,
                          P::sokName,
                          P::sokExtension,
                          P::sokData1,
                          P::sokData2,
                          P::sokData3,
                          P::sokTextEncoding,
                          P::sokNewTextEncoding,
                          P::sokModificationDate,
                          P::sokCreationDate,
                          P::sokSize };
    FGeneralList = { P::sokNameWithoutExt,   P::sokPath, P::sokExtension, P::sokTextEncoding, P::sokCreationDate,
                     P::sokModificationDate, P::sokSize };
}

const TFilePropertyGroups& TFilePropertyGroups::Instance()
{
    // A function-local static is built on the first call and never changed afterwards; every
    // caller gets the same object.
    static const TFilePropertyGroups groups;
    return groups;
}

} // namespace pyrax
