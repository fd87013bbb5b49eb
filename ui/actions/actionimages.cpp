/*
 * Maps operation symbols to picture indices and builds the three picture lists of the action
 * editor. OperationImageIndex goes from an ordinal or an operation type through the catalogue's
 * symbol to SymbolImageIndex, whose results have to match the order in which CreateOperationImages
 * adds its icons. The tool and defaults lists are filled in the order of their index enums in the
 * same way. Adding or moving an entry therefore means changing the enum and the list together.
 */
#include "ui/actions/actionimages.h"

#include "engine/operations/operationcatalogue.h"
#include "kit/base/imagelist.h"

#include <QtCore/QString>

namespace pyrax {
namespace {

QString Resource(const char* name)
{
    // A resource name becomes a path into the program's SVG resources, e.g. "op-text" gives
    // ":/ui/op-text.svg".
    return QStringLiteral(":/ui/%1.svg").arg(QLatin1String(name));
}

} // namespace

int SymbolImageIndex(TOperationSymbol symbol, TLanguageType language)
{
    // Every enum member has a case; a value outside the enum leaves the switch and gets oiNone
    // below.
    switch (symbol) {
    case TOperationSymbol::osNone:
        return oiNone;
    case TOperationSymbol::osText:
        return oiText;
    case TOperationSymbol::osLineText:
        return oiLineText;
    case TOperationSymbol::osLines:
        // Only lngDe gets the German lines symbol; every other language shares the other one.
        return language == TLanguageType::lngDe ? oiLinesDe : oiLinesEn;
    case TOperationSymbol::osVariables:
        return oiVariables;
    case TOperationSymbol::osFileEncoding:
        return oiEncoding;
    case TOperationSymbol::osGroups:
        return oiGroups;
    }
    return oiNone;
}

int OperationImageIndex(int ordinal, TLanguageType language)
{
    // An ordinal that names no operation type gives oiNone without asking the catalogue.
    const std::optional<TOperationType> op = OperationTypeFromOrdinal(ordinal);
    return op ? OperationImageIndex(*op, language) : oiNone;
}

int OperationImageIndex(TOperationType op, TLanguageType language)
{
    return SymbolImageIndex(GetOperationInfo(op).Symbol, language);
}

TImageList* CreateOperationImages(QObject* parent)
{
    TImageList* images = TImageList::ForDpi(16, parent);
    images->setObjectName(QStringLiteral("imglLvSymbols"));
    // The two empty icons fill indices 0 and 1, so "op-text" lands at oiText = 2 and each
    // following icon at the next index of TOperationImage.
    images->Add(QIcon());
    images->Add(QIcon());
    images->Add(QIcon(Resource("op-text")));
    images->Add(QIcon(Resource("op-lines-de")));
    images->Add(QIcon(Resource("op-lines-en")));
    images->Add(QIcon(Resource("op-encoding")));
    images->Add(QIcon(Resource("op-linetext")));
    images->Add(QIcon(Resource("op-group")));
    images->Add(QIcon(Resource("op-variable")));
    return images;
}

TImageList* CreateToolImages(QObject* parent)
{
    TImageList* images = TImageList::ForDpi(16, parent);
    // The adds follow TToolImage in order: this first one is tiAdd at 0, and each later add takes
    // the next index.
    images->AddThemeIcon(QStringLiteral("list-add"));
    images->AddThemeIcon(QStringLiteral("edit-delete"));
    images->AddThemeIcon(QStringLiteral("edit-clear-all"));
    // Outside the freedesktop naming rules: alternatives within them.
    images->AddThemeIcon(QStringLiteral("edit-rename"), { QStringLiteral("insert-text") });
    images->AddThemeIcon(QStringLiteral("edit-duplicate"), { QStringLiteral("edit-copy") });
    images->AddThemeIcon(QStringLiteral("edit-copy"));
    images->AddThemeIcon(QStringLiteral("edit-paste"));
    // The six move arrows come from the program's own resources, at tiUp through tiDownRight.
    images->Add(QIcon(Resource("move-up")));
    images->Add(QIcon(Resource("move-down")));
    images->Add(QIcon(Resource("move-up-left")));
    images->Add(QIcon(Resource("move-down-left")));
    images->Add(QIcon(Resource("move-up-right")));
    images->Add(QIcon(Resource("move-down-right")));
    // Last in the list, at tiDefaults.
    images->AddThemeIcon(QStringLiteral("document-properties"));
    return images;
}

TImageList* CreateDefaultsImages(QObject* parent)
{
    TImageList* images = TImageList::ForDpi(16, parent);
    images->AddThemeIcon(QStringLiteral("document-properties"));
    // The empty icon at 1 puts revert, save and clear at diLoad, diSave and diReset.
    images->Add(QIcon());
    images->AddThemeIcon(QStringLiteral("document-revert"));
    images->AddThemeIcon(QStringLiteral("document-save"));
    images->AddThemeIcon(QStringLiteral("edit-clear"));
    return images;
}

} // namespace pyrax
